#!/usr/bin/env bash
# Takes a screenshot of the main window as it first appears: builds the
# layout demo, shows it on a private Xvfb display under openbox and saves
# the screen to docs/screenshot.png (or the path given second). Then the
# same for the version dialog, into version-dialog.png beside it. Last, the
# main window once in each common Japanese font, seen alone through a
# fontconfig of its own, into screenshot-font-<name>.png beside it, for a
# person to check that no unit label is cut or runs into another.
#   scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
output=${2:-$root/docs/screenshot.png}
[[ "$build" = /* ]] || build="$root/$build"
[[ "$output" = /* ]] || output="$PWD/$output"

for tool in Xvfb openbox xprop import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing (run scripts/install-deps.sh)" >&2; exit 1; }
done

cmake --build "$build" --target manovo2_layout_demo
demo="$build/app/manovo2_layout_demo"
[[ -x "$demo" ]] || { echo "screenshot: $demo was not built" >&2; exit 1; }

source "$root/scripts/desktop.sh"
desktop_start "$(mktemp -d)" 420x340x24

# Shows the demo with the given options and saves the screen to $1 once the
# window titled $2 is up. A FONTCONFIG_FILE set for the call reaches the demo.
shoot() {
  local file=$1 title=$2
  shift 2
  QT_QPA_PLATFORM=xcb "$demo" "$@" &
  local pid=$!
  for _ in $(seq 50); do
    xdotool search --name "^$title\$" >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 0.5
  import -window root "$file"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "screenshot: $file"
}

mkdir -p "$(dirname "$output")"
shoot "$output" Manovo2
shoot "$(dirname "$output")/version-dialog.png" "バージョン表示" --version-dialog

# The fonts: a name for the file, and the font's file.
fonts=(
  monapo /usr/share/fonts/truetype/monapo/monapo.ttf
  ipa-p-gothic /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf
  ipa-gothic /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
  ipaex-gothic /usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf
  noto-sans-cjk-jp /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
  vl-gothic /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
  vl-pgothic /usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf
)
fontconfigs=$(mktemp -d)
for ((i = 0; i < ${#fonts[@]}; i += 2)); do
  name=${fonts[i]} file=${fonts[i + 1]}
  [[ -f "$file" ]] || { echo "screenshot: $file is missing (run scripts/install-deps.sh test)" >&2; continue; }
  mkdir -p "$fontconfigs/$name/fonts"
  ln -s "$file" "$fontconfigs/$name/fonts/"
  cat >"$fontconfigs/$name/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$fontconfigs/$name/fonts</dir>
  <cachedir>$fontconfigs/$name/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
  FONTCONFIG_FILE="$fontconfigs/$name/fonts.conf" shoot "$(dirname "$output")/screenshot-font-$name.png" Manovo2
done
rm -rf "$fontconfigs"
