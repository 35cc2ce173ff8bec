#!/usr/bin/env bash
# Wall time of a second start: a new process that finds the running copy,
# has it show its window and take the foreground, and ends. Uses the window-
# less instance_probe as both copies, with a home of its own (the lock).
#
#   bench/second_start.sh [BUILD_DIR] [RUNS]     (defaults: build, 100)
#
# Uses hyperfine when installed, else a loop timed with date +%s%N.
set -euo pipefail

build=${1:-build}
runs=${2:-100}
probe="$build/tests/platform/instance_probe"
[[ -x "$probe" ]] || { echo "no $probe: build the instance_probe target first" >&2; exit 1; }

HOME=$(mktemp -d)
export HOME
first_pid=""
cleanup() {
  if [[ -n "$first_pid" ]]; then
    kill "$first_pid" 2>/dev/null || true
    wait "$first_pid" 2>/dev/null || true
  fi
  rm -rf "$HOME"
}
trap cleanup EXIT

"$probe" > "$HOME/first.out" 2>&1 &
first_pid=$!
for _ in $(seq 600); do
  grep -qx ready "$HOME/first.out" && break
  kill -0 "$first_pid" 2>/dev/null || { cat "$HOME/first.out" >&2; exit 1; }
  sleep 0.1
done
grep -qx ready "$HOME/first.out" || { echo "first copy never became ready" >&2; exit 1; }
[[ "$("$probe")" == "second start" ]] || { echo "the probe did not run as a second start" >&2; exit 1; }

if command -v hyperfine > /dev/null; then
  hyperfine --shell=none --warmup 5 --runs "$runs" "$probe"
else
  total=0 min="" max=0
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$probe" > /dev/null
    ns=$(( $(date +%s%N) - start ))
    total=$(( total + ns ))
    (( ns > max )) && max=$ns
    [[ -z "$min" || ns -lt min ]] && min=$ns
  done
  awk -v t="$total" -v n="$runs" -v lo="$min" -v hi="$max" 'BEGIN {
    printf "second start: mean %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
           t / n / 1e6, lo / 1e6, hi / 1e6, n }'
fi
