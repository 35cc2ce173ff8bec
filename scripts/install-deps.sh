#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# only when some are missing, so repeated `make` runs stay fast and offline.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libxcb1-dev libxcb-ewmh-dev libxcb-xfixes0-dev qt6-translations-l10n
  fonts-monapo fonts-ipafont-gothic
  xvfb xauth openbox trayer xdotool x11-utils imagemagick
  pcmanfm dbus-x11
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
