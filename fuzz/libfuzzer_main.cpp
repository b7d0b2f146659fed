// One libFuzzer target: IRONSHIFT_FUZZ_TARGET names the entry it drives.
#include <cstdio>
#include <cstdlib>

#include "entries/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Entry entry = fuzz::findTarget(IRONSHIFT_FUZZ_TARGET);
    if (!entry) {
        std::fprintf(stderr, "fuzz: no target named %s\n", IRONSHIFT_FUZZ_TARGET);
        std::abort();
    }
    return entry(data, size);
}
