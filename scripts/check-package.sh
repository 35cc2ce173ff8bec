#!/usr/bin/env bash
# Builds the Debian package from a build folder into a temporary folder,
# unpacks it and checks what a user's system would get: the file list, the
# control fields, the desktop file, the AppStream metainfo, the man pages,
# the icons, lintian, and the unpacked programs themselves.
#   scripts/check-package.sh BUILD_DIR
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
version=$(sed -n 's/^project(Manovo2 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
deb_name="manovo2_${version}_amd64.deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb="$work/out/$deb_name"
[[ -f "$deb" ]] || { echo "FAIL: cpack made no $deb_name" >&2; ls "$work/out" >&2; exit 1; }

unpacked="$work/root"
dpkg-deb -x "$deb" "$unpacked"

# 1. Exactly the expected files.
(cd "$unpacked" && find . \( -type f -o -type l \) | sed 's|^\./|/|' | LC_ALL=C sort) >"$work/files.txt"
diff -u "$root/tests/package/expected-files.txt" "$work/files.txt" || fail "file list differs (expected - / packaged +)"

# 2. Control fields: Depends computed from the binaries (without Qt Network),
#    Monapo recommended first.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == manovo2 ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)'"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for dependency in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libxcb1; do
  grep -qxF "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $(field Depends)"
done
# The single-instance channel is a plain socket: no Qt Network with its
# Kerberos, GSSAPI and proxy libraries.
! grep -qxF libqt6network6 <<<"$depends" || fail "Depends has libqt6network6: $(field Depends)"
# apt installs the first of the alternatives: the face closest to the design.
[[ "$(field Recommends)" == fonts-monapo\ \|* ]] || fail "Recommends does not start with fonts-monapo: $(field Recommends)"
field Depends | grep -qF 'fonts-monapo | fonts-japanese-gothic | fonts-noto-cjk' ||
  fail "Depends lacks a Japanese Gothic font: $(field Depends)"

# 3. Desktop file and metainfo, from the unpacked tree; any remark fails.
desktop="$unpacked/usr/share/applications/manovo2.desktop"
remarks=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[[ -z "$remarks" ]] || fail "desktop-file-validate: $remarks"
# The shell hands a launch its token only when the entry asks for startup
# notification; without one a second start cannot bring the window forward.
grep -qx 'StartupNotify=true' "$desktop" || fail "the desktop file does not ask for startup notification"
# With its network checks: the metainfo names no address, so there is
# nothing to fetch, and an address added later must be one that answers.
appstreamcli validate "$unpacked"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "appstreamcli validate failed"; }
! grep -q '://' "$unpacked"/usr/share/metainfo/*.metainfo.xml || fail "the metainfo names an address"

# The user guide, with every image it shows beside it.
guide="$unpacked/usr/share/doc/manovo2/guide.html"
for image in $(grep -o 'src="[^"]*"' "$guide" | sed 's/^src="//; s/"$//'); do
  [[ -f "$(dirname "$guide")/$image" ]] || fail "guide.html shows $image, which is not installed"
done

# 4. Man pages render without a warning.
for page in manovo2 manovo2-convert; do
  warnings=$(zcat "$unpacked/usr/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)
  [[ -z "$warnings" ]] || fail "groff warns about $page.1: $warnings"
done

# Every option of manovo2-convert --help is in its man page.
rendered=$(zcat "$unpacked/usr/share/man/man1/manovo2-convert.1.gz" | groff -man -t -Tascii -P-cbou 2>/dev/null)
for option in $("$unpacked/usr/bin/manovo2-convert" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -qF -- "$option" <<<"$rendered" || fail "manovo2-convert.1 does not mention $option"
done

# 5. Each hicolor PNG has the size of its folder.
for png in "$unpacked"/usr/share/icons/hicolor/*x*/apps/manovo2.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  size=$(identify -format '%wx%h' "$png")
  [[ "$size" == "$folder" ]] || fail "$png is $size"
done

# 6. The changelog is the package's version.
changelog_version=$(dpkg-parsechangelog -l "$unpacked/usr/share/doc/manovo2/changelog.gz" -S Version)
[[ "$changelog_version" == "$version" ]] || fail "changelog is at $changelog_version"

# 7. The unpacked programs run.
convert="$unpacked/usr/bin/manovo2-convert"
table=$("$convert" 1 atmA) || fail "manovo2-convert 1 atmA failed"
[[ "$table" == *"PaA     1.0133E005"* && "$table" == *"atmA    1 "* ]] || fail "manovo2-convert 1 atmA printed: $table"
[[ "$("$convert" 1 atmA kPaA)" == "101.33" ]] || fail "manovo2-convert 1 atmA kPaA"
[[ "$(env -u DISPLAY "$unpacked/usr/bin/manovo2" --version)" == "manovo2 $version" ]] || fail "manovo2 --version"

# 8. Lintian: no errors. Warnings are listed for the record.
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian reports errors"
cat "$work/lintian.log"

if ((failures > 0)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package $deb_name: all checks passed"
