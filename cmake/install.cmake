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

    # Installs into a scratch prefix and checks that everything lands where a desktop looks.
    if(BUILD_TESTING)
        add_test(NAME install_layout
                 COMMAND ${CMAKE_COMMAND}
                         -DBUILD_DIR=${PROJECT_BINARY_DIR}
                         -DPREFIX=${PROJECT_BINARY_DIR}/install-check
                         -DCONFIG=$<CONFIG>
                         -DBINDIR=${CMAKE_INSTALL_BINDIR}
                         -DDATADIR=${CMAKE_INSTALL_DATADIR}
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
