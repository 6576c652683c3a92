# Shared by the install and package tests: plays one level with the bot from
# an installed executable, from a working folder of its own and with the
# build-tree fallback switched off, so only the installed data can be read.
#   play_installed(EXE WORK)
function(play_installed exe work)
  file(MAKE_DIRECTORY "${work}/elsewhere")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PIPDASH_NO_BUILD_TREE=1 SDL_AUDIODRIVER=dummy
            "${exe}" --headless --autoplay --levels 1 --seed 3
            --data-dir "${work}/data" --report "${work}/report.json"
    WORKING_DIRECTORY "${work}/elsewhere"
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the installed ${exe} exited with ${rc}: ${err}")
  endif()
  file(READ "${work}/report.json" report)
  string(JSON levels GET "${report}" levels)
  string(JSON won GET "${report}" won)
  if(NOT levels EQUAL 1 OR NOT won EQUAL 1)
    message(FATAL_ERROR "the installed game played ${levels} levels and won ${won}: ${report}")
  endif()
  if(NOT EXISTS "${work}/data/prefs.json")
    message(FATAL_ERROR "the installed game saved nothing in ${work}/data")
  endif()
endfunction()

# Every file the manifest names for the game's sounds, clips and feedback is
# in the installed data folder (a headless run plays no sound, so a missing
# clip would not stop it).
#   check_manifest_files(DATA_DIR)
function(check_manifest_files data)
  file(STRINGS "${data}/manifest.json" lines)
  set(text "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*//")
      string(APPEND text "${line}\n")
    endif()
  endforeach()
  string(JSON count LENGTH "${text}" assets)
  math(EXPR last "${count} - 1")
  set(checked 0)
  foreach(i RANGE ${last})
    string(JSON name MEMBER "${text}" assets ${i})
    string(JSON file ERROR_VARIABLE none GET "${text}" assets ${name} file)
    if(NOT none)
      if(NOT EXISTS "${data}/${file}")
        message(FATAL_ERROR "asset ${name}: ${file} is not installed in ${data}")
      endif()
      math(EXPR checked "${checked} + 1")
    endif()
  endforeach()
  if(checked EQUAL 0)
    message(FATAL_ERROR "the manifest in ${data} names no files")
  endif()
endfunction()
