#pragma once

#include <juce_core/juce_core.h>

#include <benchmark/benchmark.h>

// Figures from different machines differ by far more than the changes they
// are meant to show: the report's header names the processor they came from.
inline void addProcessorContext()
{
    benchmark::AddCustomContext ("processor", juce::SystemStats::getCpuModel().toStdString());
}
