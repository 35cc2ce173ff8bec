#!/usr/bin/env bash
# Every text marked in the code has a finished translation in each .ts file,
# and no .ts file keeps a text the code no longer has: lupdate reads the
# code into a copy of each file, which must come out with no unfinished
# entry and none vanished.
#   ts_complete_test.sh LUPDATE SOURCE_DIR
set -euo pipefail
lupdate=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for ts in "$root"/translations/*.ts; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -silent -tr-function-alias QT_TRANSLATE_NOOP+=MANOVO2_TEXT -locations none \
    "$root/core" "$root/desktop" "$root/ui" "$root/app" -ts "$copy"
  if grep -q 'type="unfinished"\|type="vanished"\|type="obsolete"' "$copy"; then
    echo "$(basename "$ts"): texts without a finished translation, or no longer in the code:" >&2
    grep -B2 'type="unfinished"\|type="vanished"\|type="obsolete"' "$copy" | grep '<source>' >&2
    status=1
  fi
done
exit $status
