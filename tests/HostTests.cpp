// Loads the built VST3 and LV2 bundles through JUCE's hosting and checks what
// a DAW sees in each: identity, buses, programs, tail, the parameter list, the
// project state and the start-up preset; and that both formats sound the same.
#include "HostedPlugin.h"
#include "ParameterTable.h"
#include "TarnwellVersion.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
constexpr double testSampleRate = 48000.0;
constexpr int testBlockSize = 512;

struct Format
{
    const char* name;
    const char* bundle;
    const char* category;
    bool showsVersion; // JUCE's LV2 hosting reads no version from the bundle
    bool listsFactoryPresets;
    bool hearsChangesAsItPlays; // an LV2 plug-in, in its next blocks; a VST3's controller at once
};

const Format formats[] = { { "VST3", TARNWELL_VST3_BUNDLE, "Fx", true, false, false },
                           { "LV2", TARNWELL_LV2_BUNDLE, "Compressor Plugin", false, true, true } };

// What the preset bar lists first, as hosts that list them should.
const char* const factoryPresetNames[] = {
    "01 Default",        "02 NORMAL KICK",     "03 SLAM KICK",           "04 SLAM KICK BLEND",
    "05 NORMAL SNARE",   "06 SLAM SNARE",      "07 SLAM SNARE BLEND",    "08 SMASH GRUE DRUMBUS",
    "09 NORMAL BASS",    "10 HARD BASS",       "11 HARD BASS BLEND",     "12 NORMAL GUITAR",
    "13 NORMAL GUITAR BLEND", "14 PIANO BLEND", "15 VOCAL BLEND",       "16 EX TRIGGER BLEND ADV",
};

// An LV2 plug-in hears of the host's parameter changes in its next block and
// tells the host of its own there too, as it plays. A host plays; so do these
// tests, one block of silence, and then give the plug-in's message thread time.
void playOneBlock (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> silence (2, testBlockSize);
    silence.clear();
    juce::MidiBuffer midi;
    instance.processBlock (silence, midi);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

void prepareAndPlayOneBlock (juce::AudioPluginInstance& instance)
{
    instance.prepareToPlay (testSampleRate, testBlockSize);
    playOneBlock (instance);
}

// Blocks a session plays before a change the host made has reached the
// plug-in and what it derived has come back.
constexpr int blocksToHearAChange = 5;

// One loaded instance per format, shared by the tests that only look.
class HostedPluginTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        auto& loaded = shared[GetParam().name];
        if (loaded.instance == nullptr)
        {
            juce::String error;
            loaded = HostedPlugin::load (juce::File (GetParam().bundle), testSampleRate, testBlockSize, error);
            ASSERT_NE (loaded.instance, nullptr) << error;
        }
        plugin = &loaded;
    }

    static void TearDownTestSuite() { shared.clear(); }

    juce::AudioPluginInstance& instance() { return *plugin->instance; }

    HostedPlugin loadAnotherInstance() const
    {
        juce::String error;
        auto another = HostedPlugin::load (juce::File (GetParam().bundle), testSampleRate, testBlockSize, error);
        EXPECT_NE (another.instance, nullptr) << error;
        return another;
    }

    HostedPlugin* plugin = nullptr;
    static std::map<std::string, HostedPlugin> shared;
};

std::map<std::string, HostedPlugin> HostedPluginTest::shared;

TEST_P (HostedPluginTest, ReportsItsIdentity)
{
    const auto& d = plugin->description;
    EXPECT_EQ (d.pluginFormatName, GetParam().name);
    EXPECT_EQ (d.name, TarnwellVersion::pluginName);
    EXPECT_EQ (d.manufacturerName, "TARNWELL PROJECT");
    if (GetParam().showsVersion)
    {
        EXPECT_EQ (d.version, TarnwellVersion::number);
    }
    EXPECT_EQ (d.category, GetParam().category);
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (instance().getName(), TarnwellVersion::pluginName);
}

