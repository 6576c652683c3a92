#!/usr/bin/env bash
# Plays N levels (default 30) with the autoplay bot plus random taps and drags
# in the sanitizer build (build/fuzz: clang, ASan + UBSan, shared with the
# fuzzers), then checks: exit 0, no sanitizer report, no transform that is
# not a finite number (the game stops itself at the first), and that the
# preference file and the event log still parse.
#   scripts/soak.sh [levels] [chaos-seed] [jobs]   ./test runs 30; by hand: scripts/soak.sh 1000
# The levels are shared among `jobs` runs at once (default: the cores less
# one, at most 6; see scripts/jobs.sh), run j playing with chaos seed seed+j.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/jobs.sh"
levels="${1:-30}"
seed="${2:-1}"
jobs="$(pipdash_jobs "${3:-}")"
[ "$jobs" -gt "$levels" ] && jobs="$levels"
[ "$jobs" -lt 1 ] && jobs=1
cd "$root"
if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz >/dev/null; fi
cmake --build build/fuzz -j "$jobs" --target pipdash
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "soak: $levels levels in $jobs runs, chaos seeds from $seed"

# Run j: its share of the levels, its own data folder, report and logs.
soak_one() {
  local j="$1" share="$2" s=$((seed + $1)) dir="$work/run$1" status=0
  mkdir -p "$dir"
  # Leaks are looked for too: a headless run opens no GL or sound device.
  SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="halt_on_error=1:detect_leaks=1" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    build/fuzz/app/pipdash --headless --autoplay --chaos "$s" --check-finite --levels "$share" \
      --seed "$s" --data-dir "$dir/data" --report "$dir/report.json" >"$dir/out.log" 2>"$dir/err.log" || status=$?
  echo "$status" >"$dir/status"
}

for ((j = 0; j < jobs; ++j)); do
  share=$((levels / jobs + (j < levels % jobs ? 1 : 0)))
  echo "$share" >"$work/share$j"
  soak_one "$j" "$share" &
done
wait

failed=0
for ((j = 0; j < jobs; ++j)); do
  dir="$work/run$j"
  status="$(cat "$dir/status")"
  if [ "$status" -ne 0 ]; then
    echo "soak: run $j (chaos seed $((seed + j))) exited with $status"; tail -40 "$dir/err.log"; failed=1; continue
  fi
  if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$dir/err.log"; then
    echo "soak: run $j: sanitizer report"; grep -m1 -A30 -E "ERROR: |runtime error:" "$dir/err.log"; failed=1; continue
  fi
  cmake -DDATA_DIR="$dir/data" -DREPORT="$dir/report.json" -DLEVELS="$(cat "$work/share$j")" \
    -P tests/soak/check_files.cmake || failed=1
done
exit $failed
