# The programs installed as a Linux program: cmake --install <build> [--prefix P], with the
# prefix /usr/local unless another is given.
#
#   bin/Tolvane0, bin/Ronvesk                       the control program and the converter
#   lib/varex-rudova/libvarex_wav.so                the sound module (the program finds it
#                                                   relative to its own folder)
#   share/applications/tolvane0.desktop, ronvesk.desktop   desktop entries (menu)
#   share/icons/hicolor/scalable/apps/*.svg         their icons
#   share/doc/varex-rudova/                         README, the operator's guide and its pictures
#   share/varex-rudova/samples/                     the sample layout with its companion files
#
# Tolvane0 gets the right to the interface card's ports, cap_sys_rawio, as a permitted right
# (setcap cap_sys_rawio+p; the program raises it only while it asks for its ports): where
# setcap is there and may set it (as root), else the install says how to grant it. A staged
# install (DESTDIR, as the package build makes it) leaves that to the package's postinst.
set(VAREX_PACKAGE_NAME varex-rudova)
set(VAREX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${VAREX_PACKAGE_NAME})
set(VAREX_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${VAREX_PACKAGE_NAME})
set(VAREX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS Tolvane0 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET Ronvesk)
    install(TARGETS Ronvesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS varex_wav LIBRARY DESTINATION ${VAREX_MODULE_INSTALL_DIR})

install(FILES ${VAREX_PACKAGING_DIR}/icons/tolvane0.svg ${VAREX_PACKAGING_DIR}/icons/ronvesk.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
file(GLOB VAREX_GUIDE_PICTURES ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/Bedienung.md
              ${VAREX_GUIDE_PICTURES}
        DESTINATION ${VAREX_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/samples/ DESTINATION ${VAREX_DATA_DIR}/samples)

# The desktop entries name the programs by their full path under the prefix of the install
# (which cmake --install --prefix may change), so they are written at install time.
configure_file(${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntries.cmake.in
               ${CMAKE_BINARY_DIR}/VarexInstallDesktopEntries.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/VarexInstallDesktopEntries.cmake)
configure_file(${CMAKE_SOURCE_DIR}/cmake/InstallPortRight.cmake.in
               ${CMAKE_BINARY_DIR}/VarexInstallPortRight.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/VarexInstallPortRight.cmake)
