# Brimvel as an installed desktop application: the executable, its desktop
# entry, icons in the hicolor theme, AppStream data, a man page and the
# package's documents; `cpack` in the build folder makes a Debian package.
# Included by packaging/CMakeLists.txt.
include(GNUInstallDirs)
find_program(BRIMVEL_RSVG rsvg-convert REQUIRED)
find_program(BRIMVEL_GZIP gzip REQUIRED)
# The system's Python with python3-markdown (a Python of the user's own may come first in PATH).
find_program(BRIMVEL_PYTHON python3 HINTS /usr/bin REQUIRED)
execute_process(COMMAND ${BRIMVEL_PYTHON} -c "import markdown" RESULT_VARIABLE geen_markdown OUTPUT_QUIET ERROR_QUIET)
if(geen_markdown)
  message(FATAL_ERROR "${BRIMVEL_PYTHON} has no markdown module: install python3-markdown")
endif()

set(BRIMVEL_RELEASE_DATE "2026-12-17" CACHE STRING "Date of this version, YYYY-MM-DD")
set(BRIMVEL_MAINTAINER "Brimvel <hallo@brimvel.invalid>" CACHE STRING "Who answers for the package")
string(REPLACE "-" ";" datum "${BRIMVEL_RELEASE_DATE}")
list(GET datum 0 jaar)
list(GET datum 1 maand)
list(GET datum 2 dag)
set(maanden Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR m "${maand} - 1")
list(GET maanden ${m} maandNaam)
set(BRIMVEL_RELEASE_DATE_RFC "${dag} ${maandNaam} ${jaar} 00:00:00 +0000")

set(uit ${CMAKE_CURRENT_BINARY_DIR})
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/brimvel)

# The executables' own rules stand beside them in src/.
# The desktop entry and the AppStream data take their words, in every language, and the entry
# its actions from the program's own tables, so the desktop's menu says what the toolbar says.
configure_file(metainfo.xml.in ${uit}/metainfo.sjabloon.xml @ONLY)
add_custom_command(OUTPUT ${uit}/brimvel.desktop ${uit}/${BRIMVEL_ID}.metainfo.xml
  COMMAND brimvel-bureaublad ${uit}/metainfo.sjabloon.xml ${uit}/brimvel.desktop
          ${uit}/${BRIMVEL_ID}.metainfo.xml
  DEPENDS brimvel-bureaublad ${uit}/metainfo.sjabloon.xml
  COMMENT "Writing the desktop entry and the AppStream data"
  VERBATIM)
set(gemaakt ${uit}/brimvel.desktop ${uit}/${BRIMVEL_ID}.metainfo.xml)
install(FILES ${uit}/brimvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${uit}/${BRIMVEL_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the drawing itself, and sharp renderings at the sizes panels and
# menus ask for most.
install(FILES brimvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(maat 48 64 128 256)
  set(png ${uit}/icons/${maat}/brimvel.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${uit}/icons/${maat}
    COMMAND ${BRIMVEL_RSVG} -w ${maat} -h ${maat} -o ${png} ${CMAKE_CURRENT_SOURCE_DIR}/brimvel.svg
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/brimvel.svg VERBATIM)
  list(APPEND gemaakt ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${maat}x${maat}/apps)
endforeach()

# Compressed without a timestamp, so the same sources give the same package.
configure_file(brimvel.1 ${uit}/brimvel.1 @ONLY)
configure_file(brimvel-web.1 ${uit}/brimvel-web.1 @ONLY)
configure_file(changelog.in ${uit}/changelog @ONLY)
foreach(bestand brimvel.1 brimvel-web.1 changelog)
  add_custom_command(OUTPUT ${uit}/${bestand}.gz
    COMMAND ${BRIMVEL_GZIP} -9nf -k ${uit}/${bestand}
    DEPENDS ${uit}/${bestand} VERBATIM)
  list(APPEND gemaakt ${uit}/${bestand}.gz)
endforeach()
install(FILES ${uit}/brimvel.1.gz ${uit}/brimvel-web.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README is the teacher's help; the screen-grab alert opens its web page in the browser at
# the section on clipping. Its pictures go beside it.
add_custom_command(OUTPUT ${uit}/README.html
  COMMAND ${BRIMVEL_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/leesmij.py ${PROJECT_SOURCE_DIR}/README.md ${uit}/README.html
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_SOURCE_DIR}/leesmij.py VERBATIM)
list(APPEND gemaakt ${uit}/README.html)
install(FILES ${uit}/changelog.gz copyright ${PROJECT_SOURCE_DIR}/README.md ${uit}/README.html DESTINATION ${docdir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${docdir}/docs FILES_MATCHING PATTERN "*.png")

add_custom_target(brimvel_pakketbestanden ALL DEPENDS ${gemaakt})

# The Debian package. Its dependencies are what dpkg-shlibdeps finds the
# executable linked against (the web engine's own list brings its helper process).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimvel)
set(CPACK_PACKAGE_VENDOR Brimvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${BRIMVEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw over any application and send screen clips to a class")
set(CPACK_PACKAGE_DESCRIPTION
  "Brimvel is a small utility for teachers who present from a computer in a\n"
  "classroom. It lays a transparent layer over every screen and shows a\n"
  "floating toolbar to point, draw with a pen (tablet pressure included),\n"
  "highlight and erase on top of any application, with undo, redo, four ink\n"
  "colours and global hotkeys. Clips of the screen go to a class on the\n"
  "maker's learning website.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The updater opens libarchive and OpenSSL's crypto by name when it needs them
# (src/update/bibliotheek.h), so dpkg-shlibdeps does not see them: the packages that hold
# them are named here.
set(opgezocht)
foreach(bibliotheek ${BRIMVEL_LIBARCHIVE} ${BRIMVEL_LIBCRYPTO})
  execute_process(COMMAND dpkg-query -S "*/${bibliotheek}" OUTPUT_VARIABLE gevonden
                  RESULT_VARIABLE niet ERROR_QUIET)
  if(NOT niet AND gevonden MATCHES "^([^:,]+)")
    list(APPEND opgezocht ${CMAKE_MATCH_1})
  else()
    message(WARNING "No Debian package holds ${bibliotheek}; the package will not depend on it")
  endif()
endforeach()
list(REMOVE_DUPLICATES opgezocht)
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${opgezocht}")
# The board button hands the page to the default browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
