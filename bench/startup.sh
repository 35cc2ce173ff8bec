#!/usr/bin/env bash
# Whole-process start-up time of the window program beside its floor (the
# same window, Japanese captions and font built by the toolkit alone,
# bench/floor_window.cpp, built here): from exec until the main window is
# mapped and viewable, on a private Xvfb with openbox, the two alternated
# run by run, each run with a fresh HOME. Prints both medians and their
# ratio.
#   bench/startup.sh [BUILD_DIR] [RUNS]      (defaults: build, 15)
# MANOVO2_PROGRAM=path measures another build of the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
runs=${2:-15}
[[ "$build" = /* ]] || build="$root/$build"
cmake --build "$build" --target manovo2 manovo2_floor >/dev/null
program_file=${MANOVO2_PROGRAM:-$build/app/manovo2}
source "$root/scripts/desktop.sh"

work=$(mktemp -d /tmp/manovo2-startup-XXXXXX)
desktop_start "$work"

# Milliseconds from exec to the window named TITLE being viewable.
time_to_window() {  # TITLE COMMAND...
  local title=$1 start end pid
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  wait_viewable "$title"
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

program_times=()
floor_times=()
for _ in $(seq "$runs"); do
  fresh_home
  cp "$program_file" "$HOME/manovo2"
  printf '[Setup]\r\nStayInTrayAtRun=0\r\n' >"$HOME/manovo2.ini"
  program_times+=("$(time_to_window Manovo2 "$HOME/manovo2")")
  fresh_home
  floor_times+=("$(time_to_window Floor "$build/bench/manovo2_floor")")
done
program=$(median "${program_times[@]}")
floor=$(median "${floor_times[@]}")
echo "start to mapped window, median of $runs alternated runs: Manovo2 ${program} ms, floor ${floor} ms," \
  "ratio $(awk -v p="$program" -v f="$floor" 'BEGIN { printf "%.2f", p / f }')"
echo "  Manovo2 runs: ${program_times[*]}"
echo "  floor runs:   ${floor_times[*]}"
