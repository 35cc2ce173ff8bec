#!/bin/bash
# The real program on headless Wayland compositors, each in a private session
# (its own runtime folder, home and session bus), once as an X11 client under
# XWayland and once natively on Wayland, checked as a user would see it: the
# place over three restarts, a second start from another workspace, stay on
# top, the tray, the folder closer with real pcmanfm windows, and
# screenshots of each step.
#   scripts/compositors.sh BUILD SHOTS [COMPOSITOR ...]
# COMPOSITOR is one of weston sway mutter gnome-shell kwin kwin_x11 (default:
# all; kwin_x11 runs on Xvfb through scripts/window-managers.sh). Run as
# root, the script runs everything as MANOVO2_USER (default m24user).
# Prints one line per check; screenshots go to SHOTS.
set -u
build=$(realpath "$1")
shots=$(realpath -m "$2")
shift 2
here=$(dirname "$(realpath "$0")")
if [[ $(id -u) -eq 0 ]]; then
  user=${MANOVO2_USER:-m24user}
  mkdir -p "$shots" && chown "$user" "$shots"
  mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
  exec runuser -u "$user" -- env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 "$0" "$build" "$shots" "$@"
fi
compositors=("$@")
[[ ${#compositors[@]} -gt 0 ]] || compositors=(weston sway mutter gnome-shell kwin kwin_x11)
mkdir -p "$shots"
. "$here/wait-for.sh"
# Runs `$@` with a deadline, for tools that may hang on a broken session.
bounded() { timeout "$deadline" "$@"; }

# ---- the session: one compositor, its Xwayland, its session bus ----------

start_session() {
  local name=$1
  work=$(mktemp -d "/tmp/manovo2-$name-XXXXXX")
  chmod 700 "$work"
  mkdir -p "$work/home" "$work/run" && chmod 700 "$work/run"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
  mkdir -p "$XDG_CONFIG_HOME"
  unset DISPLAY WAYLAND_DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS SWAYSOCK
  cp "$build/app/manovo2" "$work/"
  wayland=wayland-$name
  "start_$name" >"$work/compositor.log" 2>&1 &
  session=$!
  wait_for test -s "$work/bus" || { echo "$name: no session bus"; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
  wait_for test -S "$XDG_RUNTIME_DIR/$wayland" || { echo "$name: the compositor did not start"; return 1; }
  export WAYLAND_DISPLAY=$wayland
  "ready_$name" || { echo "$name: not ready"; return 1; }
  wait_for find_xwayland || { echo "$name: no Xwayland"; return 1; }
  export DISPLAY
  return 0
}

end_session() {
  pkill_own_programs
  kill -TERM "$session" 2>/dev/null
  local end=$((SECONDS + deadline))
  while kill -0 "$session" 2>/dev/null && ((SECONDS < end)); do sleep 0.2; done
  kill -KILL "$session" 2>/dev/null
  # What the session bus started outlives it only by a moment.
  for pid in $(own_session_pids); do kill -TERM "$pid" 2>/dev/null; done
  rm -rf "$work"
}

# The processes of this session: those with its runtime folder.
own_session_pids() {
  local pid
  for pid in $(pgrep -u "$(id -u)"); do
    [[ $pid == "$$" ]] && continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && echo "$pid"
  done
}

# This session's Xwayland and its display, from its own command line.
find_xwayland() {
  local pid cmd
  # A compositor that starts Xwayland on the first X client names its display.
  if [[ -s $work/display ]]; then
    DISPLAY=$(cat "$work/display")
    xprop -root -display "$DISPLAY" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
    return
  fi
  for pid in $(pgrep -u "$(id -u)" -x Xwayland); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" || continue
    cmd=$(tr '\0' ' ' <"/proc/$pid/cmdline")
    DISPLAY=$(grep -o ':[0-9]\+' <<<"$cmd" | head -1)
    local auth
    auth=$(grep -o -- '-auth [^ ]*' <<<"$cmd" | cut -d' ' -f2)
    [[ -n $auth ]] && export XAUTHORITY=$auth
    [[ -n $DISPLAY ]] && xprop -root -display "$DISPLAY" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
  done
  return 1
}

# Starts a compositor inside its own session bus; the bus address is
# written for the script.
in_session_bus() {
  dbus-run-session -- sh -c 'echo "$DBUS_SESSION_BUS_ADDRESS" >"$0"; exec "$@"' "$work/bus" "$@"
}

# ---- weston ----------------------------------------------------------------
start_weston() {
  in_session_bus weston --backend=headless-backend.so --use-pixman --xwayland --debug --socket=$wayland \
    --width=1280 --height=1024 --idle-time=0
}
ready_weston() {
  wait_for grep -q 'xserver listening on display' "$work/compositor.log" &&
    grep -o 'xserver listening on display :[0-9]*' "$work/compositor.log" | grep -o ':[0-9]*' >"$work/display"
}
# weston-screenshooter writes wayland-screenshot-*.png in the folder it runs in.
shot_weston() {
  local folder
  folder=$(mktemp -d "$work/shot-XXXXXX")
  (cd "$folder" && bounded weston-screenshooter) >/dev/null 2>&1
  mv "$folder"/*.png "$1" 2>/dev/null
  rm -rf "$folder"
}
workspaces_weston() { return 1; }
tray_host_weston() { echo "none (weston has no tray)"; }

# ---- sway ------------------------------------------------------------------
start_sway() {
  cat >"$work/sway.conf" <<EOF
output HEADLESS-1 mode 1280x1024
exec sh -c 'echo \$DISPLAY >$work/display; ln -s \$XDG_RUNTIME_DIR/\$WAYLAND_DISPLAY \$XDG_RUNTIME_DIR/$wayland'
bar {
  position bottom
  status_command while :; do echo manovo2; sleep 600; done
  tray_output *
}
EOF
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 in_session_bus \
    sh -c "WAYLAND_DISPLAY= exec sway -c '$work/sway.conf'"
}
ready_sway() {
  wait_for sway_socket_file || return 1
  SWAYSOCK=$(sway_socket_file)
  export SWAYSOCK
  wait_for test -s "$work/display"
}
sway_socket_file() { ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -1 | grep .; }
shot_sway() { bounded grim "$1"; }
workspaces_sway() { return 0; }
switch_workspace_sway() { swaymsg -q workspace "$(($1 + 1))"; }
# The workspace that holds the program's window, and whether it has the focus.
sway_window() {
  swaymsg -t get_tree | python3 -c '
import json, sys
found = []
def walk(node, workspace):
    if node.get("type") == "workspace": workspace = node["name"]
    if node.get("type") == "workspace" and node.get("focused") is not None and workspace_has_focus(node):
        found.append("user on ws %d" % (int(workspace) - 1))
    if node.get("name") == "Manovo2" and node.get("pid"):
        found.insert(0, "on ws %d, focused %s, visible %s, urgent %s, %s" % (int(workspace) - 1, node["focused"],
            node.get("visible"), node.get("urgent"), node.get("shell")))
    for child in node.get("nodes", []) + node.get("floating_nodes", []): walk(child, workspace)
def workspace_has_focus(node):
    return node.get("focused") or any(workspace_has_focus(c) for c in node.get("nodes", []) + node.get("floating_nodes", []))
walk(json.load(sys.stdin), None)
if not found or not found[0].startswith("on"): found.insert(0, "no window")
print(", ".join(found))'
}
tray_host_sway() { echo "swaybar"; }

# ---- mutter ----------------------------------------------------------------
gnome_settings() {
  gsettings set org.gnome.mutter dynamic-workspaces false
  gsettings set org.gnome.desktop.wm.preferences num-workspaces 4
  gsettings set org.gnome.desktop.wm.preferences button-layout 'appmenu:minimize,maximize,close'
}
start_mutter() {
  in_session_bus sh -c "$(declare -f gnome_settings); gnome_settings;
    exec mutter --headless --wayland --virtual-monitor 1280x1024 --wayland-display=$wayland"
}
ready_mutter() { return 0; }
shot_mutter() { :; }  # mutter alone offers no screenshot
workspaces_mutter() { return 0; }
tray_host_mutter() { echo "none (mutter has no panel)"; }

# ---- GNOME Shell -------------------------------------------------------------
# An extension of the session's own lets the script ask the shell (Eval) and
# take screenshots; the AppIndicator extension is the tray host.
start_gnome-shell() {
  local ext=$HOME/.local/share/gnome-shell/extensions/script-access@manovo2.test
  mkdir -p "$ext"
  echo '{"uuid":"script-access@manovo2.test","name":"script access","description":"test","shell-version":["43"]}' \
    >"$ext/metadata.json"
  echo 'const Main = imports.ui.main;
function init() {}
function enable() { global.context.unsafe_mode = true; Main.overview.hide(); }
function disable() {}' >"$ext/extension.js"
  dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="unix:path=$work/system_bus" --nofork &
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system_bus
  wait_for test -S "$work/system_bus"
  in_session_bus sh -c "$(declare -f gnome_settings); gnome_settings;
    gsettings set org.gnome.shell enabled-extensions \"['ubuntu-appindicators@ubuntu.com', 'script-access@manovo2.test']\";
    exec gnome-shell --headless --wayland --virtual-monitor 1280x1024 --wayland-display=$wayland"
}
# Runs JavaScript in the shell; prints its result.
shell_eval() {
  bounded gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null | sed -n "s/^(true, '\(.*\)')$/\1/p" | sed 's/^"\(.*\)"$/\1/'
}
# The shell opens the overview once its start-up is over; the desktop is
# looked at without it.
ready_gnome-shell() {
  wait_for shell_unsafe || return 1
  wait_for shell_started || return 1
  shell_eval 'Main.overview.hide(); Main.messageTray._bannerBin.hide(); true' >/dev/null
  wait_for overview_hidden
}
shell_unsafe() { [[ $(shell_eval '1+1') == 2 ]]; }
shell_started() { [[ $(shell_eval 'Main.layoutManager._startingUp') == false ]]; }
overview_hidden() { [[ $(shell_eval 'Main.overview.visible') == false ]]; }
shot_gnome-shell() {
  bounded gdbus call --session --dest org.gnome.Shell.Screenshot --object-path /org/gnome/Shell/Screenshot \
    --method org.gnome.Shell.Screenshot.Screenshot false false "$1" >/dev/null 2>&1
}
workspaces_gnome-shell() { return 0; }
tray_host_gnome-shell() { echo "AppIndicator extension"; }
gnome_window() {
  shell_eval 'const w = global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() == "Manovo2");
    w ? "on ws " + w.get_workspace().index() + ", focused " + w.has_focus() + ", user on ws " +
      global.workspace_manager.get_active_workspace_index() + ", " + (w.is_client_decorated() ? "client" : "server") +
      " frame, " + (w.get_client_type() ? "x11" : "wayland") : "no window"'
}
# A start as the shell's launcher makes it: from a desktop file with
# StartupNotify=true, with the launch's token in the environment.
gnome_launch() {
  mkdir -p "$work/apps"
  printf '[Desktop Entry]\nType=Application\nName=Manovo2\nExec=env QT_QPA_PLATFORM=%s NO_AT_BRIDGE=1 %s\nStartupNotify=true\n' \
    "$platform" "$work/manovo2" >"$work/apps/manovo2-test.desktop"
  shell_eval "const Gio = imports.gi.Gio; Gio.DesktopAppInfo.new_from_filename('$work/apps/manovo2-test.desktop')
    .launch([], global.create_app_launch_context(0, -1)); true" >/dev/null
}

# A real press and release of the left button at a point, through a virtual
# pointer of the shell's own.
gnome_click() {
  shell_eval "const Clutter = imports.gi.Clutter; const GLib = imports.gi.GLib;
    if (!global.m2pointer) global.m2pointer = Clutter.get_default_backend().get_default_seat()
        .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
    const p = global.m2pointer; const t = GLib.get_monotonic_time();
    p.notify_absolute_motion(t, $1, $2);
    p.notify_button(t + 10000, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.PRESSED);
    p.notify_button(t + 60000, Clutter.BUTTON_PRIMARY, Clutter.ButtonState.RELEASED); true" >/dev/null
}
gnome_indicator_centre() {
  shell_eval 'const k = Object.keys(Main.panel.statusArea).find(k => k.startsWith("appindicator"));
    if (!k) "none"; else { const a = Main.panel.statusArea[k]; const [x, y] = a.get_transformed_position();
    const [w, h] = a.get_transformed_size(); Math.round(x + w / 2) + " " + Math.round(y + h / 2); }'
}
gnome_menu_item_centre() {
  shell_eval "const k = Object.keys(Main.panel.statusArea).find(k => k.startsWith('appindicator'));
    const m = Main.panel.statusArea[k].menu; const i = m._getMenuItems().find(i => i.label && i.label.text.startsWith('$1'));
    if (!i) 'none'; else { const [x, y] = i.get_transformed_position(); const [w, h] = i.get_transformed_size();
    Math.round(x + w / 2) + ' ' + Math.round(y + h / 2); }"
}

# ---- KWin --------------------------------------------------------------------
# kwin_wayland carries a file capability that this machine does not grant; a
# copy of the binary has none.
start_kwin() {
  cp /usr/bin/kwin_wayland "$work/kwin_wayland"
  printf '[Desktops]\nNumber=4\nRows=1\n' >"$XDG_CONFIG_HOME/kwinrc"
  QT_LOGGING_RULES='kwin_scripting.debug=true' in_session_bus "$work/kwin_wayland" --virtual --xwayland \
    --socket=$wayland --width 1280 --height 1024
}
ready_kwin() { return 0; }
shot_kwin() { :; }  # KWin's screenshot interface hands the image over a pipe gdbus cannot take
workspaces_kwin() { return 0; }
tray_host_kwin() { echo "none (Plasma's panel is the host; no plasmashell runs headless here)"; }
# Runs a KWin script; prints what it printed (KWin logs it as "js: ...").
kwin_js() {
  local name=m2query$RANDOM
  local script=$work/$name.js
  echo "print('M2Q ' + ($1));" >"$script"
  bounded gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.loadScript "$script" "$name" >/dev/null 2>&1 || return
  bounded gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.start >/dev/null 2>&1
  sleep 0.5
  grep -a 'M2Q ' "$work/compositor.log" | tail -1 | sed 's/.*M2Q //'
  bounded gdbus call --session --dest org.kde.KWin --object-path /Scripting \
    --method org.kde.kwin.Scripting.unloadScript "$name" >/dev/null 2>&1
}
kwin_window() {
  kwin_js 'workspace.clientList().filter(c => c.caption == "Manovo2").map(c => "on ws " + (c.desktop - 1) +
    ", active " + (workspace.activeClient == c) + ", user on ws " + (workspace.currentDesktop - 1)).join(";") || "no window"'
}

# ---- the program ---------------------------------------------------------------

# The copy in the session's folder is a portable one: its settings are beside it.
store() {
  printf '[Setup]\r\nStayInTrayAtRun=%s\r\nStayOnTop=%s\r\nLeft=200\r\nTop=100\r\n' "$1" "${2:-0}" >"$work/manovo2.ini"
}
setting() { tr -d '\r' <"$work/manovo2.ini" | sed -n "s/^$1=//p"; }
# QT_QPA_PLATFORM as the run asks: xcb under XWayland, wayland natively.
start_program() {
  QT_QPA_PLATFORM=$platform NO_AT_BRIDGE=1 "$work/manovo2" >>"$work/program.log" 2>&1 &
  program=$!
  wait_for program_up
}
# The program answers later starts once its window exists.
program_up() { ss -xlp 2>/dev/null | grep -q "pid=$program,"; }
end_program() {
  kill -TERM "$program" 2>/dev/null
  local end=$((SECONDS + deadline))
  while kill -0 "$program" 2>/dev/null && ((SECONDS < end)); do sleep 0.2; done
}
pkill_own_programs() { [[ -n ${program:-} ]] && kill -TERM "$program" 2>/dev/null; }

x_main_window() { xwininfo -root -tree 2>/dev/null | awk '/"Manovo2": \("manovo2"/ {print $1; exit}'; }
x_corner() {
  local id=$1
  echo "$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p'),$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')"
}
x_viewable() {
  local id
  id=$(x_main_window)
  [[ -n $id ]] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable
}

# What the compositor says of the program's window.
window_state() {
  case $compositor in
    sway) sway_window ;;
    gnome-shell) gnome_window ;;
    kwin) kwin_window ;;
    *) if [[ $platform == xcb ]]; then
         local id
         id=$(x_main_window)
         [[ -n $id ]] || { echo "no X11 window"; return; }
         echo "x11 $id $(xwininfo -id "$id" 2>/dev/null | grep -o 'IsViewable\|IsUnMapped'), active" \
           "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //'), user on ws $(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | sed -n 's/.* = //p')"
       else
         echo "native; _NET_CURRENT_DESKTOP $(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | sed -n 's/.* = //p')," \
           "X active $(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //')"
       fi ;;
  esac
}
shot() { "shot_$compositor" "$shots/$compositor-$platform-$1.png"; }

check_place() {
  local kept="" _ id
  store 0
  for _ in 1 2 3; do
    start_program || { kept+=" (not up)"; break; }
    if [[ $platform == xcb ]]; then
      wait_for x_viewable
      sleep 1  # placed as the user sees it: settled
      id=$(x_main_window)
      [[ -n $id ]] && kept+=" at $(x_corner "$id")"
    fi
    end_program
    kept+=" ->$(setting Left),$(setting Top)"
  done
  if [[ $platform == xcb ]]; then
    echo "$compositor $platform: stored 200,100; 3 restarts (client corner, then written):$kept"
  else
    echo "$compositor $platform: no place natively; stored 200,100; 3 restarts (written):$kept"
  fi
}

switch_workspace() {
  if [[ $compositor == sway ]]; then switch_workspace_sway "$1"; else xdotool set_desktop "$1"; fi
}

check_second_start() {
  store 0
  "workspaces_$compositor" && switch_workspace 0
  start_program || { echo "$compositor $platform: second start: program not up"; return; }
  sleep 1
  echo "$compositor $platform: before: $(window_state)"
  local code
  if "workspaces_$compositor"; then
    switch_workspace 2
    sleep 1
    shot before-second-start
    bounded env QT_QPA_PLATFORM=$platform NO_AT_BRIDGE=1 "$work/manovo2" >>"$work/program.log" 2>&1
    code=$?
    sleep 1  # a window shown afresh maps a moment after the second start ends
    echo "$compositor $platform: second start from workspace 2 (exit $code): $(window_state)"
    if [[ $compositor == gnome-shell ]]; then
      switch_workspace 1
      sleep 1
      gnome_launch
      sleep 3
      echo "$compositor $platform: second start from workspace 1 launched by the shell (with its token): $(window_state)"
    fi
  else
    bounded env QT_QPA_PLATFORM=$platform NO_AT_BRIDGE=1 "$work/manovo2" >>"$work/program.log" 2>&1
    code=$?
    sleep 1
    echo "$compositor $platform: second start (no workspaces; exit $code): $(window_state)"
  fi
  sleep 1
  shot second-start
  end_program
}

# The common case: the window is in the tray, the user starts the program
# again from the workspace they are on (launched by the shell where it can).
check_second_start_from_tray() {
  store 1
  "workspaces_$compositor" && switch_workspace 1
  start_program || { echo "$compositor $platform: second start from the tray: program not up"; return; }
  sleep 1
  echo "$compositor $platform: in the tray: $(window_state)"
  if [[ $compositor == gnome-shell ]]; then
    gnome_launch
    sleep 3
    echo "$compositor $platform: second start from the tray, launched by the shell: $(window_state)"
  else
    bounded env QT_QPA_PLATFORM=$platform NO_AT_BRIDGE=1 "$work/manovo2" >>"$work/program.log" 2>&1
    local code=$?
    sleep 1
    echo "$compositor $platform: second start from the tray (exit $code): $(window_state)"
  fi
  shot second-start-from-tray
  end_program
}

check_stay_on_top() {
  store 0 1
  start_program || return
  if [[ $platform == xcb ]]; then
    wait_for x_viewable
    sleep 1
    local id above=no
    id=$(x_main_window)
    [[ -n $id ]] || { echo "$compositor $platform: stay on top: no X11 window"; end_program; return; }
    xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_ABOVE && above=yes
    echo "$compositor $platform: stay on top stored 1; _NET_SUPPORTED lists ABOVE: $above;" \
      "window state: $(xprop -id "$id" _NET_WM_STATE | sed 's/.*= //; s/.*not found.*/none/')"
    xdotool key --window "$id" alt+s 2>/dev/null
    sleep 1
    shot setup-menu
    xdotool key Escape 2>/dev/null
  else
    echo "$compositor $platform: stay on top: no Wayland protocol keeps a window above; the item is disabled by design"
  fi
  end_program
}

# The tray host's calls to the item, as it makes them on a click.
sni_item() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>/dev/null |
    grep -o "':[0-9.]*/[A-Za-z/]*'" | head -1 | tr -d "'"
}
sni_call() {
  local item
  item=$(sni_item)
  [[ -n $item ]] || return 1
  bounded gdbus call --session --dest "${item%%/*}" --object-path "/${item#*/}" \
    --method "org.kde.StatusNotifierItem.$1" 0 0 >/dev/null 2>&1
}
# A click on a menu entry, as a host that shows the menu sends it.
dbusmenu_click() {
  local item bus id
  item=$(sni_item)
  bus=${item%%/*}
  id=$(bounded gdbus call --session --dest "$bus" --object-path /MenuBar --method com.canonical.dbusmenu.GetLayout 0 'int32 -1' '@as []' |
    grep -o "([0-9]*, {[^}]*'label': <'$1" | grep -o '^([0-9]*' | tr -d '(')
  [[ -n $id ]] || { echo "no entry $1"; return 1; }
  bounded gdbus call --session --dest "$bus" --object-path /MenuBar --method com.canonical.dbusmenu.Event \
    "$id" clicked '<0>' 0 >/dev/null && echo "clicked entry $id"
}

check_tray() {
  store 1
  start_program || { echo "$compositor $platform: tray: not up"; return; }
  sleep 2
  local host item
  host=$("tray_host_$compositor")
  item=$(sni_item)
  echo "$compositor $platform: tray host: $host; item registered: ${item:-none}; after a start into the tray: $(window_state)"
  shot tray-start
  case $compositor in
    sway)
      # The headless seat has no pointer; these are the calls swaybar makes on
      # a left and a right click.
      sni_call ContextMenu
      sleep 1
      echo "$compositor $platform: right click (ContextMenu): $(window_state)"
      sni_call Activate
      sleep 1
      echo "$compositor $platform: left click (Activate): $(window_state)"
      shot tray-left-click ;;
    gnome-shell)
      local at
      at=$(gnome_indicator_centre)
      echo "$compositor $platform: the indicator at $at"
      if [[ $at != none ]]; then
        gnome_click $at
        sleep 1
        shot tray-menu
        at=$(gnome_menu_item_centre 開く)
        echo "$compositor $platform: 開く at $at"
        [[ $at != none ]] && gnome_click $at
        sleep 1
        echo "$compositor $platform: after 開く: $(window_state)"
        shot tray-open
      fi ;;
  esac
  end_program
}

# Two pcmanfm folder windows: natively when `native`, else under XWayland.
open_folders() {
  mkdir -p "$work/folder-a" "$work/folder-b"
  local backend=x11
  [[ $1 == native ]] && backend=wayland
  GDK_BACKEND=$backend pcmanfm -n "$work/folder-a" >>"$work/pcmanfm.log" 2>&1 &
  sleep 2
  GDK_BACKEND=$backend pcmanfm -n "$work/folder-b" >>"$work/pcmanfm.log" 2>&1 &
  sleep 3
}
# The folder windows still open, by their titles (the folders' names).
folder_windows() {
  local titles
  case $compositor in
    sway) titles=$(swaymsg -t get_tree | grep -o '"name": "folder-[ab]"') ;;
    gnome-shell) titles=$(shell_eval 'global.get_window_actors().map(a => a.meta_window.get_title()).join(" ")') ;;
    kwin) titles=$(kwin_js 'workspace.clientList().map(c => c.caption).join(" ")') ;;
    *) titles=$(xwininfo -root -tree | grep '"folder-[ab]"') ;;
  esac
  echo "$(grep -o 'folder-[ab]' <<<"$titles" | sort -u | tr '\n' ' ')"
}

check_folder_closer() {
  local kind
  for kind in x11 native; do
    store 1
    start_program || return
    sleep 2
    open_folders "$kind"
    echo "$compositor $platform: pcmanfm $kind folder windows before: $(folder_windows)"
    shot "folders-$kind-before"
    case $compositor in
      gnome-shell)
        local at
        at=$(gnome_indicator_centre)
        [[ $at != none ]] && gnome_click $at && sleep 1
        at=$(gnome_menu_item_centre フォルダ)
        [[ $at != none ]] && gnome_click $at
        echo "$compositor $platform: clicked フォルダを閉じる in the host's menu at $at" ;;
      *)
        if [[ -n $(sni_item) ]]; then
          echo "$compositor $platform: the host shows no menu; sent the entry's click as a menu host would:" \
            "$(dbusmenu_click フォルダ)"
        else
          echo "$compositor $platform: no tray host: フォルダを閉じる cannot be reached"
        fi ;;
    esac
    sleep 3
    echo "$compositor $platform: pcmanfm $kind folder windows after: $(folder_windows)"
    shot "folders-$kind-after"
    # Any box the program showed.
    [[ $platform == xcb ]] && xwininfo -root -tree | grep -E '"(情報|Information)"' | head -2
    end_program
    for pid in $(pgrep -u "$(id -u)" -x pcmanfm); do
      tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && kill "$pid"
    done
    sleep 1
  done
}

check_compositor() {
  compositor=$1
  if ! start_session "$compositor"; then
    tail -5 "$work/compositor.log"
    end_session
    return
  fi
  echo "$compositor: Wayland $WAYLAND_DISPLAY, X11 $DISPLAY; _NET_SUPPORTED: $(xprop -root _NET_SUPPORTED | sed 's/.*= //')"
  for platform in xcb wayland; do
    check_place
    check_second_start
    check_second_start_from_tray
    check_stay_on_top
    check_tray
    check_folder_closer
  done
  end_session
}

for compositor in "${compositors[@]}"; do
  if [[ $compositor == kwin_x11 ]]; then
    "$here/window-managers.sh" "$build" "$shots" kwin_x11
    continue
  fi
  check_compositor "$compositor"
done
