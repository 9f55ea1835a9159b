#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <memory>
#include <vector>

// Mono oversampling through a chain of 2x half-band equiripple FIR stages:
// the same coefficients, gain, latency and integer-latency delay as
// juce::dsp::Oversampling with filterHalfBandFIREquiripple stages and integer
// latency, and the same sums per output sample up to float rounding, at a
// fraction of the cost. Every other tap of a half-band filter is zero, so each output is a
// short symmetric sum over one phase of the input; the phases are kept in
// linear buffers that move back once per chunk instead of shifting on every
// sample, and the sums run across a chunk of outputs, which vectorises.
class PolyphaseOversampler
{
public:
    PolyphaseOversampler();
    ~PolyphaseOversampler();

    // The filter sums are compiled for AVX-512, AVX2 with FMA and plain
    // x86-64, as the compressor's block functions are, and by default run
    // the build the compressor would pick. Chooses another by its name
    // ("avx512", "avx2", "plain"); false, with the choice unchanged, when
    // this binary has no such build or the processor cannot run it.
    bool useBuild (const char* name) noexcept;

    // Adds a 2x stage after the existing ones; the parameters are those of
    // juce::FilterDesign's half-band equiripple design.
    void addOversamplingStage (float transitionWidthUp, float stopbandDbUp, float transitionWidthDown,
                               float stopbandDbDown);

    // Allocates for blocks of up to this many samples and clears the state.
    void initProcessing (size_t maxSamplesBeforeOversampling);
    void reset() noexcept;

    size_t getOversamplingFactor() const noexcept { return factor; }

    // Host-rate samples, a whole number: the chain's own delay plus the
    // fractional delay that rounds it up.
    float getLatencyInSamples() const noexcept { return uncompensatedLatency + fractionalDelaySamples; }

    // The block at the raised rate, owned by the last stage. Empty before
    // initProcessing.
    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;

    // Filters the raised-rate block back down into output, which has the
    // length given to the last processSamplesUp.
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;

    struct SumsBuild; // one build of the sums, opaque

private:
    class Stage;

    std::vector<std::unique_ptr<Stage>> stages;
    size_t factor = 1;
    size_t maxInputSamples = 0;
    float uncompensatedLatency = 0.0f;
    float fractionalDelaySamples = 0.0f;

    // JUCE's Thiran delay line, for the one constant delay below two samples
    // the chain needs. Measured at 4x, JUCE's ring, with two integer
    // divisions per sample, cost a third as much as all stages.
    struct FractionalDelay
    {
        void setDelay (float delaySamples) noexcept;
        void reset() noexcept;
        void process (float* samples, int numSamples) noexcept;

        int wholeSamples = 0;
        float fraction = 0.0f;
        float alpha = 0.0f;
        float history[3] {}; // the last inputs, newest first
        float previousOutput = 0.0f;
    };

    FractionalDelay fractionalDelay;
    std::array<float*, 1> raisedChannel {}; // the returned block points at this
    const SumsBuild* sumsBuild;

    void updateFractionalDelay();

    JUCE_DECLARE_NON_COPYABLE (PolyphaseOversampler)
};
