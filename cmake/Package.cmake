# Installing the game and building its Debian package.
#
#   cmake --install build --prefix P    P/bin/lumidoll, its art in P/share/lumidoll, the
#                                       desktop entry, icons, AppStream metadata, man page
#   cpack --config build/CPackConfig.cmake -G DEB
#
# The binary finds its art as ../share/lumidoll beside its own folder, so the installed
# tree works under any prefix, and with the binary in games/ as the package has it
# (the package preset sets CMAKE_INSTALL_BINDIR=games, where Debian keeps games).
include(GNUInstallDirs)

set(LUMI_HOMEPAGE_URL "https://example.com/lumidoll" CACHE STRING "The game's home page")
set(LUMI_SCREENSHOT_URL "https://example.com/lumidoll/screenshots/dressing-room.png" CACHE STRING
    "Address of the screenshot named in the AppStream metadata")
set(LUMI_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING
    "SPDX licence of the game, as the AppStream metadata gives it")
set(LUMI_PACKAGE_VENDOR "The Lumidoll developers" CACHE STRING "Who makes the game")
set(LUMI_PACKAGE_MAINTAINER "The Lumidoll developers <developers@lumidoll.example>" CACHE STRING
    "Maintainer field of the Debian package")

set(_pkg ${CMAKE_BINARY_DIR}/packaging)
set(_doc ${CMAKE_INSTALL_DATADIR}/doc/lumidoll)
set(_data ${CMAKE_INSTALL_DATADIR}/lumidoll)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lumidoll.desktop.in ${_pkg}/${LUMI_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lumidoll.metainfo.xml.in
               ${_pkg}/${LUMI_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lumidoll.6 ${_pkg}/lumidoll.6 @ONLY)

# Debian wants the changelog and man page compressed at the highest level, without a
# time stamp, so that the package builds the same bytes each time.
find_program(LUMI_GZIP gzip REQUIRED)
foreach(src IN ITEMS ${PROJECT_SOURCE_DIR}/packaging/changelog ${_pkg}/lumidoll.6)
  get_filename_component(_name ${src} NAME)
  execute_process(COMMAND ${LUMI_GZIP} -9n -c ${src} OUTPUT_FILE ${_pkg}/${_name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)

install(TARGETS lumidoll RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The figure art plugin the game loads for its large pictures, from lib/games/lumidoll beside
# the binary's folder (engine/render/FigureArt.cpp): /usr/lib/games/lumidoll in the package,
# where Debian keeps a game's architecture-dependent files (and where no ldconfig call is
# needed). A private plugin, not a library others link: no soname, not executable. Its cairo
# comes into the package's dependencies through dpkg-shlibdeps, as the binary's libraries do.
if(TARGET lumi_figureart)
  install(TARGETS lumi_figureart LIBRARY DESTINATION lib/games/lumidoll
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
# The art without the fonts, which are linked to the system's copies below. The atlas pages
# go in the form the desktop game reads (raw RGBA in LZ4); their PNGs are the browser's.
install(DIRECTORY ${LUMI_ASSET_DIR}/ DESTINATION ${_data}
        FILES_MATCHING PATTERN "atlas*.lz4page" PATTERN "manifest.json" PATTERN "*.wav"
        PATTERN "window_icon.png" PATTERN "remote_settings.json")
# The manifest installed names the pages installed: its "pages" become the LZ4 pages, so that
# whatever the game says about a page names a file the player has.
install(CODE "
  set(_manifest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_data}/manifest.json\")
  file(READ \"\${_manifest}\" _json)
  string(JSON _lz4 GET \"\${_json}\" lz4Pages)
  string(JSON _json SET \"\${_json}\" pages \"\${_lz4}\")
  file(WRITE \"\${_manifest}\" \"\${_json}\")")
# The same names the art generator copies the fonts to (art/src/main.cpp). Linking keeps
# one copy of each font on the system, kept up to date by its own package.
set(LUMI_INSTALL_FONT_LINKS "NanumGothic.ttf=font.ttf;NanumGothicBold.ttf=font_bold.ttf;NanumSquareRoundB.ttf=font_round.ttf")
# Debian wants links inside /usr to be relative; a link out of another prefix stays absolute.
foreach(pair IN LISTS LUMI_INSTALL_FONT_LINKS)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 _from)
  list(GET pair 1 _to)
  install(CODE "
    set(_font \"${LUMI_ART_FONT_DIR}/${_from}\")
    set(_dir \"\${CMAKE_INSTALL_PREFIX}/${_data}\")
    string(FIND \"\${_font}\" \"\${CMAKE_INSTALL_PREFIX}/\" _at)
    if(_at EQUAL 0)
      file(RELATIVE_PATH _font \"\${_dir}\" \"\${_font}\")
    endif()
    message(STATUS \"Installing: \$ENV{DESTDIR}\${_dir}/${_to} -> \${_font}\")
    file(CREATE_LINK \"\${_font}\" \"\$ENV{DESTDIR}\${_dir}/${_to}\" SYMBOLIC)")
endforeach()
install(FILES ${_pkg}/${LUMI_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/${LUMI_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${LUMI_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${_pkg}/lumidoll.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_pkg}/changelog.gz DESTINATION ${_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumidoll)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${LUMI_PACKAGE_VENDOR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dress-up game with a drawn doll")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumidoll (루미돌) is a single-player dress-up game. Dress the doll layer
by layer, colour her hair and clothes from a palette or a free colour
picker, place stickers and speech balloons, keep up to 40 outfits in the
closet, and save or share the finished look.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMI_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMI_HOMEPAGE_URL}")
# The shared libraries (SDL2 family, libssl, libcurl, the C++ runtime; libcairo2 for the
# figure art plugin) come from dpkg-shlibdeps, which reads them off the binary and the
# plugin; the fonts are data it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
