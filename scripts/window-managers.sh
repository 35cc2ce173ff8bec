#!/bin/bash
# The real program on X11 window managers, each on a private Xvfb, checked as
# a user would see it: the place kept over three restarts, a place stored off
# the screen or half off its right edge brought whole onto the work area, a
# second start from another workspace, what the window manager offers for
# stay on top and the folder closer, the title bars (what the program asks
# for and what the window manager allows), and screenshots.
#   scripts/window-managers.sh BUILD SHOTS [WM ...]
# WM is one of openbox fluxbox xfwm4 icewm mutter metacity marco kwin_x11
# (default: those installed). Prints one line per check; screenshots go to SHOTS.
set -u
build=$(realpath "$1")
shots=$(realpath -m "$2")
shift 2
wms=("$@")
[[ ${#wms[@]} -gt 0 ]] || wms=(openbox fluxbox xfwm4 icewm mutter metacity marco kwin_x11)
mkdir -p "$shots"
. "$(dirname "$(realpath "$0")")/wait-for.sh"

wm_command() {
  case $1 in
    openbox) echo "openbox --sm-disable" ;;
    mutter) echo "dbus-run-session -- sh -c 'gsettings set org.gnome.mutter dynamic-workspaces false;
             gsettings set org.gnome.desktop.wm.preferences num-workspaces 4; exec mutter --x11 --replace'" ;;
    metacity) echo "dbus-run-session -- sh -c 'gsettings set org.gnome.desktop.wm.preferences num-workspaces 4;
             exec metacity --replace'" ;;
    marco) echo "dbus-run-session -- sh -c 'gsettings set org.mate.Marco.general num-workspaces 4;
             exec marco --replace'" ;;
    xfwm4) echo "dbus-run-session -- xfwm4 --replace" ;;
    kwin_x11) echo "mkdir -p \$HOME/.config; printf '[Desktops]\nNumber=4\n' >\$HOME/.config/kwinrc;
             exec dbus-run-session -- kwin_x11 --replace" ;;
    *) echo "$1" ;;
  esac
}

main_window() { xwininfo -root -tree | awk '/"Manovo2": \("manovo2"/ {print $1; exit}'; }
has_main_window() { [[ -n $(main_window) ]]; }
cardinal() {
  if [[ -n ${2:-} ]]; then xprop -id "$2" "$1"; else xprop -root "$1"; fi 2>/dev/null | sed -n 's/.* = \([0-9]*\).*/\1/p'
}
framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q CARDINAL; }
# The frame's outer corner: the client's corner less the frame's left and top.
frame_corner() {
  local id=$1 x y left top
  read -r left _ top _ < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  echo "$((x - left)),$((y - top))"
}
frame_rect() {
  local id=$1 left right top bottom w h corner
  read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  w=$(xwininfo -id "$id" | sed -n 's/.*Width: *//p')
  h=$(xwininfo -id "$id" | sed -n 's/.*Height: *//p')
  corner=$(frame_corner "$id")
  echo "$corner $((${corner%,*} + left + w + right)),$((${corner#*,} + top + h + bottom))"
}
version_dialog() { xdotool search --onlyvisible --name '^バージョン表示$' 2>/dev/null | head -1; }
version_dialog_shown() { [[ -n $(version_dialog) ]]; }
# Motif functions and decorations, then the allowed actions without their prefix.
title_bar() {
  echo "motif $(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //' | cut -d, -f2,3 | tr -d ' ');" \
    "allowed $(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //; s/_NET_WM_ACTION_//g')"
}
corner_is() { [[ $(frame_corner "$1") == "$2" ]]; }
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
on_desktop() { [[ $(cardinal _NET_CURRENT_DESKTOP) == "$1" ]]; }
active_is() { xprop -root _NET_ACTIVE_WINDOW | grep -q "$1"; }
setting() { tr -d '\r' <"$work/manovo2.ini" | sed -n "s/^$1=//p"; }
store() { printf '[Setup]\r\nStayInTrayAtRun=0\r\nLeft=%s\r\nTop=%s\r\n' "$1" "$2" >"$work/manovo2.ini"; }
start_program() {
  QT_QPA_PLATFORM=xcb "$work/manovo2" >>"$work/program.log" 2>&1 &
  program=$!
  wait_for has_main_window && id=$(main_window) && wait_for framed "$id"
}
# A session end: the program writes its settings and ends.
end_program() {
  kill -TERM "$program" 2>/dev/null
  local end=$((SECONDS + deadline))
  while kill -0 "$program" 2>/dev/null && ((SECONDS < end)); do sleep 0.1; done
}

