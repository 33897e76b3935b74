# Installs the build into WORK/prefix, checks that every piece is where desktops and the
# game look for it, and runs the installed binary headless to the dressing room.
file(REMOVE_RECURSE ${WORK})
set(P ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${P}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()
set(expected
    bin/lumidoll
    share/lumidoll/manifest.json share/lumidoll/atlas0.lz4page share/lumidoll/click.wav
    share/lumidoll/window_icon.png share/lumidoll/settings/remote_settings.json
    share/lumidoll/font.ttf share/lumidoll/font_bold.ttf share/lumidoll/font_round.ttf
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/48x48/apps/${APP_ID}.png share/icons/hicolor/256x256/apps/${APP_ID}.png
    share/man/man6/lumidoll.6.gz share/doc/lumidoll/copyright)
foreach(f IN LISTS expected)
  # EXISTS follows links, so a font link that points nowhere fails here too.
  if(NOT EXISTS ${P}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
# Every atlas page the manifest names came along, in the form the desktop game reads: the
# manifest names no page the install does not have (the PNG pages are the browser's).
file(READ ${P}/share/lumidoll/manifest.json manifest)
foreach(list pages lz4Pages)
  string(JSON pages GET ${manifest} ${list})
  string(JSON count LENGTH ${pages})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON page GET ${pages} ${i})
    if(NOT EXISTS ${P}/share/lumidoll/${page})
      message(FATAL_ERROR "the installed manifest's ${list} name ${page}, which the install lacks")
    endif()
  endforeach()
endforeach()
file(READ ${P}/share/applications/${APP_ID}.desktop desktop)
foreach(line "Exec=lumidoll" "Icon=${APP_ID}" "Name[ko]=루미돌" "Categories=Game;Simulation;")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

# The installed binary, without the override: the art beside it comes first.
file(WRITE ${WORK}/room.txt "wait 0.2\nclick Canvas/PlayBtn\nwait 2\ndump ${WORK}/room.json\nquit\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LUMIDOLL_ASSETS
                        ${P}/bin/lumidoll --headless --data-dir ${WORK}/data --log ${WORK}/log.txt
                        --script ${WORK}/room.txt
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
file(READ ${WORK}/log.txt log)
# A build without a messaging address says so in one error line and plays on; any other error
# line is a fault of the installed copy.
string(REGEX REPLACE "(^|\n)error: \\[FIREBASE\\] Could not resolve all dependencies: NotConfigured" "" others "${log}")
if(NOT rc EQUAL 0 OR others MATCHES "(^|\n)error")
  message(FATAL_ERROR "the installed game exited with ${rc}; its log:\n${log}")
endif()
file(READ ${WORK}/room.json dump)
string(JSON scene GET ${dump} scene)
if(NOT scene STREQUAL "GameScene")
  message(FATAL_ERROR "the installed game ended in ${scene}, not the dressing room")
endif()
