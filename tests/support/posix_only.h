// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <gtest/gtest.h>

// Marks a test that holds only on POSIX systems: on Windows it ends as skipped, saying why.
// Write it before the first step that needs what Windows lacks, with one of the reasons below.
#ifdef _WIN32
#define QUORVANE_POSIX_ONLY(reason) GTEST_SKIP() << "POSIX only: " << (reason)
#else
#define QUORVANE_POSIX_ONLY(reason) static_cast<void>(0)
#endif

namespace quorvane::testing {

inline constexpr char SYMBOLIC_LINKS[] =
    "symbolic links (Windows grants them only with a privilege, Wine cannot make them)";
inline constexpr char PERMISSION_BITS[] =
    "POSIX permission bits (Windows has only the read-only attribute)";
inline constexpr char UNLISTABLE_FOLDERS[] =
    "a folder that cannot be listed (no execute bit on Windows)";
inline constexpr char FOLDER_PERMISSIONS[] =
    "a folder that refuses new files (a read-only folder still takes them on Windows)";
inline constexpr char NON_UTF8_NAMES[] =
    "a file name that is not valid text (Windows names are UTF-16)";
inline constexpr char FAILING_READS[] =
    "a file whose read fails for root too (Linux's /proc/self/mem at offset 0)";
inline constexpr char UNREADABLE_FILES[] =
    "a file its owner cannot read (the read-only attribute still lets it be read on Windows)";

} // namespace quorvane::testing
