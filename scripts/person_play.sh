#!/usr/bin/env bash
# The windowed play at human speed (label "person"): a person's levels 1 to
# 12 in a small window under Xvfb, the settings and focus breaks included.
# Minutes of drawn frames, so apart from ./test, like the long soak (the slow
# and distracted players' level with a quarter turn is in ./test). Extra
# arguments go to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
export SDL_AUDIODRIVER=dummy
cd "$root/build/release"
xvfb-run -a -s "-screen 0 1080x1920x24" ctest --output-on-failure -L person "$@"
