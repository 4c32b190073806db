# Installing and packaging (GNUInstallDirs places, CPack makes the Debian package):
#   cmake --install build --prefix /usr        or        (cd build && cpack -G DEB)
# The program goes to bin/, its reading child to libexec/norva/, where the program looks for it
# relative to its own folder (src/CMakeLists.txt); the desktop entry, the icon and the
# AppStream metadata go where desktops and software centres look for them.
install(TARGETS norva RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS norva-import-reader RUNTIME DESTINATION ${NORVA_INSTALL_LIBEXECDIR})
set(NORVA_APP_ID org.norva.Norva)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${NORVA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${NORVA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${NORVA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The copyright file, the changelog and the manual page, where Debian's policy puts them; the
# changelog and the page compressed with gzip -9n (no name, no time stamp), so the same sources
# always give the same bytes. The changelog's top entry names the project's version.
find_program(NORVA_GZIP gzip REQUIRED)
set(NORVA_PACKAGING_GZ "")
foreach(packaged IN ITEMS changelog norva.1)
    set(compressed ${CMAKE_CURRENT_BINARY_DIR}/packaging/${packaged}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
        COMMAND sh -c "'${NORVA_GZIP}' -9n -c '${PROJECT_SOURCE_DIR}/packaging/${packaged}' > '${compressed}'"
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${packaged}
        VERBATIM)
    list(APPEND NORVA_PACKAGING_GZ ${compressed})
endforeach()
add_custom_target(norva_packaging_docs ALL DEPENDS ${NORVA_PACKAGING_GZ})
set(NORVA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/norva)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
        ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${NORVA_DOC_DIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/norva.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norva)
set(CPACK_PACKAGE_VENDOR "NORVA developers")
set(CPACK_PACKAGE_CONTACT "NORVA developers <developers@norva.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Workspace for a small IT operations team")
# One string: set() joins several with ";", which would start every line after the first.
# Lines under 80 columns, as Debian's tools read them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Servers and their ports, sites, an inventory of services and domains with"
    "protected access accounts, businesses and their links, projects and work"
    "items, kept in one local SQLite file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The shared libraries both programs link are found by dpkg-shlibdeps. The QML modules the
# window imports at run time and the platform plugins Qt loads are no linked libraries, so
# they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(NORVA_RUNTIME_PACKAGES
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qt-labs-platform
    qt6-qpa-plugins)
list(JOIN NORVA_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Access accounts are sealed with a key kept in the desktop keyring (Secret Service).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gnome-keyring)
include(CPack)
