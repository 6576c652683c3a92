#!/usr/bin/env bash
# Plays N levels (default 30) with the autoplay bot plus random taps and drags
# in the sanitizer build (build/fuzz: clang, ASan + UBSan, shared with the
# fuzzers), then checks: exit 0, no sanitizer report, no transform that is
# not a finite number (the game stops itself at the first), and that the
# preference file and the event log still parse.
#   scripts/soak.sh [levels] [chaos-seed]     ./test runs 30; by hand: scripts/soak.sh 1000
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels="${1:-30}"
seed="${2:-1}"
cd "$root"
if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz >/dev/null; fi
cmake --build build/fuzz -j "$(nproc)" --target pipdash
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "soak: $levels levels, chaos seed $seed"
status=0
# Leaks are looked for too: a headless run opens no GL or sound device.
SDL_AUDIODRIVER=dummy \
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  build/fuzz/app/pipdash --headless --autoplay --chaos "$seed" --check-finite --levels "$levels" \
    --seed "$seed" --data-dir "$work/data" --report "$work/report.json" >"$work/out.log" 2>"$work/err.log" || status=$?
if [ "$status" -ne 0 ]; then
  echo "soak: pipdash exited with $status"; tail -40 "$work/err.log"; exit 1
fi
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$work/err.log"; then
  echo "soak: sanitizer report"; grep -m1 -A30 -E "ERROR: |runtime error:" "$work/err.log"; exit 1
fi
cmake -DDATA_DIR="$work/data" -DREPORT="$work/report.json" -DLEVELS="$levels" -P tests/soak/check_files.cmake
