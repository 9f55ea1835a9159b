// Writes the factory presets as VST3 preset files (.vstpreset), the form in
// which VST3 hosts list a plug-in's presets in their own preset menus. Each
// holds the state that choosing the preset in the editor's preset bar leaves.
//
//     tarnwell-vst3-presets <folder>
#include "PluginProcessor.h"
#include "TemporaryHome.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// The class ID of the plug-in's VST3 component, as JUCE's VST3 client forms it
// from the manufacturer and plug-in codes, written the way non-Windows hosts
// compare it.
juce::String componentClassId()
{
    return juce::String::toHexString ((juce::int64) 0xABCDEF019182FAEBLL).toUpperCase().paddedLeft ('0', 16)
           + juce::String::toHexString ((int) JucePlugin_ManufacturerCode).toUpperCase().paddedLeft ('0', 8)
           + juce::String::toHexString ((int) JucePlugin_PluginCode).toUpperCase().paddedLeft ('0', 8);
}

// A preset file: header, the component's state as its one chunk, and the
// list of chunks.
juce::MemoryBlock vst3PresetFile (const juce::MemoryBlock& componentState)
{
    constexpr int headerSize = 4 + 4 + 32 + 8;
    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1); // format version
    out.write (componentClassId().toRawUTF8(), 32);
    out.writeInt64 (headerSize + (juce::int64) componentState.getSize()); // where the chunk list starts

    out.write (componentState.getData(), componentState.getSize());

    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 ((juce::int64) componentState.getSize());
    return out.getMemoryBlock();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarnwell-vst3-presets <folder>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // The processor reads the user's presets; none may change what a factory preset holds.
    const test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInit;

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& preset : PresetManager::embeddedFactoryPresets)
    {
        TarnwellCompressorAudioProcessor processor;
        processor.presetManager->loadPreset (preset.name);

        juce::MemoryBlock state;
        processor.getStateInformation (state);

        const auto file = folder.getChildFile (juce::String (preset.name) + ".vstpreset");
        const auto contents = vst3PresetFile (state);
        if (! file.replaceWithData (contents.getData(), contents.getSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
