# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from BUILD_DIR into the scratch OUT folder and checks it: the program,
# the desktop entry and the icons under /usr, and dependencies that name the Qt libraries the
# program links and the SVG plug-ins its icons need.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
file(GLOB package "${OUT}/zelvar_*.deb")
list(LENGTH package count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${OUT}, found: ${package}")
endif()

execute_process(COMMAND dpkg-deb -c "${package}" OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(file IN ITEMS "./usr/bin/zelvar" "./usr/share/applications/zelvar.desktop"
                      "./usr/share/icons/hicolor/scalable/apps/zelvar.svg"
                      "./usr/share/icons/hicolor/48x48/apps/zelvar.png"
                      "./usr/share/mime/packages/zelvar.xml" "./usr/share/man/man1/zelvar.1.gz"
                      "./usr/share/doc/zelvar/copyright" "./usr/share/doc/zelvar/changelog.gz")
    string(FIND "${contents}" " ${file}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not in the package: ${file}\n${contents}")
    endif()
endforeach()

execute_process(COMMAND dpkg-deb -f "${package}" Depends OUTPUT_VARIABLE depends
                COMMAND_ERROR_IS_FATAL ANY)
foreach(needed IN ITEMS libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6)
    if(NOT depends MATCHES "(^|, )${needed}( |,|\n|$)")
        message(FATAL_ERROR "the package does not depend on ${needed}: ${depends}")
    endif()
endforeach()

# A maintainer a mail could reach in principle: not on this machine.
execute_process(COMMAND dpkg-deb -f "${package}" Maintainer OUTPUT_VARIABLE maintainer
                COMMAND_ERROR_IS_FATAL ANY)
if(maintainer MATCHES "@(localhost|[^.>]*)>")
    message(FATAL_ERROR "the package's maintainer has no real mail domain: ${maintainer}")
endif()

file(REMOVE_RECURSE "${OUT}")
