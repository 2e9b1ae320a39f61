# SPDX-License-Identifier: GPL-2.0-or-later
# The MinGW-w64 build links everything statically: quorvane.exe runs on a bare Windows with no
# DLL beside it. Qt, ICU and expat come as static libraries from scripts/windows_toolchain.

add_link_options(-static)
# The shipped executables carry no symbols; a debug build keeps them.
add_link_options($<$<CONFIG:Release,MinSizeRel>:-s>)

# Static ICU and expat headers declare their functions as DLL imports unless told otherwise.
set_property(TARGET ICU::uc ICU::i18n APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
             U_STATIC_IMPLEMENTATION)
set_property(TARGET EXPAT::EXPAT APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS XML_STATIC)
# With static archives the link order matters: i18n needs uc, uc needs the data library.
set_property(TARGET ICU::i18n APPEND PROPERTY INTERFACE_LINK_LIBRARIES ICU::uc)
set_property(TARGET ICU::uc APPEND PROPERTY INTERFACE_LINK_LIBRARIES ICU::data)