TEST_P (HostedPluginTest, HasOneStereoBusEachWayAndNoMidi)
{
    ASSERT_EQ (instance().getBusCount (true), 1);
    ASSERT_EQ (instance().getBusCount (false), 1);

    auto* in = instance().getBus (true, 0);
    auto* out = instance().getBus (false, 0);
    EXPECT_EQ (in->getName(), "Input");
    EXPECT_EQ (out->getName(), "Output");
    EXPECT_EQ (in->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (out->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (in->isEnabled());
    EXPECT_TRUE (out->isEnabled());

    EXPECT_FALSE (instance().acceptsMidi());
    EXPECT_FALSE (instance().producesMidi());
}

TEST_P (HostedPluginTest, ReportsNoTailAndItsFactoryPresetsWhereTheFormatListsThem)
{
    EXPECT_EQ (instance().getTailLengthSeconds(), 0.0);

    // VST3 hosts get no program list (and so no program-change parameter
    // beside the 33); LV2 hosts list the factory presets, in an order of
    // their own.
    if (! GetParam().listsFactoryPresets)
    {
        EXPECT_EQ (instance().getNumPrograms(), 0);
        return;
    }

    juce::StringArray listed, factory;
    for (int i = 0; i < instance().getNumPrograms(); ++i)
        listed.add (instance().getProgramName (i));
    for (const auto& preset : factoryPresetNames)
        factory.add (preset);
    listed.sort (false);
    EXPECT_EQ (listed, factory);
}

TEST_P (HostedPluginTest, ReportsNoLatencyOnDefaults)
{
    instance().prepareToPlay (testSampleRate, testBlockSize);
    EXPECT_EQ (instance().getLatencySamples(), 0);
    instance().releaseResources();
}

using test::expectedParameters;

// What only one format shows: a VST3 host lists the parameters in the
// plug-in's order with the plug-in's own texts; an LV2 host by symbol, with
// texts of its own, and adds a bypass of its own.
class HostedVst3Test : public HostedPluginTest
{
};

class HostedLv2Test : public HostedPluginTest
{
};

TEST_P (HostedVst3Test, ListsTheParametersInOrderWithTheirRangesDefaultsAndUnits)
{
    const auto& params = instance().getParameters();
    ASSERT_EQ (params.size(), (int) std::size (expectedParameters));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        auto& p = *params[i];
        SCOPED_TRACE (std::string ("parameter ") + std::to_string (i + 1) + " " + expected.name);

        EXPECT_EQ (p.getName (64), expected.name);
        EXPECT_EQ (p.getLabel(), expected.unit);
        EXPECT_EQ (p.getText (0.0f, 64), expected.minText);
        EXPECT_EQ (p.getText (1.0f, 64), expected.maxText);
        EXPECT_EQ (p.getText (p.getDefaultValue(), 64), expected.defaultText);
        EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue()) << "a new instance starts at its defaults";
        EXPECT_TRUE (p.isAutomatable());

        if (expected.steps > 0)
        {
            EXPECT_EQ (p.getNumSteps(), expected.steps);
        }
    }
}

// In an LV2 host each parameter shows under its name with its plain range and
// default; the host adds a bypass switch of its own.
TEST_P (HostedLv2Test, ShowsEveryParameterWithItsRangeAndDefault)
{
    std::map<juce::String, juce::AudioProcessorParameter*> byName;
    for (auto* p : instance().getParameters())
        if (p != instance().getBypassParameter())
            byName[p->getName (64)] = p;
    ASSERT_EQ (byName.size(), std::size (expectedParameters));

    // A switch or choice shows the number of its step, whose default the VST3
    // gives; a value shows the number the VST3 writes.
    juce::String error;
    const auto vst3 = HostedPlugin::load (juce::File (TARNWELL_VST3_BUNDLE), testSampleRate, testBlockSize, error);
    ASSERT_NE (vst3.instance, nullptr) << error;

    for (int i = 0; i < (int) std::size (expectedParameters); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);
        auto* p = byName[expected.name];
        ASSERT_NE (p, nullptr);

        const int lastStep = expected.steps > 0 ? expected.steps - 1 : 0;
        const float defaultStep = std::round (vst3.instance->getParameters()[i]->getDefaultValue() * (float) lastStep);
        auto shown = [p] (float normalised) { return p->getText (normalised, 64).getFloatValue(); };

        EXPECT_FLOAT_EQ (shown (0.0f), expected.steps > 0 ? 0.0f : juce::String (expected.minText).getFloatValue());
        EXPECT_FLOAT_EQ (shown (1.0f), expected.steps > 0 ? (float) lastStep : juce::String (expected.maxText).getFloatValue());
        EXPECT_NEAR (shown (p->getDefaultValue()),
                     expected.steps > 0 ? defaultStep : juce::String (expected.defaultText).getFloatValue(), 1.0e-3f);
    }
}

