# The dice and undo through the real binary: with one --seed two runs give the same looks;
# Ctrl+Z after a random look gives back the look before it; a held tab's lock is kept.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_with name)
  file(WRITE ${WORK}/${name}.txt "frames 2
click Canvas/GirlList2/randomBtn
click Canvas/GirlList2/randomBtn
dump ${WORK}/${name}-two.json
click Canvas/GirlList2/randomBtn
key ctrl+z
frames 1
dump ${WORK}/${name}-undone.json
hold Canvas/GirlList2/menuList/menu11 0.8
key ctrl+shift+z
frames 1
dump ${WORK}/${name}-three.json
")
  execute_process(COMMAND ${LUMIDOLL} --headless --scene GameScene --seed 11 --data-dir ${WORK}/${name}
                          --script ${WORK}/${name}.txt
                  RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the dice script exited with ${rc}: ${err}")
  endif()
endfunction()
run_with(first)
run_with(second)

# The dressed figure's part of a dump. An object's keys are written in name order, its
# children before its name: the figure's parts lie between the names "Girl1" and "Girl2".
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

foreach(stage two undone three)
  figure_of(${WORK}/first-${stage}.json a)
  figure_of(${WORK}/second-${stage}.json b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the same seed gave two different looks at '${stage}'")
  endif()
endforeach()
figure_of(${WORK}/first-two.json two)
figure_of(${WORK}/first-undone.json undone)
figure_of(${WORK}/first-three.json three)
if(NOT two STREQUAL undone)
  message(FATAL_ERROR "Ctrl+Z after the third random look did not give back the second")
endif()
if(two STREQUAL three)
  message(FATAL_ERROR "Ctrl+Shift+Z did not bring the third random look back")
endif()
# The held dress tab's lock is kept in the preferences.
file(READ ${WORK}/first/prefs.json prefs)
string(FIND "${prefs}" "\"RandomLocks\":\"dressint\"" locked)
if(locked EQUAL -1)
  message(FATAL_ERROR "the held dress tab's lock is not in the preferences: ${prefs}")
endif()
