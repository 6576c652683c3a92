#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a
# fixed time from the committed seed corpus, several targets at once:
#   scripts/fuzz.sh [seconds-per-target] [jobs]
# Jobs default to the cores less one, at most 6 (scripts/jobs.sh). ./test runs
# the short form; run a long one by hand (e.g. scripts/fuzz.sh 1800).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/jobs.sh"
seconds="${1:-20}"
jobs="$(pipdash_jobs "${2:-}")"
targets=(prefs scene replay settings_manifest)
cd "$root"
if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz >/dev/null; fi
cmake --build build/fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One target: its own copy of the corpus (new inputs are not committed) and
# its own log; its status in $work/<target>.status.
fuzz_one() {
  local target="$1"
  mkdir -p "$work/$target"
  cp fuzz/corpus/$target/* "$work/$target/"
  # -timeout catches hangs; a crash, leak or sanitizer report fails the run.
  if (cd "$work" && "$root/build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 "$work/$target" >"$work/$target.log" 2>&1); then
    echo 0 >"$work/$target.status"
  else
    echo 1 >"$work/$target.status"
  fi
}

echo "fuzz: ${targets[*]} for ${seconds}s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

status=0
for target in "${targets[@]}"; do
  if [ "$(cat "$work/$target.status" 2>/dev/null || echo 1)" != 0 ]; then
    echo "fuzz: $target FAILED"; tail -40 "$work/$target.log"; status=1
  else
    echo "fuzz: $target $(grep -E "stat::number_of_executed_units" "$work/$target.log" || true)"
  fi
done
exit $status
