#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the run on a broken promise of the code under test, so that libFuzzer keeps the input.
inline void fuzzCheck(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}
