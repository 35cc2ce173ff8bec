#!/usr/bin/env bash
# Wake-ups while idle: the context switches (voluntary and involuntary) of
# all threads of the program over a quiet span, under Xvfb with openbox and
# trayer, in three states; the floor program (bench/floor_window.cpp)
# beside it in the two shown states.
#   bench/idle.sh [BUILD_DIR] [SECONDS]      (defaults: build, 30)
# MANOVO2_PROGRAM=path measures another build of the program.
# IDLE_SETTLE=seconds (default 31) passes before each count: Qt flushes its
# pixmap cache 30 s after pixmaps were last added (at start, at a show),
# once, and that after-effect of the last action is not idling.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
span=${2:-30}
[[ "$build" = /* ]] || build="$root/$build"
cmake --build "$build" --target manovo2 manovo2_floor window_probe >/dev/null
program_file=${MANOVO2_PROGRAM:-$build/app/manovo2}
source "$root/scripts/desktop.sh"
desktop_probe=$build/bench/window_probe

work=$(mktemp -d /tmp/manovo2-idle-XXXXXX)
desktop_start "$work"
desktop_tray
settle=${IDLE_SETTLE:-31}

# Every thread's switches, summed: "voluntary involuntary". A thread that
# ends within the span takes its count with it, so a quiet program is not
# flattered by that.
switches() {
  local voluntary=0 involuntary=0 file key n
  for file in /proc/"$1"/task/*/status; do
    while read -r key n; do
      case $key in
        voluntary_ctxt_switches:) voluntary=$((voluntary + n)) ;;
        nonvoluntary_ctxt_switches:) involuntary=$((involuntary + n)) ;;
      esac
    done <"$file" 2>/dev/null || true
  done
  echo "$voluntary $involuntary"
}

# "total (voluntary+involuntary)" over the span, after settling.
count() {
  sleep "$settle"
  local v0 i0 v1 i1
  read -r v0 i0 <<<"$(switches "$1")"
  sleep "$span"
  read -r v1 i1 <<<"$(switches "$1")"
  echo "$((v1 - v0 + i1 - i0)) ($((v1 - v0))+$((i1 - i0)))"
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
sleep 3  # started, and hidden if it is going to be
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

echo "context switches in ${span} s, total (voluntary+involuntary), after ${settle} s settling"
printf '%-22s %-18s %s\n' "" "Manovo2" "floor"
printf '%-22s %-18s %s\n' "hidden in the tray" "$hidden" "-"
printf '%-22s %-18s %s\n' "shown, not focused" "$shown" "$floor_shown"
printf '%-22s %-18s %s\n' "shown and focused" "$focused" "$floor_focused"
