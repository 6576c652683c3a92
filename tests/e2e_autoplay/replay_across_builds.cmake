# What the README promises across builds (this one, g++, and the sanitizer
# build, clang with ASan + UBSan): a headless run of the bot with chaos input,
# and a windowed one at a fixed frame time, end in the same state hash in both
# builds, and each one's recording replays to that hash in both builds.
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

set(ENV{ASAN_OPTIONS} "detect_leaks=0") # Mesa's and D-Bus's leaks in windowed runs
set(headless_args --headless --autoplay --chaos 3 --levels ${LEVELS} --seed 11)
set(windowed_args --autoplay --size 108x192 --frames 900 --seed 11)
foreach(run headless windowed)
  hash_of(${run} "${PIPDASH}" ${${run}_args} --record "${WORK}/${run}.log" --print-hash --data-dir "${WORK}/${run}")
  hash_of(live "${SANITIZER_PIPDASH}" ${${run}_args} --print-hash --data-dir "${WORK}/${run}-sanitizer")
  if(NOT live STREQUAL "${${run}}")
    message(FATAL_ERROR "the ${run} run gave '${${run}}' here and '${live}' in ${SANITIZER_PIPDASH}")
  endif()
endforeach()
foreach(run headless windowed)
  foreach(build PIPDASH SANITIZER_PIPDASH)
    hash_of(replayed "${${build}}" --headless --replay "${WORK}/${run}.log" --print-hash --data-dir "${WORK}/r-${run}-${build}")
    if(NOT replayed STREQUAL "${${run}}")
      message(FATAL_ERROR "the ${run} recording gave '${${run}}'; its replay in ${${build}} gave '${replayed}'")
    endif()
  endforeach()
  message(STATUS "${run}: ${${run}} live in both builds, and replayed alike in both")
endforeach()
