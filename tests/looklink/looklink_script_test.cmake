# Look links through the real binary: the capture row's link is written to the log as the one
# line holding "#look=CODE"; started with that link, the game offers the look, wears it after
# lookConfirmBtn as it was dressed, and Ctrl+Z gives back the room's own look; a code that
# cannot be read stops the start with exit code 2 and the reason.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(tabs "Canvas/GirlList2/menuBar/menuList")

function(run name script)
  file(WRITE ${WORK}/${name}.txt "${script}")
  execute_process(COMMAND ${LUMIDOLL} --headless --data-dir ${WORK}/${name} --log ${WORK}/${name}.log
                          --script ${WORK}/${name}.txt ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 90)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${name} run exited with ${rc}: ${err}")
  endif()
endfunction()

# The dressed figure's part of a dump (its parts lie between the names "Girl1" and "Girl2").
function(figure_of file out)
  file(READ ${file} dump)
  string(FIND "${dump}" "\"name\": \"Girl1\"" from)
  string(FIND "${dump}" "\"name\": \"Girl2\"" to)
  if(from EQUAL -1 OR to LESS from)
    message(FATAL_ERROR "${file} has no dressed figure")
  endif()
  math(EXPR len "${to} - ${from}")
  string(SUBSTRING "${dump}" ${from} ${len} part)
  set(${out} "${part}" PARENT_SCOPE)
endfunction()

# 1. A dress and a sticker, then the link from the finished look's capture row.
run(dress "frames 2
click ${tabs}/menu11
click Canvas/GirlList2/itemList/panel11/dressList/DressGrid/item3
click ${tabs}/menu19
click Canvas/GirlList2/itemList/panel19/stickerList/StickerGrid/item3
frames 1
dump ${WORK}/dressed.json
click Canvas/doneBtn2
wait 2.5
click Canvas/moreBtn
frames 1
click Canvas/moreBtn/captureChoices/lookLinkBtn
frames 2
quit
" --scene GameScene)
file(STRINGS ${WORK}/dress.log lines REGEX "#look=")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "the run wrote ${count} lines holding #look= (one expected): ${lines}")
endif()
if(NOT lines MATCHES "would copy (https://[^ ]*#look=([A-Za-z0-9_-]+))$")
  message(FATAL_ERROR "no link in the log line: ${lines}")
endif()
set(link ${CMAKE_MATCH_1})
set(code ${CMAKE_MATCH_2})
string(LENGTH "${code}" code_length)
message(STATUS "the look's code: ${code_length} characters")

# 2. Started with that link: the confirmation, the look, and undo.
run(wear "wait 3
dump ${WORK}/offered.json
click //lookConfirmBd/Frame/lookConfirmBtn
frames 2
dump ${WORK}/worn.json
key ctrl+z
frames 1
dump ${WORK}/undone.json
quit
" --look ${link})
file(READ ${WORK}/wear.log log)
if(NOT log MATCHES "a look from a link waits for the player's answer" OR
   NOT log MATCHES "the look from the link is on")
  message(FATAL_ERROR "the look was not offered and taken:\n${log}")
endif()
figure_of(${WORK}/dressed.json dressed)
figure_of(${WORK}/offered.json offered)
figure_of(${WORK}/worn.json worn)
figure_of(${WORK}/undone.json undone)
if(NOT worn STREQUAL dressed)
  message(FATAL_ERROR "the look from the link is not the look that was dressed")
endif()
if(offered STREQUAL worn OR NOT undone STREQUAL offered)
  message(FATAL_ERROR "Ctrl+Z did not give back the room's own look")
endif()
# The code alone is read as the link is.
run(code "wait 3
click //lookConfirmBd/Frame/lookConfirmBtn
frames 2
dump ${WORK}/worn-code.json
quit
" --look ${code})
figure_of(${WORK}/worn-code.json worn_code)
if(NOT worn_code STREQUAL dressed)
  message(FATAL_ERROR "the code alone did not give the same look")
endif()

# 3. Refused codes: exit code 2 and the reason, before any window.
string(SUBSTRING "${code}" 0 20 cut)
foreach(case "not a code|코디 코드에 쓸 수 없는 글자가 있어요"
             "https://example.com/lumidoll/play/|코디 링크가 아니에요"
             "${cut}|코디 코드가 잘못됐어요 (확인 값이 맞지 않아요)")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 text)
  list(GET parts 1 reason)
  execute_process(COMMAND ${LUMIDOLL} --headless --data-dir ${WORK}/refused --look "${text}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  string(FIND "${err}" "--look: ${reason}" said)
  if(NOT rc EQUAL 2 OR said EQUAL -1)
    message(FATAL_ERROR "--look '${text}' exited with ${rc} (2 expected) saying: ${err}")
  endif()
endforeach()
