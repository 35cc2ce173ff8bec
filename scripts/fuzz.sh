#!/usr/bin/env bash
# Runs each fuzz target for a set time and prints what it did.
#   scripts/fuzz.sh BUILD_DIR SECONDS
# New corpus entries go to BUILD_DIR/fuzz/found/<name>, crashing inputs to
# BUILD_DIR/fuzz/crashes/. Ends non-zero when a target found a fault.
set -euo pipefail

build=${1:?build folder}
seconds=${2:-300}
here=$(cd "$(dirname "$0")/.." && pwd)
status=0

printf '%-9s %12s %8s %8s %s\n' target runs cov ft result
for name in parse format settings protocol; do
  log="$build/fuzz/$name.log"
  mkdir -p "$build/fuzz/found/$name" "$build/fuzz/crashes"
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/fuzz/crashes/" \
      "$build/fuzz/found/$name" "$here/fuzz/corpus/$name" >"$log" 2>&1; then
    result=ok
  else
    result="FAULT (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  printf '%-9s %12s %8s %8s %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
