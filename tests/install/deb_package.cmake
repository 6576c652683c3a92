# The Debian package: built by CPack, its contents listed and checked, its
# dependencies read from the executable and present, then unpacked into a
# scratch root (dpkg -x, no root rights or container needed) and played.
#   cmake -DBUILD=... -DWORK=... -P deb_package.cmake
include(${CMAKE_CURRENT_LIST_DIR}/play_installed.cmake)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND cpack -G DEB -B "${WORK}/out" --config "${BUILD}/CPackConfig.cmake"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${out}${err}")
endif()
file(GLOB debs "${WORK}/out/pipdash_*.deb")
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
file(SIZE "${debs}" size)
message(STATUS "package ${debs}: ${size} bytes")

execute_process(COMMAND dpkg-deb -c "${debs}" OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot list ${debs}")
endif()
message(STATUS "contents:\n${listing}")
foreach(f ./usr/bin/pipdash ./usr/share/pipdash/scenes.json ./usr/share/pipdash/audio/
          ./usr/share/applications/com.pipdash.game.desktop ./usr/share/metainfo/com.pipdash.game.metainfo.xml
          ./usr/share/icons/hicolor/256x256/apps/pipdash.png
          ./usr/share/pipdash/video/promo_bounce.frames ./usr/share/pipdash/video/promo_spin.frames)
  string(FIND "${listing}" " ${f}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "${f} is not in the package")
  endif()
endforeach()

# Dependencies: the libraries the executable links, found by dpkg-shlibdeps,
# and the font; each is a package this machine has.
execute_process(COMMAND dpkg-deb -f "${debs}" Depends OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "Depends: ${depends}")
foreach(lib libsdl2-2.0 libsdl2-mixer libsdl2-ttf libbullet libstdc\\+\\+ fonts-dejavu-core)
  if(NOT depends MATCHES "(^|, )${lib}")
    message(FATAL_ERROR "the package does not depend on ${lib}: ${depends}")
  endif()
endforeach()
# The clips ship as frames decoded by the build: the video libraries are the
# build's, and loading them would cost every start.
foreach(lib libavcodec libavformat libavutil libswscale)
  if(depends MATCHES "(^|, )${lib}")
    message(FATAL_ERROR "the package depends on ${lib}, which only the build needs: ${depends}")
  endif()
endforeach()
string(REPLACE ", " ";" entries "${depends}")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE " .*" "" pkg "${entry}")
  execute_process(COMMAND dpkg-query -W -f=\${Status} "${pkg}" OUTPUT_VARIABLE status ERROR_QUIET)
  if(NOT status MATCHES "install ok installed")
    message(FATAL_ERROR "dependency ${pkg} is not a package this machine has installed")
  endif()
endforeach()

execute_process(COMMAND dpkg -x "${debs}" "${WORK}/unpacked" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg -x failed: ${err}")
endif()
check_manifest_files("${WORK}/unpacked/usr/share/pipdash")
play_installed("${WORK}/unpacked/usr/bin/pipdash" "${WORK}/run")
