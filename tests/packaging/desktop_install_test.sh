#!/usr/bin/env bash
# The installed program on a Linux desktop: installs the build into a temporary prefix, checks
# the desktop entry with desktop-file-validate, that a .zd file (and a file carrying only the
# native signature) is the program's document type for the desktop's MIME lookup, and that the
# entry's Exec line hands its files to the running instance.
#   desktop_install_test.sh <build folder> <instance helper>
# Exit 77 (skipped) where the desktop tools are not installed.
set -euo pipefail
build="$1"
helper="$2"
for tool in desktop-file-validate update-mime-database xdg-mime; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (Debian desktop-file-utils, shared-mime-info, xdg-utils)"
        exit 77
    fi
done
work="$(mktemp -d)"
trap '[[ -n "${server:-}" ]] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAILED: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
entry="$prefix/share/applications/zandor.desktop"
[[ -f "$entry" ]] || fail "no desktop entry at $entry"
[[ -x "$prefix/bin/zandor" ]] || fail "no program at $prefix/bin/zandor"
for size in 16 22 24 32 48 64 128 256; do
    [[ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/zandor.png" ]] || fail "no ${size}px icon"
done
[[ -f "$prefix/share/icons/hicolor/scalable/apps/zandor.svg" ]] || fail "no scalable icon"
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx 'MimeType=application/x-zandor-document;' "$entry" || fail "entry without the document type"
grep -qx 'Categories=Graphics;Engineering;3DGraphics;' "$entry" || fail "entry categories"

# The document type, by name and by content.
[[ -f "$prefix/share/mime/mime.cache" ]] || update-mime-database "$prefix/share/mime"
printf 'Modeling\001\002\004\004\010\004\004rest' >"$work/part.zd"
cp "$work/part.zd" "$work/signature-only"
printf 'plain words' >"$work/notes.txt"
export XDG_DATA_DIRS="$prefix/share:/usr/share"
export XDG_DATA_HOME="$work/data-home"
for f in part.zd signature-only; do
    type="$(xdg-mime query filetype "$work/$f")"
    [[ "$type" == "application/x-zandor-document" ]] || fail "$f has type '$type'"
done
type="$(xdg-mime query filetype "$work/notes.txt")"
[[ "$type" != "application/x-zandor-document" ]] || fail "a text file taken for a document"

# The Exec line, as the desktop runs it for two files, hands them to the running instance.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -m 700 "$XDG_RUNTIME_DIR/zandor"
cp "$work/part.zd" "$work/second part.zd"
"$helper" serve "$XDG_RUNTIME_DIR/zandor" zandor 2 "$work/records" &
server=$!
for _ in $(seq 100); do [[ -f "$work/records.ready" ]] && break; sleep 0.1; done
[[ -f "$work/records.ready" ]] || fail "the first instance did not start"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
program="${exec_line%% *}"
[[ "${exec_line#* }" == "%F" ]] || fail "Exec line '$exec_line' does not end in %F"
QT_QPA_PLATFORM=offscreen timeout 60 "$program" "$work/part.zd" "$work/second part.zd" \
    || fail "the second start did not hand over (exit $?)"
wait "$server" || fail "the first instance did not get both files"
server=
expected="$(printf 'O %s\nO %s' "$work/part.zd" "$work/second part.zd")"
[[ "$(cat "$work/records")" == "$expected" ]] || { cat "$work/records"; fail "records differ"; }
echo "desktop install: entry valid, document type known, files handed over"
