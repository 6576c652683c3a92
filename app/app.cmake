add_library(pipdash_app STATIC options.cpp run.cpp focus_pause.cpp engine_link.cpp input_log.cpp state_hash.cpp game_host.cpp platform_setup.cpp data_paths.cpp start_timing.cpp shader_warm_up.cpp
  autoplay/autoplay_session.cpp autoplay/bot.cpp autoplay/contact_observer.cpp autoplay/finite_check.cpp
  autoplay/level_watch.cpp autoplay/player_kind.cpp autoplay/run_report.cpp autoplay/screen_checks.cpp
  autoplay/screen_taps.cpp autoplay/sight.cpp autoplay/sight_planner.cpp autoplay/tile_reader.cpp)
target_link_libraries(pipdash_app PUBLIC eng_core eng_path eng_data eng_platform eng_audio eng_render eng_ui eng_physics eng_camera eng_anim eng_scene eng_window eng_sdl_input)
# The screen checks and the level watch read the game's state (the bot does
# not): pip_game comes with the executable, linked whole there (a plain link
# here would clash with that).
target_link_libraries(pipdash_app PUBLIC nlohmann_json::nlohmann_json)
target_compile_definitions(pipdash_app PRIVATE
  PIPDASH_ASSETS_DIR="${PIPDASH_ASSETS_DIR}"
  PIPDASH_GENERATED_DIR="${PIPDASH_GENERATED_DIR}")
if(EMSCRIPTEN)
  target_sources(pipdash_app PRIVATE page_exports.cpp)
endif()
add_executable(pipdash main.cpp)
target_link_libraries(pipdash PRIVATE pipdash_app "$<LINK_LIBRARY:WHOLE_ARCHIVE,pip_game>")
if(EMSCRIPTEN)
  include(${PIPDASH_ROOT}/web/page.cmake)
endif()
if(TARGET generated_assets)
  add_dependencies(pipdash generated_assets)
endif()
