/*
 * Turns a plug-in bundle into a hosted instance. load picks LV2 or VST3 by the bundle's extension,
 * findTypes asks that format for descriptions, and the first description is instantiated. For LV2,
 * the URI from the bundle's manifest must be among those found by scanning the bundle's parent
 * folder before types are requested by URI. Each failure fills error and returns with instance
 * left empty.
 */
#include "HostedPlugin.h"

namespace
{
// The plug-in URIs an LV2 bundle's folder holds, its own among them.
juce::StringArray findLv2Plugins (juce::LV2PluginFormat& format, const juce::File& bundle)
{
    // Loads every bundle beside this one: LV2 hosts scan folders, not bundles.
    return format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false,
                                         false);
}

// The URI a bundle's manifest declares for its plug-in: the subject written
// before "a lv2:Plugin".
juce::String lv2PluginUri (const juce::File& bundle)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    if (! manifest.contains ("a lv2:Plugin"))
        return {};

    // For "<urn:x> a lv2:Plugin", the text before the marker is "<urn:x> " and after its last "<"
    // is "urn:x> "; the next line cuts at ">" to give "urn:x".
    const auto subject = manifest.upToFirstOccurrenceOf ("a lv2:Plugin", false, false).fromLastOccurrenceOf ("<", false, false);
    return subject.upToFirstOccurrenceOf (">", false, false);
}

bool findTypes (const juce::File& bundle, juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& types)
{
    if (auto* lv2 = dynamic_cast<juce::LV2PluginFormat*> (&format))
    {
        const auto uri = lv2PluginUri (bundle);
        // A missing URI, or one the folder scan did not find, fails before the format is asked for
        // types.
        if (uri.isEmpty() || ! findLv2Plugins (*lv2, bundle).contains (uri))
            return false;

        format.findAllTypesForFile (types, uri);
    }
    else
    {
        format.findAllTypesForFile (types, bundle.getFullPathName());
    }

    return ! types.isEmpty();
}
} // namespace

HostedPlugin HostedPlugin::load (const juce::File& bundle, double sampleRate, int blockSize, juce::String& error)
{
    HostedPlugin result;

    if (! bundle.exists())
    {
        error = "no plug-in bundle at " + bundle.getFullPathName();
        return result;
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    if (bundle.hasFileExtension ("lv2"))
        format = std::make_unique<juce::LV2PluginFormat>();
    else
        format = std::make_unique<juce::VST3PluginFormat>();

    juce::OwnedArray<juce::PluginDescription> types;
    if (! findTypes (bundle, *format, types))
    {
        error = "no " + format->getName() + " plug-in found in " + bundle.getFullPathName();
        return result;
    }

    // When the bundle yields several descriptions, only the first is used.
    result.description = *types.getFirst();
    result.instance = format->createInstanceFromDescription (result.description, sampleRate, blockSize, error);
    return result;
}
