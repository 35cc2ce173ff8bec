#!/usr/bin/env bash
# Whole-process start-up time of the window program: from exec until its
# main window is mapped, on a private Xvfb with openbox, median of N runs.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
runs=${2:-15}
[[ "$build" = /* ]] || build="$root/$build"

work=$(mktemp -d /tmp/manovo2-startup-XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

display=120
while [[ -e "/tmp/.X$display-lock" ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

mkdir -m 0700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
cp "$build/app/manovo2" "$work/manovo2"
printf '[Setup]\r\nStayInTrayAtRun=0\r\n' > "$work/manovo2.ini"

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$work/manovo2" >/dev/null 2>&1 &
  pid=$!
  # Whole outputs into variables: "grep -q" closing a pipe early would
  # fail the pipeline under pipefail and hide a mapped window.
  while :; do
    tree=$(xwininfo -root -tree 2>/dev/null || true)
    id=$(awk '/"Manovo2": \("manovo2"/{print $1; exit}' <<<"$tree")
    if [[ -n "$id" ]]; then
      info=$(xwininfo -id "$id" 2>/dev/null || true)
      [[ "$info" == *IsViewable* ]] && break
    fi
    sleep 0.005
  done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  kill "$pid"; wait "$pid" 2>/dev/null || true
  printf '[Setup]\r\nStayInTrayAtRun=0\r\n' > "$work/manovo2.ini"
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "start to mapped window, ms: median ${sorted[$(( runs / 2 ))]}, min ${sorted[0]}, max ${sorted[$(( runs - 1 ))]} ($runs runs)"
