#!/usr/bin/env bash
# Whole-process start-up time of the window program beside its floor (the
# same window, Japanese captions and font built by the toolkit alone,
# bench/floor_window.cpp, built here): from exec until the main window is
# mapped and first seen, on a private Xvfb with openbox, each run with a
# fresh HOME. The clock is bench/window_probe.cpp, which waits for the X
# server's events and so costs the timed program nothing. Rounds alternate
# the two, and which goes first, so that a slow spell of the machine falls
# on both; each round's ratio pairs the two runs of the round. Prints both
# medians and the median of the per-round ratios.
#   bench/startup.sh [BUILD_DIR] [ROUNDS]      (defaults: build, 15)
# MANOVO2_PROGRAM=path measures another build of the program;
# MANOVO2_FLOOR=path another floor; MANOVO2_SESSION_BUS=1 gives both a
# private D-Bus session bus, as a desktop session does. Pin the whole
# script to a few quiet cores (taskset -c 12,13 bench/startup.sh) for
# steady figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
rounds=${2:-15}
[[ "$build" = /* ]] || build="$root/$build"
cmake --build "$build" --target manovo2 manovo2_floor window_probe >/dev/null
program_file=${MANOVO2_PROGRAM:-$build/app/manovo2}
floor_file=${MANOVO2_FLOOR:-$build/bench/manovo2_floor}
probe=$build/bench/window_probe
source "$root/scripts/desktop.sh"

work=$(mktemp -d /tmp/manovo2-startup-XXXXXX)
desktop_start "$work"
bus_note=""
if [[ "${MANOVO2_SESSION_BUS:-0}" == 1 ]]; then
  desktop_session_bus
  bus_note=" with a session bus"
fi

# Each run's milliseconds into `ms`; the fresh HOME is made out here, not in
# a subshell, so that every run has its own.
program_run() {
  fresh_home
  cp "$program_file" "$HOME/manovo2"
  printf '[Setup]\r\nStayInTrayAtRun=0\r\n' >"$HOME/manovo2.ini"
  ms=$("$probe" Manovo2 "$HOME/manovo2")
}

floor_run() {
  fresh_home
  ms=$("$probe" Floor "$floor_file")
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

program_times=()
floor_times=()
ratios=()
for round in $(seq "$rounds"); do
  if ((round % 2)); then
    program_run; program=$ms
    floor_run; floor=$ms
  else
    floor_run; floor=$ms
    program_run; program=$ms
  fi
  program_times+=("$program")
  floor_times+=("$floor")
  ratios+=("$(awk -v p="$program" -v f="$floor" 'BEGIN { printf "%.3f", p / f }')")
done
echo "exec to window seen, $rounds alternated rounds$bus_note: Manovo2 median $(median "${program_times[@]}") ms," \
  "floor median $(median "${floor_times[@]}") ms, median of per-round ratios $(median "${ratios[@]}")"
echo "  Manovo2 runs (ms):  ${program_times[*]}"
echo "  floor runs (ms):    ${floor_times[*]}"
echo "  per-round ratios:   ${ratios[*]}"
