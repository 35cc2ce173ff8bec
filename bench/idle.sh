#!/usr/bin/env bash
# Wake-ups while idle: the context switches (voluntary and involuntary) of
# all threads of the program over a quiet span, under Xvfb with openbox and
# trayer, in three states; the floor program (bench/floor_window.cpp)
# beside it in the two shown states.
#   bench/idle.sh [BUILD_DIR] [SECONDS]      (defaults: build, 30)
# MANOVO2_PROGRAM=path measures another build of the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
span=${2:-30}
[[ "$build" = /* ]] || build="$root/$build"
cmake --build "$build" --target manovo2 manovo2_floor >/dev/null
program_file=${MANOVO2_PROGRAM:-$build/app/manovo2}
source "$root/bench/desktop.sh"

work=$(mktemp -d /tmp/manovo2-idle-XXXXXX)
desktop_start "$work"
desktop_tray
settle=3

# Every thread's switches, summed; a thread that ends within the span takes
# its count with it, so quiet programs are not flattered by it.
switches() {
  local total=0 file n
  for file in /proc/"$1"/task/*/status; do
    while read -r key n; do
      case $key in voluntary_ctxt_switches:|nonvoluntary_ctxt_switches:) total=$((total + n)) ;; esac
    done <"$file" 2>/dev/null || true
  done
  echo "$total"
}

count() {
  sleep "$settle"
  local before after
  before=$(switches "$1")
  sleep "$span"
  after=$(switches "$1")
  echo $((after - before))
}

activate() { xdotool windowactivate --sync "$(window_id "$1")" >/dev/null 2>&1 || true; }

# Something else to hold the focus in the "not focused" states.
xmessage -name focus-holder -title Other "holds the focus" >/dev/null 2>&1 &
desktop_pids+=($!)
wait_viewable Other

start_program() {  # TRAY_AT_RUN
  fresh_home
  cp "$program_file" "$HOME/manovo2"
  printf '[Setup]\r\nStayInTrayAtRun=%s\r\n' "$1" >"$HOME/manovo2.ini"
  "$HOME/manovo2" >/dev/null 2>&1 &
  program=$!
  desktop_pids+=($program)
}

start_program 1
sleep "$settle"
id=$(window_id Manovo2)
if [[ -n "$id" && "$(xwininfo -id "$id")" == *IsViewable* ]]; then echo "the window did not start hidden" >&2; exit 1; fi
hidden=$(count "$program")
kill "$program"; wait "$program" 2>/dev/null || true

start_program 0
wait_viewable Manovo2
activate Other
shown=$(count "$program")
activate Manovo2
focused=$(count "$program")
kill "$program"; wait "$program" 2>/dev/null || true

fresh_home
"$build/bench/manovo2_floor" >/dev/null 2>&1 &
floor=$!
desktop_pids+=($floor)
wait_viewable Floor
activate Other
floor_shown=$(count "$floor")
activate Floor
floor_focused=$(count "$floor")

echo "context switches in ${span} s      Manovo2   floor"
printf '%-32s %8s %7s\n' "hidden in the tray" "$hidden" "-"
printf '%-32s %8s %7s\n' "shown, not focused" "$shown" "$floor_shown"
printf '%-32s %8s %7s\n' "shown and focused" "$focused" "$floor_focused"
