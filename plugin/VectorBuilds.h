#pragma once

// Code that vectorises well is compiled several times: for AVX-512, for AVX2
// with FMA and for plain x86-64, whose passes take 16, 8 or 4 samples at a
// time. The build is chosen in code rather than by the loader, so that every
// build can be asked for, and tested, on any processor that runs it. Other
// compilers and processors have the plain build only.
#if defined(__GNUC__) && defined(__x86_64__) && ! defined(__AVX2__)
 #define TARNWELL_WIDE_BUILDS 1
#else
 #define TARNWELL_WIDE_BUILDS 0
#endif

#include <cstddef>

namespace vectorBuilds
{
inline bool runsAnywhere() noexcept { return true; }

// The first build in a table ordered widest first that suits this
// processor. The table ends with the plain build, which suits any.
template <typename Build, std::size_t size>
const Build& preferredBuild (const Build (&builds)[size]) noexcept
{
    for (const auto& build : builds)
        if (build.suitsThisProcessor())
            return build;

    return builds[size - 1];
}

#if TARNWELL_WIDE_BUILDS
inline bool hasAvx2AndFma() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

inline bool hasAvx512() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f");
}

// Where the AVX-512 build is worth running. Measured on an Intel Xeon, the
// AVX2 build ran the compressor's defaults about 16 % faster: Intel server
// cores lower their clock for 512-bit instructions. On an AMD EPYC, which
// keeps its clock, the AVX-512 build was the fastest.
inline bool suitsAvx512() noexcept
{
    return hasAvx512() && ! __builtin_cpu_is ("intel");
}
#endif
} // namespace vectorBuilds
