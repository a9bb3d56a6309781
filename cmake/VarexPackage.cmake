# The Debian package of the installed program (cmake/VarexInstall.cmake), built by
#   cmake --build <build> --target package      (or cpack in the build folder)
# and installed with apt install ./varex-rudova_<version>_<arch>.deb. It installs under /usr;
# its postinst grants the control program the right to the interface card's ports.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VAREX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varex-Rudova")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "control program for model railway layouts with Varex interface hardware")
set(CPACK_PACKAGE_DESCRIPTION
    "An electronic interlocking panel (ESTW, German practice) for model railway layouts wired \
to the Varex interface card (ISA card or parallel-port adapter): Tolvane0, the control \
program with its layout editor and timetable tools, and Ronvesk, the converter of layout \
data files of the previous version. Without access to the card's ports it runs as a \
simulation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install runs with DESTDIR into the package's tree and the package's prefix, so that the
# desktop entries name the programs where the package puts them.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varex-Rudova")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt 6, libjpeg, fontconfig, zstd, nettle, xxhash) from the
# binaries themselves where dpkg-shlibdeps is there (dpkg-dev), else the list of Debian 12's packages. setcap for
# the postinst; Qt's Wayland platform, so that the program runs natively in a Wayland session
# (the X11 platform comes with Qt's GUI library); the other platform plugins and Qt's German
# texts beside them.
find_program(VAREX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VAREX_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcap2-bin, qt6-wayland")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libcap2-bin, qt6-wayland, libqt6core6, libqt6gui6, libqt6widgets6, libqt6multimedia6, \
libjpeg62-turbo, libfontconfig1, libzstd1, libnettle8, libxxhash0, libstdc++6, libc6")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-qpa-plugins")
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/postinst.in
               ${CMAKE_BINARY_DIR}/packaging/debian/postinst @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
