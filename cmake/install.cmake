# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the program with a desktop entry and its icon in the usual places, so that it shows
# up in a desktop's menu, and packs the same into a Debian package (package.cmake).
include(GNUInstallDirs)

option(ZELVAR_INSTALL "Install the program, its desktop entry and its icon" ${PROJECT_IS_TOP_LEVEL})

if(ZELVAR_INSTALL)
    set(zelvar_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

    install(TARGETS zelvar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/app/zelvar.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/app/zelvar.svg DESTINATION ${zelvar_icon_dir}/scalable/apps)
    foreach(size 16 32 48 64 128 256)
        install(FILES ${PROJECT_SOURCE_DIR}/app/icons/zelvar-${size}.png
                DESTINATION ${zelvar_icon_dir}/${size}x${size}/apps RENAME zelvar.png)
    endforeach()

    # The tournament file's type: found by its name and by the application id in its header.
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/zelvar.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    install(FILES ${PROJECT_SOURCE_DIR}/app/icons/application-x-zelvar.svg
            DESTINATION ${zelvar_icon_dir}/scalable/mimetypes)

    # What software centres list; the screenshots' addresses follow the repository's docs/ folder.
    set(ZELVAR_APPSTREAM_ID "invalid.zelvar.zelvar" CACHE STRING "The AppStream component id")
    set(ZELVAR_HOMEPAGE "https://zelvar.invalid/" CACHE STRING
        "The project's web address, ending in /; the screenshots lie under its docs/")
    configure_file(${PROJECT_SOURCE_DIR}/packaging/zelvar.metainfo.xml.in
                   ${PROJECT_BINARY_DIR}/${ZELVAR_APPSTREAM_ID}.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${ZELVAR_APPSTREAM_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # The manual page and the changelog are shipped compressed, without a time stamp in the header
    # so that the package is the same from one build to the next.
    find_program(ZELVAR_GZIP gzip REQUIRED)
    set(zelvar_gzipped)
    foreach(file zelvar.1 changelog)
        add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${file}.gz
                           COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/${file}
                                   ${PROJECT_BINARY_DIR}/${file}
                           COMMAND ${ZELVAR_GZIP} -9nf ${PROJECT_BINARY_DIR}/${file}
                           DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${file} VERBATIM)
        list(APPEND zelvar_gzipped ${PROJECT_BINARY_DIR}/${file}.gz)
    endforeach()
    add_custom_target(zelvar_docs ALL DEPENDS ${zelvar_gzipped})
    install(FILES ${PROJECT_BINARY_DIR}/zelvar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
            DESTINATION ${CMAKE_INSTALL_DOCDIR})

    # Debian wants no .comment section (compiler versions) in a shipped program; dropped only from
    # a stripped install, which is what the package is built from.
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zelvar\"
                            COMMAND_ERROR_IS_FATAL ANY)
        endif()")

    # Installs into a scratch prefix and checks that everything lands where a desktop looks.
    if(BUILD_TESTING)
        add_test(NAME install_layout
                 COMMAND ${CMAKE_COMMAND}
                         -DBUILD_DIR=${PROJECT_BINARY_DIR}
                         -DPREFIX=${PROJECT_BINARY_DIR}/install-check
                         -DCONFIG=$<CONFIG>
                         -DBINDIR=${CMAKE_INSTALL_BINDIR}
                         -DDATADIR=${CMAKE_INSTALL_DATADIR}
                         -DMANDIR=${CMAKE_INSTALL_MANDIR}
                         -DDOCDIR=${CMAKE_INSTALL_DOCDIR}
                         -DAPPSTREAM_ID=${ZELVAR_APPSTREAM_ID}
                         -P ${CMAKE_CURRENT_LIST_DIR}/check-install.cmake)
        set_tests_properties(install_layout PROPERTIES LABELS install)
        if(CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
            add_test(NAME debian_package
                     COMMAND ${CMAKE_COMMAND}
                             -DBUILD_DIR=${PROJECT_BINARY_DIR}
                             -DOUT=${PROJECT_BINARY_DIR}/package-check
                             -P ${CMAKE_CURRENT_LIST_DIR}/check-package.cmake)
            set_tests_properties(debian_package PROPERTIES LABELS install)
        endif()
    endif()

    include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
endif()
