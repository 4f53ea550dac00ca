# Installing and packaging: `cmake --install build --prefix P` puts the program in P/bin, its assets
# in P/share/runshot/assets (where the installed program looks for them), a desktop entry and an
# icon; `cpack --config build/CPackConfig.cmake` makes a .deb (depending on the Debian runtime
# libraries it links, found by dpkg-shlibdeps, and on the GL libraries it opens) and a .tar.gz. The installed programs carry no debug
# information: it is kept in debug/ in the build folder, by build id (cmake/split_debug.cmake).
include(GNUInstallDirs)
install(TARGETS runshot runshot_levelcheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "set(RUNSHOT_OBJCOPY \"${CMAKE_OBJCOPY}\")
set(RUNSHOT_READELF \"${CMAKE_READELF}\")
set(RUNSHOT_DEBUG_DIR \"${CMAKE_BINARY_DIR}/debug\")
set(RUNSHOT_BIN_DIR \"${CMAKE_INSTALL_BINDIR}\")
set(RUNSHOT_PROGRAMS runshot runshot_levelcheck)")
install(SCRIPT ${RUNSHOT_ROOT}/cmake/split_debug.cmake)
install(DIRECTORY ${RUNSHOT_ROOT}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/runshot/assets)
install(FILES ${RUNSHOT_ROOT}/packaging/runshot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RUNSHOT_ROOT}/assets/Icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME runshot.png)

set(CPACK_PACKAGE_NAME runshot)
set(CPACK_PACKAGE_VENDOR "Runshot")
set(CPACK_PACKAGE_CONTACT "Runshot developers <dev@runshot.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A 3D runner-shooter: steer, shoot, climb, finish high")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see, since nothing links it: SDL and libepoxy open libGL (a window on
# X11) or libEGL (Wayland, the offscreen driver) at run time, and EGL's Mesa opens the drivers, which
# nothing else brings. Added to the linked libraries' packages found above.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_FILE_NAME runshot-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
include(CPack)
