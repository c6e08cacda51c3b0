# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags for the package build: fortified string and memory functions, a
# stack protector, and relocations read-only from the start (dpkg-buildflags with all hardening
# features). The build type keeps its own optimisation and debug flags.
option(ZELVAR_HARDENING "Build with Debian's hardening flags from dpkg-buildflags" OFF)

if(ZELVAR_HARDENING)
    find_program(ZELVAR_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${ZELVAR_DPKG_BUILDFLAGS} --get ${kind}
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        list(FILTER flags EXCLUDE REGEX "^-(g|O[0-9s]?)$")
        if(kind STREQUAL "LDFLAGS")
            target_link_options(zelvar_options INTERFACE ${flags})
        else()
            target_compile_options(zelvar_options INTERFACE ${flags})
        endif()
    endforeach()
endif()
