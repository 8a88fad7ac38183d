# Installation as a Linux desktop program: the programs and their language folder together in a private
# folder (the client finds LANG/ beside itself and starts Relance from there, as in the build folder),
# small launchers on the PATH, a desktop entry, an icon and a manual page. The Debian package comes from
# the same rules.
include(GNUInstallDirs)

set(CORVANE_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/corvane-scanner-client)
set(CORVANE_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)

foreach(program CORVANESCANNERCLIENT Relance chartread)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CORVANE_PRIVATE_DIR})
    endif()
endforeach()
if(EXISTS ${CMAKE_SOURCE_DIR}/data/LANG)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/LANG DESTINATION ${CORVANE_PRIVATE_DIR})
endif()

# Launchers on the PATH: each runs the program in the private folder, wherever the prefix is.
foreach(program CORVANESCANNERCLIENT chartread)
    if(TARGET ${program})
        set(CORVANE_LAUNCHED ${program})
        set(CORVANE_LAUNCHED_FROM ${CORVANE_PRIVATE_DIR})
        configure_file(${CORVANE_DESKTOP_DIR}/launcher.sh.in ${CMAKE_BINARY_DIR}/launchers/${program} @ONLY)
        install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/${program} DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()

# Shared data: the default settings of new installations and the example installation, with the script
# that opens the client on a copy of it; the user guide in the documentation folder.
set(CORVANE_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/corvane-scanner-client)
set(CORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/corvane-scanner-client)
if(TARGET CORVANESCANNERCLIENT)
    install(FILES ${CMAKE_SOURCE_DIR}/data/settings/BREVILOX.INI DESTINATION ${CORVANE_SHARE_DIR})
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/demo DESTINATION ${CORVANE_SHARE_DIR})
    file(RELATIVE_PATH CORVANE_SHARE_FROM_PRIVATE /prefix/${CORVANE_PRIVATE_DIR} /prefix/${CORVANE_SHARE_DIR})
    configure_file(${CORVANE_DESKTOP_DIR}/try-demo.sh.in ${CMAKE_BINARY_DIR}/launchers/try-demo @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/launchers/try-demo DESTINATION ${CORVANE_PRIVATE_DIR})
    install(FILES ${CMAKE_SOURCE_DIR}/data/doc/getting-started.md DESTINATION ${CORVANE_DOC_DIR})
endif()

if(TARGET CORVANESCANNERCLIENT)
    install(FILES ${CORVANE_DESKTOP_DIR}/corvane-scanner-client.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CORVANE_DESKTOP_DIR}/corvane-scanner-client.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
# The scan companion needs no files of its own: it sits on the PATH beside the client's launcher.
if(TARGET corvane-scan)
    install(TARGETS corvane-scan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Manual pages, installed compressed as the distribution keeps them: one per program on the PATH.
set(VERSION ${CORVANE_VERSION})
set(_pages "")
foreach(program CORVANESCANNERCLIENT chartread corvane-scan)
    if(TARGET ${program})
        configure_file(${CORVANE_DESKTOP_DIR}/${program}.1.in ${CMAKE_BINARY_DIR}/man/${program}.1 @ONLY)
        add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${program}.1.gz
                           COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/man/${program}.1 > ${CMAKE_BINARY_DIR}/man/${program}.1.gz
                           DEPENDS ${CMAKE_BINARY_DIR}/man/${program}.1)
        list(APPEND _pages ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    endif()
endforeach()
if(_pages)
    add_custom_target(manual_pages ALL DEPENDS ${_pages})
    install(FILES ${_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The copyright file and the change log every package's documentation folder holds.
if(TARGET CORVANESCANNERCLIENT)
    configure_file(${CMAKE_SOURCE_DIR}/data/doc/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
                       COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
                       DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog)
    add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
    install(FILES ${CMAKE_SOURCE_DIR}/data/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
            DESTINATION ${CORVANE_DOC_DIR})
    install(FILES ${CMAKE_SOURCE_DIR}/data/doc/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME corvane-scanner-client)
endif()

# cpack -G DEB in the build folder makes the Debian package; its dependencies are found by dpkg-shlibdeps,
# so it pulls in only the distribution's own packages.
set(CPACK_PACKAGE_NAME corvane-scanner-client)
set(CPACK_PACKAGE_VERSION ${CORVANE_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane <support@corvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reads scanned analogue tachograph charts into chart data files")
# The extended description (the summary line comes first on its own); lines under 80 characters.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "A desktop client that reads scanned analogue tachograph charts, lets an\n"
       "operator correct and assign them, saves chart data files for the fleet\n"
       "system and prints chart reports. With it come chartread, the headless\n"
       "reader, and corvane-scan, which scans charts with SANE into the client's\n"
       "image folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Shipped programs carry no debug symbols.
set(CPACK_STRIP_FILES ON)
# The platform plugins and the SVG icon engine are loaded at run time, so no library names them; the
# report prints with Liberation fonts; printed reports go to CUPS through its lp command.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-liberation2, cups-client")
# Scanning needs SANE's scanimage; Qt's own dialogs are translated by Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sane-utils, qt6-translations-l10n")
set(CPACK_GENERATOR DEB)
include(CPack)
