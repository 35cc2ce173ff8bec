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
# private D-Bus session bus, as a desktop session does.
# MANOVO2_REPEAT_START=1 times the everyday start instead of the first:
# each of the two keeps one HOME across its rounds (its settings, its
# instance folder, its cache), after one warm-up start that is not counted.
# MANOVO2_AGAINST_PROGRAM=path puts another build of the program in the
# floor's place, started as the program is, to pair two builds.
# Pin the whole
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
floor_title=Floor
against=${MANOVO2_AGAINST_PROGRAM:-}
if [[ -n "$against" ]]; then
  floor_title=Manovo2
  floor_file=$against
fi
probe=$build/bench/window_probe
source "$root/scripts/desktop.sh"

work=$(mktemp -d /tmp/manovo2-startup-XXXXXX)
desktop_start "$work"
bus_note=""
if [[ "${MANOVO2_SESSION_BUS:-0}" == 1 ]]; then
  desktop_session_bus
  bus_note=" with a session bus"
fi

repeat=${MANOVO2_REPEAT_START:-0}

# A fresh HOME with a copy of the program file $1 (the program by default).
program_home() {
  fresh_home
  cp "${1:-$program_file}" "$HOME/manovo2"
  printf '[Setup]\r\nStayInTrayAtRun=0\r\n' >"$HOME/manovo2.ini"
}

# Into the HOME a repeated start keeps.
use_home() {
  export HOME=$1
  export XDG_RUNTIME_DIR="$HOME/run"
}

# Each run's milliseconds into `ms`; a fresh HOME is made out here, not in
# a subshell, so that every run has its own.
program_run() {
  if [[ "$repeat" == 1 ]]; then use_home "$program_kept_home"; else program_home; fi
  ms=$("$probe" Manovo2 "$HOME/manovo2")
}

# The floor, or the other build of the program from its own HOME.
floor_home() {
  if [[ -n "$against" ]]; then program_home "$against"; else fresh_home; fi
}

floor_command() {
  if [[ -n "$against" ]]; then echo "$HOME/manovo2"; else echo "$floor_file"; fi
}

floor_run() {
  if [[ "$repeat" == 1 ]]; then use_home "$floor_kept_home"; else floor_home; fi
  ms=$("$probe" "$floor_title" "$(floor_command)")
}

# The warm-up start runs until its window is up and what it keeps for the
# next start is written (a program that keeps nothing waits a second), then
# ends as a user's session would end it.
warm_up() {
  local title=$1 kept=$2
  shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$!
  "$probe" --timeout 10 "$title"
  local i
  for i in $(seq 20); do [[ -z "$kept" || -s "$kept" ]] && break; sleep 0.05; done
  kill "$pid"
  wait "$pid" || true
}

start_note=""
if [[ "$repeat" == 1 ]]; then
  program_home
  program_kept_home=$HOME
  warm_up Manovo2 "$HOME/.cache/manovo2/window-fonts" "$HOME/manovo2"
  floor_home
  floor_kept_home=$HOME
  floor_kept=""
  [[ -n "$against" ]] && floor_kept="$HOME/.cache/manovo2/window-fonts"
  warm_up "$floor_title" "$floor_kept" "$(floor_command)"
  start_note=", each kept HOME warmed up by one start"
fi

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
against_note=""
[[ -n "$against" ]] && against_note=" (the floor here: $against)"
echo "exec to window seen, $rounds alternated rounds$bus_note$start_note$against_note: Manovo2 median $(median "${program_times[@]}") ms," \
  "floor median $(median "${floor_times[@]}") ms, median of per-round ratios $(median "${ratios[@]}")"
echo "  Manovo2 runs (ms):  ${program_times[*]}"
echo "  floor runs (ms):    ${floor_times[*]}"
echo "  per-round ratios:   ${ratios[*]}"
