#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails unless every DLL the given Windows executables import is part of Windows itself, so
# that they run on a bare Windows 10 or 11 with nothing beside them (no C++ runtime, Qt, ICU or
# expat DLLs).
#   check_imports.sh OBJDUMP EXECUTABLE...
set -euo pipefail
objdump="$1"
shift
# Windows' own libraries, and the API sets (api-ms-win-*) every Windows 10 resolves itself.
system_dlls='^(advapi32|authz|bcrypt|comctl32|comdlg32|crypt32|d3d9|d3d11|dwmapi|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ntdll|ole32|oleaut32|setupapi|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|winspool\.drv|ws2_32|wtsapi32)(\.dll)?$|^api-ms-win-'
failed=0
for executable in "$@"; do
    imports=$("$objdump" -p "$executable" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ -n "$imports" ] || { echo "FAIL: $executable imports nothing; is it a PE file?"; failed=1; continue; }
    foreign=$(tr 'A-Z' 'a-z' <<<"$imports" | grep -Ev "$system_dlls" || true)
    if [ -n "$foreign" ]; then
        echo "FAIL: $(basename "$executable") needs DLLs that Windows does not have:" $foreign
        failed=1
    else
        echo "ok: $(basename "$executable") imports only Windows' own DLLs:" $imports
    fi
done
exit $failed
