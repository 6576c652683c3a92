#!/usr/bin/env bash
# Plays levels 1-100 once each (seed 1) headless with every kind of player
# and prints a Markdown table: levels won of 100 and the causes of the
# losses. The runs go side by side (four processes). Not part of ./test.
#   scripts/players_table.sh [first-level] [levels] [seed]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
first="${1:-1}"
levels="${2:-100}"
seed="${3:-1}"
cd "$root"
"$root/scripts/build.sh" release pipdash >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
kinds="quick slow literal distracted"
for kind in $kinds; do
  SDL_AUDIODRIVER=dummy build/release/app/pipdash --headless --player "$kind" --from-level "$first" \
    --levels "$levels" --seed "$seed" --data-dir "$work/$kind" --report "$work/$kind.json" \
    >/dev/null 2>"$work/$kind.log" &
done
wait
echo "| Player | Levels won of $levels (levels $first-$((first + levels - 1)), seed $seed) | Causes of the losses |"
echo "|---|---|---|"
for kind in $kinds; do
  cmake -DREPORT="$work/$kind.json" -DKIND="$kind" -P "$root/scripts/report_row.cmake"
done
