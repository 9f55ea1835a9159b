#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads a VST3 or LV2 bundle through JUCE's hosting, the way a DAW does.
// Must be called on the message thread (a ScopedJuceInitialiser_GUI must exist).
struct HostedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    // The format follows the bundle's extension (.vst3 or .lv2). An LV2
    // bundle holds one plug-in, whose URI the bundle's manifest gives. On
    // failure `instance` is null and `error` says why.
    static HostedPlugin load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error);
};
