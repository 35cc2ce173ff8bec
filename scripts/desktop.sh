# Sourced by the whole-process scripts (bench/, the screenshots): a private X
# desktop (Xvfb, openbox, optionally trayer) in a work folder, all ended on
# exit.
#   desktop_start WORK [SCREEN]  Xvfb (SCREEN default 1024x768x24) and
#                                openbox; exports DISPLAY
#   desktop_tray         trayer, waited for until it owns the tray selection
#   desktop_session_bus  a private D-Bus session bus, as a desktop session
#                        has one; exports its address
#   window_id TITLE      the id of the client window named TITLE, or nothing
#   wait_viewable TITLE  waits until that window is mapped and viewable; by
#                        the X events when desktop_probe names a built
#                        bench/window_probe (the bench scripts), else by
#                        asking every few milliseconds
#   fresh_home           a new empty HOME and XDG_RUNTIME_DIR for one run
desktop_pids=()
desktop_work=""
desktop_probe=""

desktop_stop() {
  local pid
  for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [[ -n "$desktop_work" ]] && rm -rf "$desktop_work"
}

desktop_start() {
  desktop_work=$1
  local screen=${2:-1024x768x24}
  trap desktop_stop EXIT
  # Xvfb picks a free display itself and writes its number once it listens,
  # so no lock-file scan can race another server starting.
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$screen" 3>"$desktop_work/display" \
    >"$desktop_work/Xvfb.log" 2>&1 &
  desktop_pids+=($!)
  local i
  for i in $(seq 300); do [[ -s "$desktop_work/display" ]] && break; sleep 0.1; done
  [[ -s "$desktop_work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(tr -d '\n' <"$desktop_work/display")"
  # No session bus: neither Qt nor trayer may start one that outlives us.
  export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  openbox --sm-disable >"$desktop_work/openbox.log" 2>&1 &
  desktop_pids+=($!)
  for i in $(seq 100); do
    local root
    root=$(xprop -root _NET_WORKAREA _NET_CLIENT_LIST 2>/dev/null || true)
    [[ "$root" == *"_NET_WORKAREA(CARDINAL)"* && "$root" == *"_NET_CLIENT_LIST(WINDOW)"* ]] && return 0
    sleep 0.1
  done
  echo "openbox did not start" >&2
  exit 1
}

desktop_tray() {
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --transparent false >"$desktop_work/trayer.log" 2>&1 &
  desktop_pids+=($!)
  local i tree
  for i in $(seq 100); do
    # Whole outputs into variables: "grep -q" closing a pipe early would
    # fail the pipeline under pipefail.
    tree=$(xwininfo -root -tree 2>/dev/null || true)
    [[ "$tree" == *'("panel" "trayer")'* ]] && return 0
    sleep 0.1
  done
  echo "trayer did not start" >&2
  exit 1
}

# Qt asks a session bus at start (a StatusNotifier tray host, a global menu),
# so a start with one costs what a start in a desktop session costs. Ended
# with the desktop.
desktop_session_bus() {
  local started
  started=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) ||
    { echo "dbus-daemon did not start" >&2; exit 1; }
  export DBUS_SESSION_BUS_ADDRESS=${started%%$'\n'*}
  desktop_pids+=("${started##*$'\n'}")
}

window_id() {
  local tree
  tree=$(xwininfo -root -tree 2>/dev/null || true)
  awk -v title="\"$1\":" '$2 == title {print $1; exit}' <<<"$tree"
}

wait_viewable() {
  if [[ -n "$desktop_probe" ]]; then
    "$desktop_probe" --timeout 60 "$1" || exit 1
    return 0
  fi
  local id info deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    id=$(window_id "$1")
    if [[ -n "$id" ]]; then
      info=$(xwininfo -id "$id" 2>/dev/null || true)
      [[ "$info" == *IsViewable* ]] && return 0
    fi
    sleep 0.005
  done
  echo "no viewable window \"$1\"" >&2
  exit 1
}

fresh_home_count=0
fresh_home() {
  fresh_home_count=$((fresh_home_count + 1))
  export HOME="$desktop_work/home$fresh_home_count"
  export XDG_RUNTIME_DIR="$HOME/run"
  mkdir -p "$HOME"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
}
