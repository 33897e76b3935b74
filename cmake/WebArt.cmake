# The browser build's art in two parts (tools/web/split_art.py), so that the menu plays after
# a small download:
#   - what the first screens need (the manifest, the settings, the click, the window icon, the
#     atlas's start pages, the fonts cut down to the game's own texts), packed into
#     lumidoll.data and loaded before the game starts;
#   - the rest (the other atlas pages, the full fonts) as plain files in art-late/, which the
#     site takes under their content's names beside the game's (tools/web/site.js) and the page
#     fetches in the background once the menu plays (engine/backend/web/late_art.js);
#   - the figure's denser pages in art-late/on-request/, fetched only when a frame first draws
#     one, and kept by the service worker once fetched.
# lumi_web_art(TARGET) adds the first part to the target's link and sets LUMI_WEB_LATE_ART (the
# folder of the rest) and LUMI_WEB_LATE_STAMP (made when both are written) in the caller's
# scope; LUMI_WEB_ASSETS names the native build's art folder.
function(lumi_web_art target)
  find_program(LUMI_PYTHON3 python3 REQUIRED)
  set(script ${PROJECT_SOURCE_DIR}/tools/web/split_art.py)
  set(first ${CMAKE_BINARY_DIR}/art-first)
  set(late ${CMAKE_BINARY_DIR}/art-late)
  set(stamp ${CMAKE_BINARY_DIR}/art-first.stamp)
  set(js ${PROJECT_SOURCE_DIR}/engine/backend/web/late_art.js)
  # The font subsets hold every character of the game's own texts, read from its sources.
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
       ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h
       ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/po/*.po)
  file(GLOB_RECURSE art CONFIGURE_DEPENDS ${LUMI_WEB_ASSETS}/*)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${LUMI_PYTHON3} ${script} ${LUMI_WEB_ASSETS} ${PROJECT_SOURCE_DIR} ${first} ${late}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${script} ${art} ${LUMI_WEB_ASSETS}/manifest.json ${texts}
    COMMENT "Splitting the art into the first screens' part and the rest"
    VERBATIM)
  add_custom_target(lumi_web_art DEPENDS ${stamp})
  add_dependencies(${target} lumi_web_art)
  target_link_options(${target} PRIVATE "SHELL:--preload-file ${first}@/assets" "SHELL:--pre-js ${js}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamp} ${js})
  set(LUMI_WEB_LATE_ART ${late} PARENT_SCOPE)
  set(LUMI_WEB_LATE_STAMP ${stamp} PARENT_SCOPE)
endfunction()
