# SPDX-License-Identifier: GPL-3.0-or-later
# Runs `cmake --install` of BUILD_DIR into the scratch PREFIX, then checks the installed tree:
# the program, the desktop entry that starts it with a file, the icon the entry names, the file
# type with its icon, the metainfo, the manual page and the licence.
file(REMOVE_RECURSE "${PREFIX}")

set(config_args)
if(CONFIG)
    set(config_args --config "${CONFIG}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_args}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(program "${PREFIX}/${BINDIR}/zelvar")
set(entry "${PREFIX}/${DATADIR}/applications/zelvar.desktop")
set(icon "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/zelvar.svg")
foreach(file IN ITEMS "${program}" "${entry}" "${icon}"
                      "${PREFIX}/${DATADIR}/icons/hicolor/48x48/apps/zelvar.png"
                      "${PREFIX}/${DATADIR}/icons/hicolor/scalable/mimetypes/application-x-zelvar.svg"
                      "${PREFIX}/${DATADIR}/mime/packages/zelvar.xml"
                      "${PREFIX}/${DATADIR}/metainfo/${APPSTREAM_ID}.metainfo.xml"
                      "${PREFIX}/${MANDIR}/man1/zelvar.1.gz"
                      "${PREFIX}/${DOCDIR}/copyright" "${PREFIX}/${DOCDIR}/changelog.gz")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

# The program must be runnable, and the entry must start it and name its icon.
execute_process(COMMAND test -x "${program}" RESULT_VARIABLE not_executable)
if(NOT not_executable EQUAL 0)
    message(FATAL_ERROR "not executable: ${program}")
endif()
file(STRINGS "${entry}" keys REGEX "^(Exec|Icon|Type|MimeType)=")
if(NOT keys STREQUAL "Type=Application;Exec=zelvar %f;Icon=zelvar;MimeType=application/x-zelvar\\;")
    message(FATAL_ERROR "the desktop entry does not start the installed program: ${keys}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
