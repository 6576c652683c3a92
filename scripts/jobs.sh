# Sourced by the long-run scripts: pipdash_jobs [requested] prints how many
# jobs to run at once. A requested count wins (at least 1, at most the cores);
# otherwise one less than the cores, so a 2-core machine keeps a core for its
# user, and at most 6, so a shared machine keeps room for others.
pipdash_jobs() {
  local cores requested="${1:-}"
  cores="$(nproc 2>/dev/null || echo 1)"
  if [ -n "$requested" ]; then
    if ! [[ "$requested" =~ ^[0-9]+$ ]] || [ "$requested" -lt 1 ]; then
      echo "jobs: '$requested' is not a count of at least 1" >&2
      return 1
    fi
    [ "$requested" -gt "$cores" ] && requested="$cores"
    echo "$requested"
    return 0
  fi
  local jobs=$((cores - 1))
  [ "$jobs" -gt 6 ] && jobs=6
  [ "$jobs" -lt 1 ] && jobs=1
  echo "$jobs"
}
