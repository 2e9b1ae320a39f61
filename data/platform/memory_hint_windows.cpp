// SPDX-License-Identifier: GPL-2.0-or-later
#include "data/platform/memory_hint.h"

namespace quorvane::platform {

// Windows offers large pages only to privileged processes; the default pages serve.
void advise_huge_pages(void*, std::size_t) {}

} // namespace quorvane::platform
