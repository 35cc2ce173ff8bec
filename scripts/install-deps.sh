#!/usr/bin/env bash
# Installs the Debian packages a make target needs, only when some are
# missing, so repeated `make` runs stay fast and offline.
#   scripts/install-deps.sh build     building and running the program
#   scripts/install-deps.sh package   ... and building the Debian package
#   scripts/install-deps.sh test      ... and the tests, benchmarks and checks
set -euo pipefail

set_name=${1:-test}

# Compiler, Qt (with lupdate and lrelease) and X11 headers, and the Japanese fonts the window maps its
# font to.
build=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-tools-dev qt6-l10n-tools libxcb1-dev libxcb-xfixes0-dev qt6-translations-l10n
  fonts-monapo fonts-ipafont-gothic
)
# CPack's Debian generator computes Depends with dpkg-shlibdeps and looks at
# the binaries with file.
package=(dpkg-dev file)
# GoogleTest and Google Benchmark; a private X desktop for the tests (Xvfb,
# two window managers, a tray host, a file manager, xdotool, ImageMagick); a
# private Wayland session (weston with XWayland, and Qt's Wayland platform;
# sway, whose workspaces a second start must reach);
# the package checks (lintian, the desktop-file and AppStream validators, groff
# for the man pages, time for the memory benchmark); the other common
# Japanese fonts, each of which the label layout is tested with.
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipaexfont-gothic fonts-noto-cjk fonts-vlgothic
  xvfb xauth openbox icewm trayer xdotool x11-utils imagemagick
  pcmanfm dbus-x11
  weston xwayland qt6-wayland sway
  lintian desktop-file-utils appstream groff-base time
  clang libclang-rt-14-dev
)

case "$set_name" in
  build) packages=("${build[@]}") ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  test) packages=("${build[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "install-deps: unknown set '$set_name' (build, package or test)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
# sudo's env_reset drops the environment, so the frontend is set on the
# command itself: apt must never stop to ask on the terminal.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || {
    echo "install-deps: these packages are missing and sudo is not installed: ${missing[*]}" >&2
    echo "install-deps: as root, run: apt-get install sudo (and add yourself to the sudo group)" >&2
    exit 1
  }
  as_root=(sudo "${as_root[@]}")
fi
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
