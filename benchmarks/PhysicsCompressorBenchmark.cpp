/*
 * Times the compressor's block routine alone, without the plug-in processor, on one channel of a
 * shared synthetic signal. One family runs processInternal at the host rate for every physics
 * mode, release mode and force/damping pairing; the other runs the oversampled path (up-sample,
 * compress at the raised rate, down-sample) for both oversampling choices at two block sizes. Each
 * iteration copies the next slice of the signal into the block first, so the compressor never
 * works on its own output. main tags the report with the processor model and the block-function
 * build in use.
 */
#include "MachineContext.h"
#include "PhysicsCompressor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr double benchRate = 48000.0;
constexpr int blockSize = 512;

// Ten seconds of programme-like material: decaying noise bursts over a sine
// whose level steps every half second, so the compressor attacks, holds and
// releases all the time.
const std::vector<float>& testSignal()
{
    static const std::vector<float> signal = []
    {
        // 480000 samples. Level steps every 24000 samples (half a second), so the five levels
        // repeat every 2.5 s; bursts decay with a 2400-sample (50 ms) time constant.
        const int length = (int) benchRate * 10;
        std::vector<float> s ((size_t) length);
        // A fixed seed gives every run and every benchmark the same signal.
        std::mt19937 rng (1234);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        const float levels[] = { 0.05f, 0.5f, 0.2f, 0.9f, 0.01f };

        for (int i = 0; i < length; ++i)
        {
            const float sineLevel = levels[(i / 24000) % 5];
            const int sinceBurst = i % 12000; // a burst every 250 ms
            const float burst = 0.8f * std::exp (-(float) sinceBurst / 2400.0f) * noise (rng);
            s[(size_t) i] = sineLevel * (float) std::sin (2.0 * 3.14159265358979 * 220.0 * i / benchRate) + burst;
        }
        return s;
    }();
    return signal;
}

void BM_ProcessInternal (benchmark::State& state)
{
    const int mode = (int) state.range (0);
    const int releaseMode = (int) state.range (1);
    const bool strong = state.range (2) != 0;

    PhysicsCompressor c;
    c.prepare (benchRate, blockSize);
    c.setPhysicsMode (mode);
    c.releaseMode = releaseMode;
    c.rangeDb = 6.0f;
    c.forceMultiplier = strong ? 20.0f : 1.0f;
    c.damping = strong ? 500.0f : 1.0f;
    // Recomputes the attack and release coefficients from the compressor's fields after prepare;
    // the force, damping and range fields are read again when each block starts.
    c.updateCoefficients();

    const auto& input = testSignal();
    std::vector<float> block (blockSize);
    size_t position = 0;

    for (auto _ : state)
    {
        // With 512-sample blocks, 937 blocks fit; the next would end past 480000, so it starts
        // over at 0 and the last 256 samples are never used.
        if (position + blockSize > input.size())
            position = 0;
        std::memcpy (block.data(), input.data() + position, sizeof (float) * blockSize);
        position += blockSize;

        c.processInternal (block.data(), blockSize, false);
        // Keeps the compiler from dropping processing whose output nothing reads.
        benchmark::DoNotOptimize (block.data());
        benchmark::ClobberMemory();
    }

    const double samples = (double) state.iterations() * blockSize;
    // Seconds per sample, shown with an SI prefix (n = nanoseconds).
    state.counters["time_per_sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of stereo audio (two channels of this cost) per second of CPU.
    state.counters["x_realtime_stereo"] = benchmark::Counter (samples / (benchRate * 2.0), benchmark::Counter::kIsRate);
    state.SetLabel (std::string (releaseMode == 1 ? "AIR" : "BOX") + (strong ? " force 20 damping 500" : " force 1 damping 1"));
}

// One channel through the oversampler as the processor runs it: up, the
// compressor at the raised rate, down. Choice 1 is "4x", choice 2 "8x".
void BM_OversampledBlock (benchmark::State& state)
{
    const int choice = (int) state.range (0);
    const int hostBlock = (int) state.range (1);

    PhysicsCompressor c;
    c.prepare (benchRate, hostBlock);
    // A request only marks an update as pending; the next call builds the oversampler, which the
    // loop then uses.
    c.requestOversampling (choice);
    c.updateOversamplingIfNeeded();

    const auto& input = testSignal();
    std::vector<float> samples ((size_t) hostBlock);
    size_t position = 0;

    for (auto _ : state)
    {
        if (position + (size_t) hostBlock > input.size())
            position = 0;
        std::memcpy (samples.data(), input.data() + position, sizeof (float) * (size_t) hostBlock);
        position += (size_t) hostBlock;

        float* channel[] = { samples.data() };
        juce::dsp::AudioBlock<float> block (channel, 1, (size_t) hostBlock);
        auto up = c.oversampler->processSamplesUp (block);
        // Runs over the up-sampled length, with the flag that tells the compressor the samples are
        // oversampled.
        c.processInternal (up.getChannelPointer (0), (int) up.getNumSamples(), true);
        // Writes the result back into block, the host-rate samples.
        c.oversampler->processSamplesDown (block);
        benchmark::DoNotOptimize (samples.data());
        benchmark::ClobberMemory();
    }

    // Counted in host-rate samples, so the figure compares with BM_ProcessInternal's.
    const double hostSamples = (double) state.iterations() * hostBlock;
    state.counters["time_per_sample"] = benchmark::Counter (hostSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (choice == 1 ? "4x" : "8x");
}
} // namespace

// Four runs: choices 1 and 2, each at 64- and 512-sample blocks.
BENCHMARK (BM_OversampledBlock)->ArgNames ({ "choice", "block" })->ArgsProduct ({ { 1, 2 }, { 64, 512 } });

// Sixteen runs: four modes, two release modes, with and without the strong force and damping.
BENCHMARK (BM_ProcessInternal)
    ->ArgNames ({ "mode", "air", "strong" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 }, { 0, 1 } });

int main (int argc, char** argv)
{
    addProcessorContext();
    // The name of the build activeBlockBuild chose for this processor.
    benchmark::AddCustomContext ("block functions", PhysicsCompressor::activeBlockBuild().name);
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
