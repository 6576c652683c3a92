# Records a bot's run of LEVELS levels, replays the recording, and checks
# that both end in the same state hash.
#   cmake -DPIPDASH=... -DWORK=... -DLEVELS=3 -P replay_hash.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${PIPDASH}" --headless --autoplay --levels ${LEVELS} --seed 11
          --record "${WORK}/run.log" --print-hash --data-dir "${WORK}/data"
  RESULT_VARIABLE rc OUTPUT_VARIABLE recorded ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the recording run exited with ${rc}: ${err}")
endif()
execute_process(
  COMMAND "${PIPDASH}" --replay "${WORK}/run.log" --print-hash --data-dir "${WORK}/replay"
  RESULT_VARIABLE rc OUTPUT_VARIABLE replayed ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay exited with ${rc}: ${err}")
endif()
string(REGEX MATCH "state hash [0-9a-f]+" a "${recorded}")
string(REGEX MATCH "state hash [0-9a-f]+" b "${replayed}")
if(a STREQUAL "" OR NOT a STREQUAL b)
  message(FATAL_ERROR "recorded '${a}', replayed '${b}'")
endif()
message(STATUS "${a} both times")
