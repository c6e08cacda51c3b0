# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `make package` (the `package` target) builds build/zelvar_<version>_<arch>.deb
# with what cmake --install puts in place, under /usr. Its dependencies are worked out by
# dpkg-shlibdeps from the libraries the program links, plus what it loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desk for an individual quiz tournament")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelvar is the operator's program for an individual quiz tournament.\n\
Before every tour the players are drawn into new teams so that earlier\n\
team-mates meet again as rarely as possible; the operator marks which\n\
teams answered each question, and the program keeps the standings and\n\
writes an HTML report, a standings table and a matrix of the players'\n\
meetings. The interface is in Russian.")
# The .invalid domain: an address that is plainly no one's mailbox until the project has its own.
set(ZELVAR_PACKAGE_MAINTAINER "Zelvar developers <zelvar@zelvar.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZELVAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linked library names them: the SVG plug-ins draw every icon of the
# window, and Qt's own dialogs speak Russian with its translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
