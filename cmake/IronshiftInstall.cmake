# Installing and packaging: `cmake --install BUILD --prefix P` lays the game out the way a
# desktop expects it, and CPack turns the same layout into a .deb.
#
#   P/bin/ironshift                                the game (finds P/share/ironshift itself)
#   P/share/ironshift/                             the content
#   P/share/applications/ironshift.desktop         the menu entry
#   P/share/icons/hicolor/NxN/apps/ironshift.png   the icon, drawn at build time
#   P/share/man/man6/ironshift.6                   the manual page
include(GNUInstallDirs)

# The icon is drawn by code at each size the desktop asks for.
add_executable(draw_icon tools/icon/draw_icon.cpp)
target_compile_options(draw_icon PRIVATE ${IRONSHIFT_WARNINGS})
target_link_libraries(draw_icon PRIVATE ironshift_platform)
set(IRONSHIFT_ICON_SIZES 48 128 256)
set(icon_files)
foreach(size IN LISTS IRONSHIFT_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/ironshift.png)
  add_custom_command(OUTPUT ${png}
    COMMAND draw_icon ${size} ${png}
    DEPENDS draw_icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_files ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(ironshift_icons ALL DEPENDS ${icon_files})

install(TARGETS ironshift RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ironshift)
install(FILES packaging/ironshift.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/ironshift.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# ---- the .deb ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ironshift)
set(CPACK_PACKAGE_VENDOR "Ironshift")
set(CPACK_PACKAGE_CONTACT "Ironshift developers <ironshift@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game with a transforming robot")
set(CPACK_PACKAGE_DESCRIPTION "Steer a robot that turns into a tiger, a car and a flying car through 40 levels of a city with traffic, enemies and breakable buildings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links come from dpkg-shlibdeps when it is there; what it cannot see
# is listed by hand: the font files and the GL driver are opened at run time, not linked.
set(IRONSHIFT_RUNTIME_EXTRA "fonts-dejavu-core, libgl1-mesa-dri")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${IRONSHIFT_RUNTIME_EXTRA}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libsdl2-mixer-2.0-0, libepoxy0, libbullet3.24, libsqlite3-0, libstb0, libstdc++6, libc6, ${IRONSHIFT_RUNTIME_EXTRA}")
endif()
include(CPack)
