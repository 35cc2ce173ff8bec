#!/usr/bin/env bash
# Starts the program from a build folder.
set -euo pipefail
build=${1:-build}
if [[ -x "$build/app/manovo2" ]]; then
  exec "$build/app/manovo2"
fi
exec "$build/app/manovo2-convert" 1 atmA
