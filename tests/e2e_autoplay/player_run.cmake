# Plays levels FROM .. FROM+LEVELS-1 once each with the bot as one kind of
# player, the screen checked on every frame, and checks the report: every
# level played and won or lost for a reason it names, no screen check
# breached, each check made, and at least MIN_WON levels won.
#   cmake -DPIPDASH=... -DWORK=... -DPLAYER=quick -DFROM=1 -DLEVELS=12 -DSEED=1
#         -DMIN_WON=11 [-DWINDOW=270x480] -P player_run.cmake
# With WINDOW the run is drawn in a window of that size (under Xvfb in CI),
# stepping a fixed frame time as fast as it draws.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(where --headless)
if(WINDOW)
  set(where --size ${WINDOW} --frame-time 0.033333)
endif()
execute_process(
  COMMAND "${PIPDASH}" ${where} --player ${PLAYER} --check-screen --from-level ${FROM} --levels ${LEVELS}
          --seed ${SEED} --report "${WORK}/r.json" --data-dir "${WORK}/data"
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 900)
if(NOT EXISTS "${WORK}/r.json")
  message(FATAL_ERROR "pipdash exited with ${rc} and no report: ${err}")
endif()
file(READ "${WORK}/r.json" report)
string(JSON breach GET "${report}" screen_breach)
if(NOT breach STREQUAL "")
  message(FATAL_ERROR "a screen check failed (the frame is in ${WORK}/r.json.breach.png when windowed): ${breach}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pipdash exited with ${rc}: ${err}")
endif()
foreach(key levels won player)
  string(JSON ${key} GET "${report}" ${key})
endforeach()
string(JSON outcomes GET "${report}" outcomes)
message(STATUS "${player}, levels ${FROM}..: ${outcomes}")
if(NOT player STREQUAL PLAYER OR NOT levels EQUAL LEVELS)
  message(FATAL_ERROR "the ${player} player finished ${levels} of ${LEVELS} levels")
endif()
math(EXPR last "${LEVELS} - 1")
foreach(i RANGE ${last})
  string(JSON outcome GET "${report}" outcomes ${i} outcome)
  string(JSON level GET "${report}" outcomes ${i} level)
  math(EXPR expected "${FROM} + ${i}")
  if(NOT level EQUAL expected)
    message(FATAL_ERROR "load ${i} played level ${level}, not ${expected}")
  endif()
  if(NOT outcome MATCHES "^(won|hazard|fell|gauge|finale|runner out of view)$")
    message(FATAL_ERROR "level ${level} ended for no reason the run can name: ${outcome}")
  endif()
endforeach()
foreach(check framing texts phases)
  string(JSON n GET "${report}" screen_checks ${check})
  if(n LESS_EQUAL 0)
    message(FATAL_ERROR "the ${check} check was never made")
  endif()
endforeach()
if(won LESS MIN_WON)
  message(FATAL_ERROR "the ${player} player won ${won} of ${LEVELS} levels, fewer than ${MIN_WON}: ${outcomes}")
endif()
