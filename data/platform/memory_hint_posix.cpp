// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/memory_hint.h"

#include <cstdint>
#include <sys/mman.h>

namespace quorvane::platform {

// Narrows the range inward to whole 2 MiB blocks before advising, because madvise needs a
// page-aligned start and neighbouring bytes may belong to other data.
void advise_huge_pages(void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // 5 MiB starting at address 1 MiB gives 2 to 6 MiB.
    const std::uintptr_t first = (begin + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t last = (begin + size) & ~(HUGE_PAGE - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)size;
#endif
}

} // namespace quorvane::platform
