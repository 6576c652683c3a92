# The web build's stand-ins for the Debian packages the desktop build finds:
# SDL2, SDL2_mixer, SDL2_ttf (with freetype) and Bullet built for wasm32 by
# scripts/web_libs.sh, the header-only libraries from the machine's own
# /usr/include, and the small headers Emscripten's libc++ lacks (web/compat).
set(PIPDASH_WEB_LIBS "" CACHE PATH "Install prefix of the wasm32 libraries (scripts/web_libs.sh prints it)")
if(NOT EXISTS "${PIPDASH_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "PIPDASH_WEB_LIBS (${PIPDASH_WEB_LIBS}) holds no wasm32 libraries: build them with scripts/web_libs.sh")
endif()
set(PIPDASH_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the page is written to")
set(PIPDASH_GENERATED_DIR "" CACHE PATH "Sounds and promo frames made by the native build's generators")

# Only the header-only libraries: all of /usr/include would bring glibc's headers in.
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir glm nlohmann stb tweeny fmt fast_float)
  if(EXISTS /usr/include/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
# Before libc++'s own headers: the compat headers include_next them.
include_directories(BEFORE ${PIPDASH_ROOT}/web/compat)
include_directories(SYSTEM ${web_headers})
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(lib ${PIPDASH_WEB_LIBS}/lib)
function(pipdash_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files ${ARGN})
  list(TRANSFORM files PREPEND ${lib}/)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${PIPDASH_WEB_LIBS}/include;${PIPDASH_WEB_LIBS}/include/SDL2")
endfunction()
pipdash_web_library(SDL2::SDL2 libSDL2.a)
pipdash_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
pipdash_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a libfreetype.a)
pipdash_web_library(PkgConfig::BULLET libBulletDynamics.a libBulletCollision.a libLinearMath.a)
set_property(TARGET PkgConfig::BULLET APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${PIPDASH_WEB_LIBS}/include/bullet)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(pipdash_web_stb STATIC ${PIPDASH_ROOT}/web/stb_impl.c)
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES pipdash_web_stb)

# The executable links the game's behaviours whole (their registrations run
# from static initialisers); CMake knows that feature for GNU ld only, and
# wasm-ld takes the same flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
