// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>

namespace quorvane::platform {

// Asks the system to back a large, freshly allocated buffer with huge pages, so filling it
// costs a few page faults instead of one per 4 KiB. Only a hint: may do nothing.
void advise_huge_pages(void* data, std::size_t size);

} // namespace quorvane::platform
