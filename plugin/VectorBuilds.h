#pragma once

// Code that vectorises well is compiled several times: for AVX-512, for AVX2
// and for plain x86-64, whose passes take 16, 8 or 4 samples at a time. The
// build is chosen in code rather than by the loader, so that every build can
// be asked for, and tested, on any processor that runs it. Other compilers
// and processors have the plain build only.
#if defined(__GNUC__) && defined(__x86_64__) && ! defined(__AVX2__)
 #define TARNWELL_WIDE_BUILDS 1
#else
 #define TARNWELL_WIDE_BUILDS 0
#endif

#include <cstddef>

namespace vectorBuilds
{
inline bool runsAnywhere() noexcept { return true; }

// The first build in a table ordered widest first that this processor runs.
// The table ends with the plain build, which runs anywhere.
template <typename Build, std::size_t size>
const Build& widestThatRuns (const Build (&builds)[size]) noexcept
{
    for (const auto& build : builds)
        if (build.runsOnThisProcessor())
            return build;

    return builds[size - 1];
}

#if TARNWELL_WIDE_BUILDS
inline bool hasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

inline bool hasAvx512() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f");
}
#endif
} // namespace vectorBuilds
