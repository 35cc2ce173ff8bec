#!/usr/bin/env bash
# Memory at the window: the resident set of the program with its window
# shown and of the floor program (bench/floor_window.cpp: the same window
# and fonts built by the toolkit alone), and their /proc/PID/smaps summed
# by mapping: the program's largest mappings, then where it differs from
# the floor, largest difference first.
#   bench/memory.sh [BUILD_DIR] [MAPPINGS]     (defaults: build, 25)
# MANOVO2_PROGRAM=path measures another build of the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
top=${2:-25}
[[ "$build" = /* ]] || build="$root/$build"
cmake --build "$build" --target manovo2 manovo2_floor window_probe >/dev/null
program=${MANOVO2_PROGRAM:-$build/app/manovo2}
source "$root/scripts/desktop.sh"
desktop_probe=$build/bench/window_probe

work=$(mktemp -d /tmp/manovo2-memory-XXXXXX)
desktop_start "$work"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# Rss per mapping name (anonymous ones as [anon]), in kB.
by_mapping() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; for (i = 7; i <= NF; ++i) name = name " " $i; next }
    /^Rss:/ { rss[name] += $2 }
    END { for (n in rss) if (rss[n] > 0) printf "%8d kB  %s\n", rss[n], n }' "/proc/$1/smaps" | sort -rn
}

fresh_home
cp "$program" "$HOME/manovo2"
printf '[Setup]\r\nStayInTrayAtRun=0\r\n' >"$HOME/manovo2.ini"
"$HOME/manovo2" >/dev/null 2>&1 &
pid=$!
desktop_pids+=($pid)
wait_viewable Manovo2
sleep 2
program_rss=$(rss_kb "$pid")
mappings=$(by_mapping "$pid")

fresh_home
"$build/bench/manovo2_floor" >/dev/null 2>&1 &
floor=$!
desktop_pids+=($floor)
wait_viewable Floor
sleep 2
floor_rss=$(rss_kb "$floor")
floor_mappings=$(by_mapping "$floor")

echo "RSS at the window: Manovo2 ${program_rss} kB, floor ${floor_rss} kB, difference $((program_rss - floor_rss)) kB"
echo "Manovo2 by mapping (Rss):"
head -n "$top" <<<"$mappings"
echo "fonts:"
grep -i -E '\.(ttf|otf|ttc|pfb)' <<<"$mappings" || echo "        (none)"
echo "Manovo2 minus floor, by mapping (kB; the copied program binary shows under its own name):"
awk 'NR == FNR { floor[substr($0, 14)] = $1; next }
     { name = substr($0, 14); d = $1 - floor[name]; delete floor[name]; if (d != 0) printf "%8d kB  %s\n", d, name }
     END { for (n in floor) printf "%8d kB  %s\n", -floor[n], n }' \
  <(cat <<<"$floor_mappings") <(cat <<<"$mappings") | sort -rn | head -n "$top"
