# SPDX-License-Identifier: GPL-2.0-or-later
# Install rules and packages. `cmake --install` yields one flat folder that runs on its own: the
# executable at its top, so the user's Modules folder and the overlay file sit right beside it.
# The sample Modules tree stays out: users bring their own copy of the game's folder.

if(WIN32)
    set(QUORVANE_ICON_FILE "${PROJECT_SOURCE_DIR}/resources/icons/quorvane.ico")
    set(_manifest "${PROJECT_SOURCE_DIR}/resources/icons/quorvane.manifest")
    if(MSVC)
        target_sources(quorvane PRIVATE "${_manifest}")
        set(QUORVANE_MANIFEST_RESOURCE "")
    else()
        set(QUORVANE_MANIFEST_RESOURCE "1 24 \"${_manifest}\"")
    endif()
    configure_file("${PROJECT_SOURCE_DIR}/resources/icons/quorvane.rc.in"
                   "${PROJECT_BINARY_DIR}/quorvane.rc" @ONLY)
    target_sources(quorvane PRIVATE "${PROJECT_BINARY_DIR}/quorvane.rc")
endif()

if(WIN32 AND NOT CMAKE_CROSSCOMPILING)
    # windeployqt brings Qt's DLLs; the ICU and expat DLLs the program links itself come from
    # this set, found where vcpkg (or a Qt installation) keeps its DLLs.
    install(TARGETS quorvane RUNTIME_DEPENDENCY_SET quorvane_runtime RUNTIME DESTINATION .)
    set(_dll_dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
    if(DEFINED VCPKG_INSTALLED_DIR AND DEFINED VCPKG_TARGET_TRIPLET)
        if(CMAKE_BUILD_TYPE STREQUAL "Debug")
            list(PREPEND _dll_dirs "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/debug/bin")
        else()
            list(PREPEND _dll_dirs "${VCPKG_INSTALLED_DIR}/${VCPKG_TARGET_TRIPLET}/bin")
        endif()
    endif()
    install(RUNTIME_DEPENDENCY_SET quorvane_runtime
        DESTINATION .
        DIRECTORIES ${_dll_dirs}
        PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
        POST_EXCLUDE_REGEXES "[Ss]ystem32/")
else()
    install(TARGETS quorvane RUNTIME DESTINATION . BUNDLE DESTINATION .)
endif()

if(NOT QUORVANE_EMBED_BASE_TABLE)
    # The program then reads the table from its own folder.
    install(FILES "${QUORVANE_BASE_TABLE}" DESTINATION . RENAME naval_dlc_export.csv)
endif()

# On Windows this runs windeployqt (Qt's DLLs and plugins beside the executable); with Debian's
# Qt on Linux the libraries are system libraries and the script only says it skips deployment.
# The flat layout needs the deploy destinations set before the script reads its defaults.
install(CODE [[
    set(QT_DEPLOY_BIN_DIR ".")
    set(QT_DEPLOY_LIB_DIR ".")
    set(QT_DEPLOY_PLUGINS_DIR "plugins")
]])
if(Qt6_VERSION VERSION_GREATER_EQUAL 6.5)
    qt_generate_deploy_app_script(TARGET quorvane
        OUTPUT_SCRIPT _quorvane_deploy_script
        NO_UNSUPPORTED_PLATFORM_ERROR)
else()
    qt_generate_deploy_app_script(TARGET quorvane
        FILENAME_VARIABLE _quorvane_deploy_script
        NO_UNSUPPORTED_PLATFORM_ERROR)
endif()
install(SCRIPT "${_quorvane_deploy_script}")

# The one version of the project (project() in CMakeLists.txt), for scripts/package_windows's
# file name; the .rc and quorvane-headless --version take it from the same variable.
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/quorvane-version.txt" CONTENT "${PROJECT_VERSION}\n")

set(CPACK_PACKAGE_NAME "quorvane")
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor for the Czech translation of War Sails")
if(WIN32)
    set(CPACK_GENERATOR "ZIP")
    set(_package_system "windows-x64")
else()
    set(CPACK_GENERATOR "TGZ")
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" _package_system)
endif()
set(CPACK_PACKAGE_FILE_NAME "quorvane-${PROJECT_VERSION}-${_package_system}")
# One top folder in the archive, so unpacking never scatters files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
if(NOT WIN32)
    set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