TEST_P (HostedVst3Test, SkewedParametersGiveTheLowEndMoreTravel)
{
    // Part way along the host's slider is well below the same part of the range.
    const struct { int index; float position; const char* text; } cases[] = {
        { 2, 0.4f, "16.08" },  // attack, skew 0.5: 0.1 + 99.9 * 0.4^2
        { 9, 0.5f, "12.55" },  // force, skew 0.25: 0.05 + 199.95 * 0.5^4
        { 10, 0.5f, "1985.2" }, // damping, skew 0.3: 1 + 19999 * 0.5^(1/0.3)
    };

    for (const auto& c : cases)
    {
        auto& p = *instance().getParameters()[c.index];
        SCOPED_TRACE (p.getName (64).toStdString());
        EXPECT_EQ (p.getText (c.position, 64), c.text);
    }
}

TEST_P (HostedVst3Test, HostBypassIsTheBypassParameter)
{
    auto* bypass = instance().getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (64), "Bypass");
    EXPECT_EQ (bypass, instance().getParameters()[18]);
}
} // namespace

namespace
{
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& p, const juce::String& name)
{
    for (auto* parameter : p.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

TEST_P (HostedPluginTest, AProjectStateRestoresEveryParameterInANewInstance)
{
    auto saved = loadAnotherInstance();
    ASSERT_NE (saved.instance, nullptr);
    parameterNamed (*saved.instance, "Threshold")->setValueNotifyingHost (0.25f);
    parameterNamed (*saved.instance, "Ratio")->setValueNotifyingHost (0.6f);
    parameterNamed (*saved.instance, "Mix")->setValueNotifyingHost (0.5f);
    prepareAndPlayOneBlock (*saved.instance);

    juce::MemoryBlock project;
    saved.instance->getStateInformation (project);

    auto restored = loadAnotherInstance();
    ASSERT_NE (restored.instance, nullptr);
    restored.instance->setStateInformation (project.getData(), (int) project.getSize());
    prepareAndPlayOneBlock (*restored.instance);

    const auto& before = saved.instance->getParameters();
    const auto& after = restored.instance->getParameters();
    ASSERT_EQ (before.size(), after.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ (after[i]->getValue(), before[i]->getValue()) << before[i]->getName (64);
}

// The plug-in's reaction to a host's change writes further parameters; the
// host must see those too, not only the plug-in's editor.
TEST_P (HostedPluginTest, TimesThePlugInDerivesFromAHostChangeReachTheHost)
{
    // What a user types: the plug-in's own text in a VST3 host, the number
    // of the value or step in an LV2 host.
    struct HostSetting { const char* parameter; const char* vst3Text; const char* lv2Text; };
    const struct { const char* name; std::vector<HostSetting> hostSettings; float attack, hold, release; } cases[] = {
        { "tempo sync, Advanced mode at 120 BPM", { { "BPM Sync", "On", "1" }, { "BPM Sync Mode", "Advanced", "1" } },
          15.63f, 62.5f, 125.0f },
        { "tilt +50 %", { { "Hold", "50", "50" }, { "Tilt", "50", "50" } }, 12.81f, 87.5f, 175.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto hosted = loadAnotherInstance();
        ASSERT_NE (hosted.instance, nullptr);
        auto& plugin = *hosted.instance;
        plugin.prepareToPlay (testSampleRate, testBlockSize); // tempo sync derives its times from the compressors

        // A user changes one control at a time. An LV2 plug-in hears each
        // change in the next blocks it plays, and tells the host of what it
        // derived there too; a VST3's controller hears it at once.
        const bool playsToHear = GetParam().hearsChangesAsItPlays;
        for (const auto& setting : c.hostSettings)
        {
            auto* parameter = parameterNamed (plugin, setting.parameter);
            parameter->setValueNotifyingHost (parameter->getValueForText (playsToHear ? setting.lv2Text : setting.vst3Text));
            for (int block = 0; playsToHear && block < blocksToHearAChange; ++block)
                playOneBlock (plugin);
        }

        auto shownMs = [&plugin] (const char* name)
        {
            auto* parameter = parameterNamed (plugin, name);
            return parameter->getText (parameter->getValue(), 16).getFloatValue();
        };

        // The plug-in tells the host from its message thread.
        for (int tick = 0; tick < 200 && std::abs (shownMs ("Attack") - c.attack) > 0.01f; ++tick)
        {
            if (playsToHear)
                playOneBlock (plugin);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        EXPECT_NEAR (shownMs ("Attack"), c.attack, 0.01f);
        EXPECT_NEAR (shownMs ("Hold"), c.hold, 0.01f);
        EXPECT_NEAR (shownMs ("Release"), c.release, 0.01f);
        plugin.releaseResources();
    }
}

TEST_P (HostedPluginTest, ANewInstanceStartsWithTheUserPresetNamedDefault)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Audio/Presets/TARNWELL_PROJECT/TarnwellCompressor/User");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("Default.twpreset");
    ASSERT_TRUE (file.replaceWithText ("<TarnwellCompressor presetName=\"Default\">"
                                       "<PARAM id=\"threshold\" value=\"-45\"/></TarnwellCompressor>"));

    auto fresh = loadAnotherInstance();
    file.deleteFile();
    ASSERT_NE (fresh.instance, nullptr);
    prepareAndPlayOneBlock (*fresh.instance);
    auto* threshold = parameterNamed (*fresh.instance, "Threshold");
    EXPECT_EQ (threshold->getText (threshold->getValue(), 16).getFloatValue(), -45.0f);
}

// A parameter's plain value as a host user reads it: the number shown, or
// for a switch or choice the number of its step.
float plainValue (juce::AudioProcessorParameter& p)
{
    const auto shown = p.getText (p.getValue(), 64);
    if (shown.containsOnly ("-.0123456789") && shown.isNotEmpty())
        return shown.getFloatValue();
    return std::round (p.getValue() * (float) (p.getNumSteps() - 1));
}

// How a VST3 host applies a preset file the user chose in its menu.
bool loadVst3PresetFile (juce::AudioPluginInstance& instance, const juce::MemoryBlock& file)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (file); }

        explicit Visitor (const juce::MemoryBlock& f) : file (f) {}
        const juce::MemoryBlock& file;
        bool loaded = false;
    } visitor (file);

    instance.getExtensions (visitor);
    return visitor.loaded;
}

// Each factory preset reaches a host's preset menu in both formats: a VST3
// preset file and an LV2 preset. Loading either leaves the plug-in as choosing
// the preset in its preset bar does, the LV2 by that very path.
TEST (HostPresets, EachFactoryPresetLoadsTheSameInBothFormats)
{
    juce::String error;
    auto vst3 = HostedPlugin::load (juce::File (TARNWELL_VST3_BUNDLE), testSampleRate, testBlockSize, error);
    ASSERT_NE (vst3.instance, nullptr) << error;
    auto lv2 = HostedPlugin::load (juce::File (TARNWELL_LV2_BUNDLE), testSampleRate, testBlockSize, error);
    ASSERT_NE (lv2.instance, nullptr) << error;

    // Prepared once, as a session plays: JUCE's LV2 hosting starts a new
    // instance at every preparation.
    vst3.instance->prepareToPlay (testSampleRate, testBlockSize);
    lv2.instance->prepareToPlay (testSampleRate, testBlockSize);

    std::map<juce::String, juce::AudioProcessorParameter*> lv2ByName;
    for (auto* p : lv2.instance->getParameters())
        if (p != lv2.instance->getBypassParameter())
            lv2ByName[p->getName (64)] = p;

    for (const auto* name : factoryPresetNames)
    {
        SCOPED_TRACE (name);
        juce::MemoryBlock file;
        ASSERT_TRUE (juce::File (TARNWELL_VST3_PRESETS).getChildFile (juce::String (name) + ".vstpreset").loadFileAsData (file));
        ASSERT_TRUE (loadVst3PresetFile (*vst3.instance, file));

        int program = 0;
        while (program < lv2.instance->getNumPrograms() && lv2.instance->getProgramName (program) != name)
            ++program;
        ASSERT_LT (program, lv2.instance->getNumPrograms());
        lv2.instance->setCurrentProgram (program);

        // The hosts hear of the new values over the next blocks.
        for (int block = 0; block < 10; ++block)
        {
            playOneBlock (*vst3.instance);
            playOneBlock (*lv2.instance);
        }

        for (auto* p : vst3.instance->getParameters())
        {
            auto* other = lv2ByName[p->getName (64)];
            ASSERT_NE (other, nullptr) << p->getName (64);
            EXPECT_NEAR (plainValue (*p), other->getText (other->getValue(), 64).getFloatValue(), 0.011f) << p->getName (64);
        }
    }
}

std::string formatName (const ::testing::TestParamInfo<Format>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPluginTest, ::testing::ValuesIn (formats), formatName);
INSTANTIATE_TEST_SUITE_P (Formats, HostedVst3Test, ::testing::Values (formats[0]), formatName);
INSTANTIATE_TEST_SUITE_P (Formats, HostedLv2Test, ::testing::Values (formats[1]), formatName);
} // namespace
