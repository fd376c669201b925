# Where `cmake --install` puts the game, and the Debian package CPack builds from the same rules
# (scripts/package.sh): the game in bin/, its courses in share/ledgeline/, and what a desktop
# shows of it (menu entry, icons, software-centre listing, manual page).
set(LEDGELINE_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(LEDGELINE_ICONS ${CMAKE_BINARY_DIR}/icons)

add_executable(ledgeline-icon app/DrawIcon.cpp)
target_link_libraries(ledgeline-icon PRIVATE ledgeline_warnings)
set(LEDGELINE_ICON_FILES ${LEDGELINE_ICONS}/scalable/apps/${LEDGELINE_APP_ID}.svg)
foreach(size ${LEDGELINE_ICON_SIZES})
  list(APPEND LEDGELINE_ICON_FILES ${LEDGELINE_ICONS}/${size}x${size}/apps/${LEDGELINE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${LEDGELINE_ICON_FILES}
  COMMAND ledgeline-icon ${LEDGELINE_ICONS} ${LEDGELINE_APP_ID} ${LEDGELINE_ICON_SIZES}
  DEPENDS ledgeline-icon COMMENT "Drawing the icons")

set(LEDGELINE_MAINTAINER "Ledgeline developers <developers@ledgeline.example>")
set(LEDGELINE_MAN_ASSETS ${CMAKE_INSTALL_FULL_DATADIR}/ledgeline)
set(LEDGELINE_DESKTOP_FILES ${CMAKE_BINARY_DIR}/desktop-files)
configure_file(packaging/ledgeline.desktop.in ${LEDGELINE_DESKTOP_FILES}/${LEDGELINE_APP_ID}.desktop @ONLY)
configure_file(packaging/ledgeline.metainfo.xml.in ${LEDGELINE_DESKTOP_FILES}/${LEDGELINE_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/ledgeline.6.in ${LEDGELINE_DESKTOP_FILES}/ledgeline.6 @ONLY)
configure_file(packaging/changelog.in ${LEDGELINE_DESKTOP_FILES}/changelog @ONLY)
# Compressed as Debian keeps manual pages and change logs (-n: no name or time inside, so the
# package's bytes depend on the sources alone); man reads either.
add_custom_command(OUTPUT ${LEDGELINE_DESKTOP_FILES}/ledgeline.6.gz ${LEDGELINE_DESKTOP_FILES}/changelog.gz
  COMMAND gzip -9nkf ledgeline.6 changelog
  WORKING_DIRECTORY ${LEDGELINE_DESKTOP_FILES}
  DEPENDS ${LEDGELINE_DESKTOP_FILES}/ledgeline.6 ${LEDGELINE_DESKTOP_FILES}/changelog
  COMMENT "Compressing the manual page and the change log")
add_custom_target(ledgeline_install_files ALL
  DEPENDS ${LEDGELINE_ICON_FILES} ${LEDGELINE_DESKTOP_FILES}/ledgeline.6.gz ${LEDGELINE_DESKTOP_FILES}/changelog.gz)

# Folders as Debian wants them whatever the umask of whoever installs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
install(TARGETS ledgeline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What the game reads at run time: the authored courses and the measured paces of the generated
# ones. The recipes stay behind: only the designers' tool reads them.
install(DIRECTORY assets/levels DESTINATION ${LEDGELINE_INSTALLED_ASSETS}
  FILES_MATCHING PATTERN "*.json" PATTERN "generated-paces.txt")
install(FILES ${LEDGELINE_DESKTOP_FILES}/${LEDGELINE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LEDGELINE_DESKTOP_FILES}/${LEDGELINE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${LEDGELINE_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${LEDGELINE_DESKTOP_FILES}/ledgeline.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${LEDGELINE_DESKTOP_FILES}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/ledgeline)

set(CPACK_PACKAGE_NAME ledgeline)
set(CPACK_PACKAGE_VENDOR "The Ledgeline developers")
set(CPACK_PACKAGE_CONTACT "${LEDGELINE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "parkour racing game against computer rivals")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The summary above is the first line; this is the rest of the package's description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Your runner sprints along a course of platforms, walls and obstacles by
itself; you only steer left and right. Climbs, wall runs, jumps, hurdles,
slides and vaults happen on their own when the course asks for them, and
computer rivals race with the same moves. Win to move on a level, earn
coins and unlock seventeen characters.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LEDGELINE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ledgeline.example/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the font every text is drawn with, and EGL, which SDL opens at
# run time to make the window's GLES context; the program that opens the privacy page in a browser
# is only recommended.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
