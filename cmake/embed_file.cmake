# SPDX-License-Identifier: GPL-2.0-or-later
# Turns a file into a C++ source that holds its bytes: cmake -DINPUT=... -DOUTPUT=... -P
# [-DNAME=function]: std::string_view quorvane::NAME() returns them (embedded_base_table).
if(NOT DEFINED NAME)
    set(NAME embedded_base_table)
endif()
file(READ "${INPUT}" _hex HEX)
string(LENGTH "${_hex}" _hex_length)
math(EXPR _size "${_hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _bytes "${_hex}")
# Break the initializer into lines so compilers and editors stay comfortable.
string(REGEX REPLACE "(('[^']*',){32})" "\\1\n" _bytes "${_bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <string_view>

namespace quorvane {
namespace {
constexpr char BYTES[] = {${_bytes}'\\0'};
}
std::string_view ${NAME}() { return {BYTES, ${_size}}; }
} // namespace quorvane
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