check_wm() {
  local wm=$1
  work=$(mktemp -d /tmp/manovo2-wm-XXXXXX)
  cp "$build/app/manovo2" "$work/"
  export HOME=$work XDG_RUNTIME_DIR=$work DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >"$work/Xvfb.log" 2>&1 &
  local server=$!
  wait_for test -s "$work/display" || { echo "$wm: Xvfb did not start"; return; }
  DISPLAY=":$(tr -d '\n' <"$work/display")"
  export DISPLAY
  (unset DBUS_SESSION_BUS_ADDRESS; eval "$(wm_command "$wm")") >"$work/wm.log" 2>&1 &
  local manager=$!
  if ! wait_for wm_running; then
    echo "$wm: did not start"; kill "$manager" "$server"; return
  fi
  local supported
  supported=$(xprop -root _NET_SUPPORTED)
  sleep 1  # a window manager that has just claimed the screen may still set up

  store 200 100
  local kept="" _
  for _ in 1 2 3; do
    start_program || { kept+=" (no window)"; break; }
    wait_for corner_is "$id" 200,100
    kept+=" $(frame_corner "$id")"
    end_program
    kept+="->$(setting Left),$(setting Top)"
  done
  echo "$wm: place 200,100 over 3 restarts (frame, then written):$kept"

  store 3000 2000
  start_program
  sleep 1  # the clamp after framing is checked as the user sees it: settled
  local area
  area=$(xprop -root _NET_WORKAREA | sed 's/.*= //' | cut -d, -f1-4)
  echo "$wm: stored 3000,2000 -> frame $(frame_rect "$id") in work area $area"
  import -window root "$shots/$wm-clamped.png" 2>/dev/null
  end_program
  echo "$wm: written after it: $(setting Left),$(setting Top)"

  # Half of the window off the right edge without its frame, more than half
  # with it: only the frame tells that it is to be moved in.
  store $((1280 - 374 / 2)) 100
  start_program
  sleep 1
  echo "$wm: stored $((1280 - 374 / 2)),100 -> frame $(frame_rect "$id") in work area $area"
  end_program

  store 200 100
  start_program
  xdotool set_desktop 2
  wait_for on_desktop 2
  sleep 0.5
  QT_QPA_PLATFORM=xcb timeout "$deadline" "$work/manovo2" >>"$work/program.log" 2>&1
  wait_for active_is "$id"
  echo "$wm: second start from workspace 2 of $(cardinal _NET_NUMBER_OF_DESKTOPS):" \
    "window on $(cardinal _NET_WM_DESKTOP "$id"), user on $(cardinal _NET_CURRENT_DESKTOP)," \
    "active $(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')" "(main $id)"
  import -window root "$shots/$wm-second-start.png" 2>/dev/null
  end_program

  # The title bars: what the program asks for (_MOTIF_WM_HINTS) and what
  # the window manager then allows, for the main window and the version
  # dialog; a screenshot shows the buttons it draws.
  store 200 100
  start_program
  echo "$wm: main window: $(title_bar "$id")"
  xdotool windowactivate --sync "$id" key --delay 100 alt+a v
  local dialog=""
  wait_for version_dialog_shown && dialog=$(version_dialog)
  if [[ -n $dialog ]]; then
    echo "$wm: version dialog: $(title_bar "$dialog")"
    import -window root "$shots/$wm-title-bars.png" 2>/dev/null
  else
    echo "$wm: version dialog: not shown"
  fi
  end_program

  local above=no close=no
  grep -q _NET_WM_STATE_ABOVE <<<"$supported" && above=yes
  grep -q _NET_CLOSE_WINDOW <<<"$supported" && close=yes
  echo "$wm: lists _NET_WM_STATE_ABOVE: $above; _NET_CLOSE_WINDOW: $close;" \
    "_NET_REQUEST_FRAME_EXTENTS: $(grep -q _NET_REQUEST_FRAME_EXTENTS <<<"$supported" && echo yes || echo no)"
  kill "$manager" 2>/dev/null
  wait "$manager" 2>/dev/null
  # dbus-run-session leaves its bus behind when it is ended: what this
  # session started has its home.
  local pid
  for pid in $(pgrep -u "$(id -u)"); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "HOME=$work" && kill "$pid" 2>/dev/null
  done
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$work"
}

for wm in "${wms[@]}"; do
  command -v "$wm" >/dev/null || { echo "$wm: not installed"; continue; }
  check_wm "$wm"
done
