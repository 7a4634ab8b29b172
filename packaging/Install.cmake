# What `cmake --install` puts in place, and the Debian package made from it
# with `cpack -G DEB`: the program, its desktop entry, its AppStream
# metadata, its manual page, and the program icon in the hicolor theme.
# Included from the top-level CMakeLists.txt after the program target exists.
include(GNUInstallDirs)

set(KELVANE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS kelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KELVANE_PACKAGING_DIR}/kelvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# What a software centre shows, with the release's version put in.
set(KELVANE_METAINFO example.kelvane.kelvane.metainfo.xml)
configure_file(${KELVANE_PACKAGING_DIR}/${KELVANE_METAINFO}.in ${CMAKE_BINARY_DIR}/${KELVANE_METAINFO} @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${KELVANE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, made from the program's own --help and --version (which
# need no display) and the keys in kelvane.h2m, compressed as Debian keeps
# manual pages. C.UTF-8 lets help2man pass the Japanese through. help2man
# knows a usage line only by the English "Usage:", so the Japanese one would
# open the DESCRIPTION again after the SYNOPSIS that kelvane.h2m gives: it
# is taken out.
find_program(KELVANE_HELP2MAN help2man REQUIRED)
find_program(KELVANE_SED sed REQUIRED)
set(KELVANE_MAN_PAGE ${CMAKE_BINARY_DIR}/man/kelvane.1)
add_custom_command(
  OUTPUT ${KELVANE_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${KELVANE_HELP2MAN} --locale=C.UTF-8 --no-info --section=1
          --include=${KELVANE_PACKAGING_DIR}/kelvane.h2m --output=${KELVANE_MAN_PAGE} $<TARGET_FILE:kelvane>
  COMMAND ${KELVANE_SED} -i -e [[/^[.]SH DESCRIPTION/{n;/^使い方: kelvane /d;}]] ${KELVANE_MAN_PAGE}
  COMMAND gzip -9nf ${KELVANE_MAN_PAGE}
  DEPENDS kelvane ${KELVANE_PACKAGING_DIR}/kelvane.h2m
  COMMENT "Making the manual page kelvane(1)"
  VERBATIM)
add_custom_target(kelvane_man ALL DEPENDS ${KELVANE_MAN_PAGE}.gz)
install(FILES ${KELVANE_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The theme's sizes are drawn at build time from the hand-drawn pictures,
# each from the one it is a whole multiple of, so the pixels stay square.
add_executable(kelvane_scale_icon ${KELVANE_PACKAGING_DIR}/ScaleIcon.cpp)
target_link_libraries(kelvane_scale_icon PRIVATE Qt6::Gui)

set(kelvane_icon_files)
foreach(kelvane_icon_size IN ITEMS 16 32 48 64 128 256)
  if(kelvane_icon_size EQUAL 16 OR kelvane_icon_size EQUAL 48)
    set(kelvane_icon_picture ${PROJECT_SOURCE_DIR}/resources/icons/kelvane-16.xpm)
  else()
    set(kelvane_icon_picture ${PROJECT_SOURCE_DIR}/resources/icons/kelvane-32.xpm)
  endif()
  set(kelvane_icon_dir ${CMAKE_BINARY_DIR}/hicolor/${kelvane_icon_size}x${kelvane_icon_size}/apps)
  add_custom_command(
    OUTPUT ${kelvane_icon_dir}/kelvane.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${kelvane_icon_dir}
    COMMAND kelvane_scale_icon ${kelvane_icon_picture} ${kelvane_icon_size} ${kelvane_icon_dir}/kelvane.png
    DEPENDS kelvane_scale_icon ${kelvane_icon_picture}
    COMMENT "Drawing the ${kelvane_icon_size}x${kelvane_icon_size} program icon"
    VERBATIM)
  list(APPEND kelvane_icon_files ${kelvane_icon_dir}/kelvane.png)
  install(FILES ${kelvane_icon_dir}/kelvane.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${kelvane_icon_size}x${kelvane_icon_size}/apps)
endforeach()
add_custom_target(kelvane_icons ALL DEPENDS ${kelvane_icon_files})

# The Debian package: kelvane_<version>_<arch>.deb, installing under /usr.
set(KELVANE_MAINTAINER "Kelvane maintainers <maintainers@kelvane.example>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvane)
set(CPACK_PACKAGE_VENDOR Kelvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hex editor with a Japanese interface")
# Debian wants the long description in lines of less than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [[
Kelvane shows a file as rows of hexadecimal bytes next to their
characters. Bytes are changed by typing hexadecimal digits over them,
and the result is saved back to the file. Its menus and messages are
in Japanese.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KELVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary through dpkg-shlibdeps (Qt, xxHash, and
# zlib and libcrypto for the checksums and hashes); they are named here too,
# so that a package built where dpkg-shlibdeps finds nothing still asks for
# them. The fonts are what the window draws with: Japanese glyphs, and the
# panes' fixed pitch.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "zlib1g, libssl3, fonts-ipafont-gothic | fonts-noto-cjk, fonts-liberation")
# Qt's own texts (the file dialogs) in Japanese, like the rest of the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
