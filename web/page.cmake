# The page: pipdash.js, pipdash.wasm and pipdash.data (the assets, the made
# sounds and promo frames, the font) beside index.html, in PIPDASH_WEB_OUT.
if(NOT IS_DIRECTORY "${PIPDASH_GENERATED_DIR}")
  message(FATAL_ERROR "PIPDASH_GENERATED_DIR (${PIPDASH_GENERATED_DIR}) is not a folder: scripts/web.sh makes it")
endif()
set(web_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/web_library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(pipdash PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PIPDASH_WEB_OUT} SUFFIX ".js")
target_link_options(pipdash PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  # SDL 2.26's audio and main loop call these runtime helpers by name (from a
  # file: their names start with a $ that no shell or ninja line keeps whole).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/web_library_funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"ccall\",\"UTF8ToString\",\"addRunDependency\",\"removeRunDependency\"]"
  -lidbfs.js
  # The installed layout (data_paths.h): the page's executable folder is /,
  # so its data is /share/pipdash, assets and made sounds and clips together.
  "SHELL:--preload-file ${PIPDASH_ASSETS_DIR}@/share/pipdash"
  "SHELL:--preload-file ${PIPDASH_GENERATED_DIR}@/share/pipdash"
  "SHELL:--preload-file ${web_font}@${web_font}")
# A changed asset must repack the data file.
file(GLOB_RECURSE web_packed CONFIGURE_DEPENDS ${PIPDASH_ASSETS_DIR}/* ${PIPDASH_GENERATED_DIR}/*)
set_property(TARGET pipdash APPEND PROPERTY LINK_DEPENDS ${web_packed})
# scripts/web.sh lists the folder beside it: a removed file changes the list.
set_property(TARGET pipdash APPEND PROPERTY LINK_DEPENDS ${PIPDASH_GENERATED_DIR}.list)
configure_file(${PIPDASH_ROOT}/web/index.html ${PIPDASH_WEB_OUT}/index.html COPYONLY)
