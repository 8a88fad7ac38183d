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
if(TARGET chartread)
    set(VERSION ${CORVANE_VERSION})
    configure_file(${CORVANE_DESKTOP_DIR}/chartread.1.in ${CMAKE_BINARY_DIR}/man/chartread.1 @ONLY)
    # Manual pages are installed compressed, as the distribution keeps them.
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/chartread.1.gz
                       COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/man/chartread.1 > ${CMAKE_BINARY_DIR}/man/chartread.1.gz
                       DEPENDS ${CMAKE_BINARY_DIR}/man/chartread.1)
    add_custom_target(manual_pages ALL DEPENDS ${CMAKE_BINARY_DIR}/man/chartread.1.gz)
    install(FILES ${CMAKE_BINARY_DIR}/man/chartread.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# cpack -G DEB in the build folder makes the Debian package; its dependencies are found by dpkg-shlibdeps,
# so it pulls in only the distribution's own packages.
set(CPACK_PACKAGE_NAME corvane-scanner-client)
set(CPACK_PACKAGE_VERSION ${CORVANE_VERSION})
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane <support@corvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reads scanned analogue tachograph charts into chart data files")
set(CPACK_PACKAGE_DESCRIPTION
    "A desktop client that reads scanned analogue tachograph charts, lets an operator correct and assign them, "
    "saves chart data files for the fleet system and prints chart reports; with chartread, the headless reader.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins and the SVG icon engine are loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_GENERATOR DEB)
include(CPack)
