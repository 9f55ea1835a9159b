// Times the processor's processBlock on stereo 48 kHz audio, for the settings
// that take different paths through it, beside JUCE's own compressor on the
// same audio. Repeat runs with --benchmark_repetitions=N to see the spread.
#include "MachineContext.h"
#include "JuceReferenceCompressor.h"
#include "ParameterIDs.h"
#include "PluginProcessor.h"
#include "ProgrammeMaterial.h"
#include "RealtimeSummary.h"
#include "TemporaryHome.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = ProgrammeMaterial::sampleRate;
constexpr int numChannels = ProgrammeMaterial::numChannels;
constexpr int hostBlockSize = 512;
constexpr int smallBlockSize = 64;
constexpr int singleSampleBlockSize = 1;

// Used only by the Extremes case, together with the three extreme switches.
constexpr float raisedForce = 50.0f;
constexpr float raisedDamping = 5000.0f;
constexpr float holdMs = 50.0f;
constexpr float halfPercent = 50.0f;
constexpr float airReleaseMode = 1.0f;

using Settings = std::vector<std::pair<const char*, float>>;

// Values are given in each parameter's own units; convertTo0to1 maps them to the normalised value
// setValueNotifyingHost takes.
void setParameter (TarnwellCompressorAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The settings go on top of the factory preset, when one is named.
void runProcessBlock (benchmark::State& state, const Settings& settings, const char* factoryPreset = nullptr,
                      int blockSize = hostBlockSize)
{
    TarnwellCompressorAudioProcessor p;
    // Prepared first; the preset and then the settings are applied on top, so a setting overrides
    // the same parameter in the preset.
    p.prepareToPlay (sampleRate, blockSize);
    if (factoryPreset != nullptr && ! p.presetManager->loadPreset (factoryPreset))
        state.SkipWithError ("no such factory preset");
    for (const auto& [id, value] : settings)
        setParameter (p, id, value);

    juce::MidiBuffer midi;
    // The same timing loop as runJuceCompressor, so both process the same material in blocks of
    // the same size.
    ProgrammeMaterial::timeBlocks (state, blockSize, [&] (juce::AudioBuffer<float>& block) { p.processBlock (block, midi); });
}

void runJuceCompressor (benchmark::State& state)
{
    JuceReferenceCompressor compressor;
    // Two channels at 512 samples, matching the Defaults case it is compared with.
    compressor.prepare (sampleRate, hostBlockSize, numChannels);

    ProgrammeMaterial::timeBlocks (state, hostBlockSize,
                                   [&] (juce::AudioBuffer<float>& block) { compressor.process (block); });
}

} // namespace

// Registration order sets the order of the report.
BENCHMARK (runJuceCompressor);
BENCHMARK_CAPTURE (runProcessBlock, Defaults, Settings {});
// Defaults at 64 and at 1 sample per block show the fixed cost each processBlock call adds per
// sample.
BENCHMARK_CAPTURE (runProcessBlock, Defaults64, Settings {}, nullptr, smallBlockSize);
BENCHMARK_CAPTURE (runProcessBlock, Defaults1, Settings {}, nullptr, singleSampleBlockSize);
// Mode values 0, 1 and 3 pick the Standard, Light and Heavy paths.
BENCHMARK_CAPTURE (runProcessBlock, Standard, Settings { { ParameterIDs::physicsMode, 0.0f } });
BENCHMARK_CAPTURE (runProcessBlock, Light, Settings { { ParameterIDs::physicsMode, 1.0f } });
BENCHMARK_CAPTURE (runProcessBlock, Heavy, Settings { { ParameterIDs::physicsMode, 3.0f } });
BENCHMARK_CAPTURE (runProcessBlock, AirRelease, Settings { { ParameterIDs::releaseMode, airReleaseMode } });
// Every extreme switch on, with force and damping raised well past their usual values.
BENCHMARK_CAPTURE (runProcessBlock, Extremes,
                   Settings { { ParameterIDs::rangeExtreme, 1.0f },
                              { ParameterIDs::forceExtreme, 1.0f },
                              { ParameterIDs::dampingExtreme, 1.0f },
                              { ParameterIDs::forceMultiplier, raisedForce },
                              { ParameterIDs::damping, raisedDamping } });
BENCHMARK_CAPTURE (runProcessBlock, Hold50ms, Settings { { ParameterIDs::hold, holdMs } });
// Each of these three sets one parameter to 50 percent.
BENCHMARK_CAPTURE (runProcessBlock, Stability50, Settings { { ParameterIDs::stability, halfPercent } });
BENCHMARK_CAPTURE (runProcessBlock, Safety50, Settings { { ParameterIDs::safety, halfPercent } });
BENCHMARK_CAPTURE (runProcessBlock, Mix50, Settings { { ParameterIDs::mix, halfPercent } });
BENCHMARK_CAPTURE (runProcessBlock, Lookahead, Settings { { ParameterIDs::lookahead, 1.0f } });
// Oversampling choice 1 is 4x, choice 2 is 8x.
BENCHMARK_CAPTURE (runProcessBlock, Oversampling4x, Settings { { ParameterIDs::oversampling, 1.0f } });
BENCHMARK_CAPTURE (runProcessBlock, Oversampling8x, Settings { { ParameterIDs::oversampling, 2.0f } });
// Loads a named factory preset and sets nothing over it.
BENCHMARK_CAPTURE (runProcessBlock, Preset16, Settings {}, "16 EX TRIGGER BLEND ADV");

int main (int argc, char** argv)
{
    // A "Default" user preset in the real home folder would change the defaults measured here.
    const test::TemporaryHome home;
    // Oversampler rebuilds happen on the message thread, which this makes the main thread.
    juce::ScopedJuceInitialiser_GUI juceInit;
    addProcessorContext();
    benchmark::AddCustomContext ("block functions", PhysicsCompressor::activeBlockBuild().name);
    benchmark::Initialize (&argc, argv);

    // Passed as the reporter so it sees every result; printRatio reads them by benchmark name
    // afterwards.
    RealtimeSummary summary;
    benchmark::RunSpecifiedBenchmarks (&summary);

    std::printf ("\n");
    // BENCHMARK_CAPTURE names each case as the function name, a slash, and its label.
    summary.printRatio ("Defaults over juce::dsp::Compressor", "runProcessBlock/Defaults", "runJuceCompressor");
    summary.printRatio ("Cost per sample, 64-sample over 512-sample blocks", "runProcessBlock/Defaults",
                        "runProcessBlock/Defaults64");
    summary.printRatio ("Cost per sample, 1-sample over 512-sample blocks", "runProcessBlock/Defaults",
                        "runProcessBlock/Defaults1");
    benchmark::Shutdown();
    return 0;
}
