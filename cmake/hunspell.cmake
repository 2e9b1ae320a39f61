# SPDX-License-Identifier: GPL-2.0-or-later
# Hunspell as the target Hunspell::Hunspell, from the system on Linux and from the prefix of
# static libraries in the MinGW build; the dictionary and Qt's Czech texts must be there.
find_path(HUNSPELL_INCLUDE_DIR hunspell/hunspell.hxx REQUIRED)
find_library(HUNSPELL_LIBRARY NAMES hunspell-1.7 hunspell REQUIRED)
add_library(Hunspell::Hunspell UNKNOWN IMPORTED)
set_target_properties(Hunspell::Hunspell PROPERTIES
    IMPORTED_LOCATION "${HUNSPELL_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${HUNSPELL_INCLUDE_DIR}")
if(HUNSPELL_LIBRARY MATCHES "\\.a$")
    # Without it, the headers declare the functions as imported from a DLL.
    set_property(TARGET Hunspell::Hunspell PROPERTY INTERFACE_COMPILE_DEFINITIONS HUNSPELL_STATIC)
endif()

foreach(_file "${QUORVANE_CZECH_DICTIONARY}.aff" "${QUORVANE_CZECH_DICTIONARY}.dic"
        "${QUORVANE_QT_CZECH_TRANSLATION}")
    if(NOT EXISTS "${_file}")
        message(FATAL_ERROR "${_file} is missing (Debian: scripts/deps installs hunspell-cs and "
                            "qt6-translations-l10n); set QUORVANE_CZECH_DICTIONARY or "
                            "QUORVANE_QT_CZECH_TRANSLATION to another copy")
    endif()
endforeach()
# The program hands words to Hunspell as UTF-8 bytes.
file(STRINGS "${QUORVANE_CZECH_DICTIONARY}.aff" _set_line REGEX "^SET " LIMIT_COUNT 1)
if(NOT _set_line MATCHES "^SET[ \t]+UTF-8")
    message(FATAL_ERROR "${QUORVANE_CZECH_DICTIONARY}.aff is not in UTF-8 (${_set_line})")
endif()
