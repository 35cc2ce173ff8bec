#!/usr/bin/env bash
# Runs the benchmarks of a build folder.
set -euo pipefail
build=${1:-build}
"$build/bench/core_bench" --benchmark_min_time=0.2
