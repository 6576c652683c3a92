# The Debian package: `cpack -G DEB` in the release build. Its library
# dependencies are read from the executable by dpkg-shlibdeps (dpkg-dev), so
# `apt install ./pipdash_*.deb` pulls what the game links; the font is data
# SDL2_ttf opens at start, named here.
set(CPACK_PACKAGE_NAME pipdash)
set(CPACK_PACKAGE_VENDOR "Pip Dash Studio")
set(CPACK_PACKAGE_CONTACT "Pip Dash Studio <games@pipdash.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger 3D runner with domino puzzles")
set(CPACK_PACKAGE_DESCRIPTION "Tap to start, drag to swerve between the lanes, stop at the domino sections
and pick the tile that fits, tap to fill the gauge in the finales and spin
the luck wheel.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PIPDASH_HOMEPAGE}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The mixer is opened when sound starts, not linked (engine/audio/mixer_library.h):
# the dependency scan cannot see it, so it is named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_GENERATOR DEB)
include(CPack)
