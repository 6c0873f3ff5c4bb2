// Marks a function whose flat loops over pixels run when a screen full of new pictures or texts appears:
// built with full optimisation whatever the build type, and on x86-64 also for AVX2, chosen when the
// program loads on a processor that has it (GCC; other compilers build it as it stands).
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define GAPRUSH_PIXEL_LOOP __attribute__((optimize("O3"), target_clones("avx2", "default")))
#elif defined(__GNUC__) && !defined(__clang__)
#define GAPRUSH_PIXEL_LOOP __attribute__((optimize("O3")))
#else
#define GAPRUSH_PIXEL_LOOP
#endif
