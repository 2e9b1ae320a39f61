// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "data/translation_row.h"

#include <gtest/gtest.h>
#include <ostream>

namespace quorvane {

// Failed row comparisons show the texts instead of raw bytes.
inline void PrintTo(const TranslationRow& row, std::ostream* out) {
    *out << "{" << ::testing::PrintToString(row.Key) << ", " << ::testing::PrintToString(row.Source)
         << ", " << ::testing::PrintToString(row.Target) << "}";
}

} // namespace quorvane
