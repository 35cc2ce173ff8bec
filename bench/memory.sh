#!/usr/bin/env bash
# Memory at the window: the resident set of the program with its window
# shown and of the floor program (bench/floor_window.cpp: the same window
# and fonts built by the toolkit alone), in paired samples: each sample
# starts both (alternating which goes first) in fresh HOMEs, reads their
# VmRSS once the window is up and settled, and ends them. The resident set
# moves by a few hundred kB from start to start (which file pages the
# kernel maps around each fault, the heap's growth), so one pair says
# little: the figure is the median of the per-sample differences. Then
# /proc/PID/smaps summed by mapping: the program's largest mappings in the
# median sample, and where it differs from the floor, each mapping's median
# difference over the samples, largest first.
#   bench/memory.sh [BUILD_DIR] [MAPPINGS] [SAMPLES]  (defaults: build, 25, 7)
# MANOVO2_PROGRAM=path measures another build of the program;
# MANOVO2_FLOOR=path another floor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
top=${2:-25}
samples=${3:-7}
[[ "$build" = /* ]] || build="$root/$build"
cmake --build "$build" --target manovo2 manovo2_floor window_probe >/dev/null
program=${MANOVO2_PROGRAM:-$build/app/manovo2}
floor_program=${MANOVO2_FLOOR:-$build/bench/manovo2_floor}
source "$root/scripts/desktop.sh"
desktop_probe=$build/bench/window_probe

work=$(mktemp -d /tmp/manovo2-memory-XXXXXX)
desktop_start "$work"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# Rss per mapping name (anonymous ones as [anon]; the sample's HOME as ~, so
# that samples compare), in kB.
by_mapping() {
  awk -v home="$HOME/" '
    /^[0-9a-f]+-[0-9a-f]+ / {
      name = (NF >= 6) ? $6 : "[anon]"; for (i = 7; i <= NF; ++i) name = name " " $i
      if (index(name, home) == 1) name = "~/" substr(name, length(home) + 1)
      next
    }
    /^Rss:/ { rss[name] += $2 }
    END { for (n in rss) if (rss[n] > 0) printf "%8d kB  %s\n", rss[n], n }' "/proc/$1/smaps" | sort -rn
}

# Starts a program in the current HOME, waits for its window TITLE and for
# the work after its first paint to end, and leaves its VmRSS in `rss` and
# its mappings in $work/NAME.SAMPLE; then ends it.
measure() {
  local title=$1 name=$2 pid
  shift 2
  "$@" >/dev/null 2>&1 &
  pid=$!
  desktop_pids+=($pid)
  wait_viewable "$title"
  sleep 2
  rss=$(rss_kb "$pid")
  by_mapping "$pid" >"$work/$name.$sample"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

program_sample() {
  fresh_home
  cp "$program" "$HOME/manovo2"
  printf '[Setup]\r\nStayInTrayAtRun=0\r\n' >"$HOME/manovo2.ini"
  measure Manovo2 program "$HOME/manovo2"
  program_rss=$rss
}

floor_sample() {
  fresh_home
  measure Floor floor "$floor_program"
  floor_rss=$rss
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

program_all=()
floor_all=()
differences=()
for sample in $(seq "$samples"); do
  if ((sample % 2)); then program_sample; floor_sample; else floor_sample; program_sample; fi
  program_all+=("$program_rss")
  floor_all+=("$floor_rss")
  differences+=("$((program_rss - floor_rss))")
done
difference=$(median "${differences[@]}")

echo "RSS at the window, $samples paired samples: Manovo2 median $(median "${program_all[@]}") kB," \
  "floor median $(median "${floor_all[@]}") kB, median difference $difference kB"
echo "  Manovo2 (kB):      ${program_all[*]}"
echo "  floor (kB):        ${floor_all[*]}"
echo "  differences (kB):  ${differences[*]}"
# The sample whose difference is the median one (the first such) stands for
# the program's mappings.
for sample in $(seq "$samples"); do
  [[ "${differences[sample - 1]}" == "$difference" ]] && break
done
[[ "${differences[sample - 1]}" == "$difference" ]] || sample=1
echo "Manovo2 by mapping (Rss, sample $sample):"
head -n "$top" "$work/program.$sample"
echo "fonts:"
grep -i -E '\.(ttf|otf|ttc|pfb)' "$work/program.$sample" || echo "        (none)"
echo "Manovo2 minus floor, by mapping (median over the samples, kB; the copied program binary shows under its own name):"
# Each mapping's difference in each sample (a mapping missing from one side
# counts as 0 there), then its median.
for sample in $(seq "$samples"); do
  awk 'NR == FNR { floor[substr($0, 14)] = $1; next }
       { name = substr($0, 14); print $1 - floor[name] "\t" name; delete floor[name] }
       END { for (n in floor) print -floor[n] "\t" n }' "$work/floor.$sample" "$work/program.$sample"
done | awk -F '\t' -v samples="$samples" '
  { d[$2, ++n[$2]] = $1 }
  END {
    for (name in n) {
      k = 0
      for (i = n[name] + 1; i <= samples; ++i) v[++k] = 0
      for (i = 1; i <= n[name]; ++i) v[++k] = d[name, i]
      for (i = 2; i <= k; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
      m = (k % 2) ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2
      if (m != 0) printf "%8d kB  %s\n", m, name
    }
  }' | sort -rn | head -n "$top"
