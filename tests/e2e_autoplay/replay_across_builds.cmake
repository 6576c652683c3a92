# Records two live runs of the bot in this build (one headless, one in a
# window at a fixed frame time) and replays each here and in the sanitizer
# build (clang, ASan + UBSan): every replay must end in the recording's own
# state hash. Live runs are only repeatable within one build (see README).
#   cmake -DPIPDASH=... -DSANITIZER_PIPDASH=... -DWORK=... -DLEVELS=N -P replay_across_builds.cmake
if(NOT EXISTS "${SANITIZER_PIPDASH}")
  # Reported as skipped by CTest (SKIP_REGULAR_EXPRESSION), not as passed.
  message(STATUS "no sanitizer build at ${SANITIZER_PIPDASH}: ./test builds it first")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(hash_of out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE err TIMEOUT 600)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "'${ARGN}' exited with ${rc}: ${err}")
  endif()
  string(REGEX MATCH "state hash [0-9a-f]+" h "${stdout}")
  if(h STREQUAL "")
    message(FATAL_ERROR "'${ARGN}' printed no state hash")
  endif()
  set(${out} "${h}" PARENT_SCOPE)
endfunction()

hash_of(headless "${PIPDASH}" --headless --autoplay --levels ${LEVELS} --seed 11
        --record "${WORK}/headless.log" --print-hash --data-dir "${WORK}/d1")
hash_of(windowed "${PIPDASH}" --autoplay --size 108x192 --frames 900 --seed 11
        --record "${WORK}/windowed.log" --print-hash --data-dir "${WORK}/d2")
foreach(run headless windowed)
  foreach(build PIPDASH SANITIZER_PIPDASH)
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
    hash_of(replayed "${${build}}" --headless --replay "${WORK}/${run}.log" --print-hash --data-dir "${WORK}/r-${run}-${build}")
    if(NOT replayed STREQUAL "${${run}}")
      message(FATAL_ERROR "the ${run} recording gave '${${run}}'; its replay in ${${build}} gave '${replayed}'")
    endif()
  endforeach()
  message(STATUS "${run}: ${${run}} recorded, and replayed alike in both builds")
endforeach()
