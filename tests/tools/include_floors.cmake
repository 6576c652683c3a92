# Fails when an include line points up the stack: the engine including the
# game or the app, the game including the app, or a game folder including a
# folder above it. FLOORS lists the game's floors from the bottom up, apart
# by spaces, the folders of a floor joined by commas in their link order; a
# folder may include itself, the folders before it on its floor and every
# floor below.
#   cmake -DROOT=<tree> "-DFLOORS=flow level,character,runner ui" -P include_floors.cmake
if(NOT ROOT OR NOT FLOORS)
  message(FATAL_ERROR "usage: cmake -DROOT=<tree> -DFLOORS=<floors> -P include_floors.cmake")
endif()

# Rank of each game folder: its place in the whole order, and its floor.
set(rank 0)
set(floor 0)
string(REPLACE " " ";" floors "${FLOORS}")
foreach(entry IN LISTS floors)
  string(REPLACE "," ";" folders "${entry}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
    set(floor_${folder} ${floor})
    math(EXPR rank "${rank} + 1")
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()

set(problems "")
file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp" "${ROOT}/game/*.h"
     "${ROOT}/game/*.cpp")
foreach(source IN LISTS sources)
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  string(REGEX MATCH "^[^/]+" layer "${source}")
  string(REGEX MATCH "^game/([^/]+)/" _ "${source}")
  set(from "${CMAKE_MATCH_1}")
  if(layer STREQUAL "game" AND NOT DEFINED rank_${from})
    list(APPEND problems "${source}: game/${from} has no floor")
    continue()
  endif()
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    if(layer STREQUAL "engine" AND target MATCHES "^(game|app)/")
      list(APPEND problems "${source} includes ${target}: the engine knows nothing of the game")
    elseif(layer STREQUAL "game" AND target MATCHES "^app/")
      list(APPEND problems "${source} includes ${target}: the game is below the app")
    elseif(layer STREQUAL "game" AND target MATCHES "^game/([^/]+)/")
      set(to "${CMAKE_MATCH_1}")
      if(NOT DEFINED rank_${to})
        list(APPEND problems "${source} includes ${target}: game/${to} has no floor")
      elseif(floor_${to} GREATER floor_${from})
        list(APPEND problems "${source} includes ${target}: ${from} is on a floor below ${to}")
      elseif(rank_${to} GREATER rank_${from})
        list(APPEND problems "${source} includes ${target}: ${to} comes after ${from} on their floor")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  string(REPLACE ";" "\n  " listed "${problems}")
  message(FATAL_ERROR "the include floors are broken in ${count} places:\n  ${listed}")
endif()
list(LENGTH sources count)
message(STATUS "include floors hold over ${count} files")
