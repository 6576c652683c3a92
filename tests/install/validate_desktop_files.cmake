# The desktop entry and the AppStream description pass Debian's validators,
# and point at each other, at the icon and at the guide's first picture.
#   cmake -DDESKTOP=... -DMETAINFO=... -DSOURCE=... -P validate_desktop_files.cmake
find_program(desktop_validate desktop-file-validate REQUIRED)
find_program(appstreamcli appstreamcli REQUIRED)
execute_process(COMMAND ${desktop_validate} "${DESKTOP}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${DESKTOP}: ${out}${err}")
endif()
# --no-net: the screenshot's address is checked for form, not fetched.
execute_process(COMMAND ${appstreamcli} validate --no-net --pedantic "${METAINFO}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
message(STATUS "appstreamcli: ${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate ${METAINFO}: ${out}${err}")
endif()

file(READ "${DESKTOP}" entry)
file(READ "${METAINFO}" info)
get_filename_component(desktop_id "${DESKTOP}" NAME)
if(NOT info MATCHES "<launchable type=\"desktop-id\">${desktop_id}</launchable>")
  message(FATAL_ERROR "the metainfo does not launch ${desktop_id}")
endif()
if(NOT entry MATCHES "\nIcon=pipdash\n" OR NOT entry MATCHES "\nExec=pipdash\n")
  message(FATAL_ERROR "the desktop entry must start pipdash with the pipdash icon: ${entry}")
endif()
if(NOT info MATCHES "<image type=\"source\" width=\"540\" height=\"960\">https://[^<]*/(docs/guide/01_start.png)</image>")
  message(FATAL_ERROR "the metainfo's screenshot is not the guide's first picture")
endif()
if(NOT EXISTS "${SOURCE}/${CMAKE_MATCH_1}")
  message(FATAL_ERROR "the screenshot ${CMAKE_MATCH_1} is not in the source tree")
endif()
