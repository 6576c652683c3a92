#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a
# fixed time from the committed seed corpus: scripts/fuzz.sh [seconds-per-target]
# ./test runs the short form; run a long one by hand (e.g. scripts/fuzz.sh 1800).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
cd "$root"
if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz >/dev/null; fi
cmake --build build/fuzz -j "$(nproc)" --target fuzz_prefs fuzz_scene
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for target in prefs scene; do
  mkdir -p "$work/$target"
  cp fuzz/corpus/$target/* "$work/$target/"
  echo "fuzz: $target for ${seconds}s"
  # -timeout catches hangs; a crash, leak or sanitizer report fails the run.
  if ! (cd "$work" && "$root/build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
          -print_final_stats=1 "$work/$target" >"$work/$target.log" 2>&1); then
    echo "fuzz: $target FAILED"; tail -40 "$work/$target.log"; status=1
  else
    grep -E "stat::number_of_executed_units" "$work/$target.log" || true
  fi
done
exit $status
