add_library(pipdash_app STATIC options.cpp run.cpp)
target_link_libraries(pipdash_app PUBLIC eng_core)
add_executable(pipdash main.cpp)
target_link_libraries(pipdash PRIVATE pipdash_app)
