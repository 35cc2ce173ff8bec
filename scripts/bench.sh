#!/usr/bin/env bash
# Runs the benchmarks of a build folder: the formatter, one keystroke
# through the window, and the whole-process start-up and idle figures
# beside the floor program.
set -euo pipefail
build=${1:-build}
bench=$(cd "$(dirname "$0")/../bench" && pwd)
"$build/bench/core_bench" --benchmark_min_time=0.2
"$build/bench/keystroke_bench" --benchmark_enable_random_interleaving=true
"$build/bench/font_answers_bench"
# The first start (a new HOME: the window's font answers worked out) and the
# everyday start (the HOME and its kept answers from the start before).
"$bench/startup.sh" "$build"
MANOVO2_REPEAT_START=1 "$bench/startup.sh" "$build"
"$bench/idle.sh" "$build"
"$bench/memory.sh" "$build"
