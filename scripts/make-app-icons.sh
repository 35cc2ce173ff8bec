#!/usr/bin/env bash
# Renders the desktop icon sizes from data/icons/manovo2.svg (needs
# rsvg-convert, Debian package librsvg2-bin). The PNGs are committed, so the
# build needs no SVG renderer; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "data/icons/manovo2-$size.png" data/icons/manovo2.svg
done
