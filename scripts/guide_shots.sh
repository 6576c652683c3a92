#!/usr/bin/env bash
# Makes the level guide's pictures in docs/guide/ from the render test's own
# situations (tests/guide): each test plays its moment through the game, checks
# it and saves the frame it checked. Needs a display: runs under Xvfb when
# there is none. scripts/guide_shots.sh [gtest filter]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" release guide_render_tests
out="$root/docs/guide"
mkdir -p "$out"
test_bin="$root/build/release/tests/guide/guide_render_tests"
filter="${1:-*}"
export SDL_AUDIODRIVER=dummy PIPDASH_GUIDE_SHOTS="$out"
if [ -n "${DISPLAY:-}" ]; then
  "$test_bin" --gtest_filter="$filter"
else
  xvfb-run -a -s "-screen 0 1080x1920x24" "$test_bin" --gtest_filter="$filter"
fi
du -ch "$out"/*.png | tail -1
