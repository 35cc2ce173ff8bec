#!/usr/bin/env bash
# Starts many copies of the program at once, offscreen, several times, and
# says how many are running once the others have ended (one is right).
#   scripts/start-burst.sh PROGRAM BURSTS COPIES [kill|keep] [no-runtime-dir]
# kill: the running copy is killed with SIGKILL before the next burst, so
#       each burst finds the lock and socket of a dead copy;
# keep: it stays running into the next burst, which must all end.
# no-runtime-dir: XDG_RUNTIME_DIR unset and the temporary folder a copy
#       could once fall back to pre-created open to everybody, as another
#       user could.
# Either way the copies get a home of their own (the instance lock).
set -u
program=${1:?program}; bursts=${2:-5}; copies=${3:-100}
mode=${4:-kill}; place=${5:-}
scratch=$(mktemp -d)
cp "$program" "$scratch/manovo2"
export QT_QPA_PLATFORM=offscreen
unset DISPLAY
export HOME=$scratch/home
mkdir -p "$HOME"
if [ "$place" = no-runtime-dir ]; then
  unset XDG_RUNTIME_DIR XDG_STATE_HOME
  export TMPDIR=$scratch
  mkdir -m 777 "$scratch/manovo2-$(id -u)"
else
  export XDG_RUNTIME_DIR=$scratch/run
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

alive() { local n=0 p; for p in "$@"; do kill -0 "$p" 2>/dev/null && n=$((n + 1)); done; echo $n; }

kept=""
for burst in $(seq "$bursts"); do
  pids=()
  for _ in $(seq "$copies"); do "$scratch/manovo2" >/dev/null 2>&1 & pids+=($!); done
  for _ in $(seq 600); do
    [ "$(alive "${pids[@]}" $kept)" -le 1 ] && break
    sleep 0.1
  done
  sleep 1  # a copy that wrongly stayed has had time to show it
  running=()
  for p in "${pids[@]}" $kept; do kill -0 "$p" 2>/dev/null && running+=("$p"); done
  echo "burst $burst: $copies started, ${#running[@]} copy running"
  if [ "$mode" = kill ]; then
    for p in "${running[@]}"; do { kill -9 "$p"; wait "$p"; } 2>/dev/null; done
    kept=""
  else
    kept=${running[*]}
  fi
done
for p in $kept; do { kill -9 "$p"; wait "$p"; } 2>/dev/null; done
rm -rf "$scratch"
