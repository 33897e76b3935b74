# Runs the real binary headless with small scripts and checks exit codes.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/ok.txt "frames 120\ndump ${WORK}/dump.json\nquit\n")
execute_process(COMMAND ${LUMIDOLL} --headless --data-dir ${WORK}/data --log ${WORK}/log.txt --script ${WORK}/ok.txt
                RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "frames+quit script exited with ${rc}")
endif()
if(NOT EXISTS ${WORK}/dump.json OR NOT EXISTS ${WORK}/data/prefs.json)
  message(FATAL_ERROR "dump or preferences missing")
endif()
file(WRITE ${WORK}/bad.txt "frames 2\nclick Nowhere/AtAll\n")
execute_process(COMMAND ${LUMIDOLL} --headless --data-dir ${WORK}/data --script ${WORK}/bad.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "an unmatched path exited with ${rc}, not 2")
endif()
execute_process(COMMAND ${LUMIDOLL} --no-such-option RESULT_VARIABLE rc ERROR_QUIET OUTPUT_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "a bad option exited with ${rc}, not 2")
endif()
# Art missing from where the override points: a clear error naming the place, not a crash.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LUMIDOLL_ASSETS=${WORK}/no-art
                        ${LUMIDOLL} --headless --data-dir ${WORK}/data --script ${WORK}/ok.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 60)
if(NOT rc EQUAL 1 OR NOT err MATCHES "art was not found: no manifest.json in [^\n]*/no-art")
  message(FATAL_ERROR "missing art exited with ${rc} and said: ${err}")
endif()
