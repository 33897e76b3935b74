# Drives the engine sample scene through the real binary with click, drag and type, then
# checks what the dump and the screenshot show, and that bad targets stop the script.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(run ${LUMIDOLL} --headless --scene EngineSample --data-dir ${WORK}/data)

file(WRITE ${WORK}/ok.txt "frames 2
click //SampleButton
click //SampleButton
click //L
drag //Mint 800 1400
click //NameField
type 안녕
key enter
frames 2
screenshot ${WORK}/shot.png
dump ${WORK}/dump.json
")
execute_process(COMMAND ${run} --script ${WORK}/ok.txt RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the sample script exited with ${rc}: ${err}")
endif()
if(NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "no screenshot")
endif()
file(READ ${WORK}/dump.json dump)
foreach(want "누른 횟수: <color=#EC7096><b>2</b></color>" "\"text\": \"크기: L\"" "\"text\": \"안녕\""
             "\"text\": \"Mint 도착!\"")
  string(FIND "${dump}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the dump does not show ${want}")
  endif()
endforeach()

# Each of these stops the script with exit code 2.
foreach(bad "click Canvas/Controls/Badge" "click //Stickers" "type nothing-is-open" "drag //Mint 10")
  file(WRITE ${WORK}/bad.txt "frames 1\n${bad}\n")
  execute_process(COMMAND ${run} --script ${WORK}/bad.txt RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "'${bad}' exited with ${rc}, not 2")
  endif()
endforeach()
