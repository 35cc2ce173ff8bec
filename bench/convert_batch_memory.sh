#!/usr/bin/env bash
# Peak memory of manovo2-convert --batch fed one enormous line (the digit 7
# repeated), and the time it takes to skip it. The line is reported and
# skipped, so the peak stays that of a short run whatever its length.
#
#   bench/convert_batch_memory.sh [BUILD_DIR] [MEBIBYTES]   (defaults: build, 400)
set -euo pipefail

build=${1:-build}
mebibytes=${2:-400}
convert="$build/app/manovo2-convert"
[[ -x "$convert" ]] || { echo "no $convert: build first" >&2; exit 1; }

report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
head -c "${mebibytes}M" /dev/zero | tr '\0' 7 |
  /usr/bin/time -f '%M %e' -o "$report" "$convert" --batch >/dev/null || status=$?
read -r peak_kib seconds < <(tail -n 1 "$report")
baseline=$(printf '1 atmA\n' | /usr/bin/time -f '%M' "$convert" --batch 2>&1 >/dev/null)
echo "one ${mebibytes} MiB line: peak RSS ${peak_kib} KiB in ${seconds} s (exit ${status});" \
     "a one-line run: ${baseline} KiB"
