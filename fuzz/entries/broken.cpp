// A broken promise ends the run loudly, so the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "entries.h"

namespace fuzz {

void broken(const char* what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

}  // namespace fuzz
