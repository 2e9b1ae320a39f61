// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace quorvane {

// The look the program keeps on every platform, set once at start for all its windows: its own
// icon, and tooltips in dark text on a light ground.
void apply_program_look();

} // namespace quorvane
