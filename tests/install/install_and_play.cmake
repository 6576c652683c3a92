# cmake --install into a fresh prefix, then the installed copy plays a level
# on its own. The build's executable, with the build tree switched off the
# same way, must find nothing: so the pass cannot come from the build tree.
#   cmake -DBUILD=... -DWORK=... -DBUILD_EXE=... -DICON_SIZES=16;24;... -P install_and_play.cmake
include(${CMAKE_CURRENT_LIST_DIR}/play_installed.cmake)
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}" --strip
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(wanted bin/pipdash share/pipdash/scenes.json share/pipdash/settings.json share/pipdash/icons/pipdash_128.png
    share/applications/com.pipdash.game.desktop share/metainfo/com.pipdash.game.metainfo.xml)
foreach(size IN LISTS ICON_SIZES)
  list(APPEND wanted share/icons/hicolor/${size}x${size}/apps/pipdash.png)
endforeach()
foreach(f IN LISTS wanted)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "${f} is not installed")
  endif()
endforeach()
file(GLOB_RECURSE wavs "${prefix}/*.wav")
if(wavs)
  message(FATAL_ERROR "uncompressed sounds installed: ${wavs}")
endif()
check_manifest_files("${prefix}/share/pipdash")

file(MAKE_DIRECTORY "${WORK}/elsewhere")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env PIPDASH_NO_BUILD_TREE=1 SDL_AUDIODRIVER=dummy "${BUILD_EXE}" --headless --frames 1
  WORKING_DIRECTORY "${WORK}/elsewhere" RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0 OR NOT err MATCHES "no game data found")
  message(FATAL_ERROR "the build's executable still found data with the build tree switched off (${rc}): ${err}")
endif()

play_installed("${prefix}/bin/pipdash" "${WORK}/run")
