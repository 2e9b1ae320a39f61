// SPDX-License-Identifier: GPL-2.0-or-later
// One libFuzzer entry point; CMake picks the check (QUORVANE_FUZZ_CHECK) per target.
#include "tests/fuzz/checks/fuzz_checks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        quorvane::fuzz::QUORVANE_FUZZ_CHECK(
            std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const quorvane::fuzz::PropertyViolation& violation) {
        std::fprintf(stderr, "property violated: %s\n", violation.what());
        std::abort();
    }
    return 0;
}
