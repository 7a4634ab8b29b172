#!/usr/bin/env bash
# Installing: an install of the built tree into a scratch folder holds exactly
# the expected files, with a desktop entry and AppStream metadata that
# validate and name them, and a manual page made from the program; the
# Debian package made from the same tree carries its version, libraries and
# fonts, and the program unpacked from it opens a file in a window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/real/xvfb.sh

build=${KELVANE_BUILD_DIR:-build}
work=$(mktemp -d)
# Installing and packaging leave a manifest in the build tree; it goes too
# unless it was there before.
had_manifest=no
[[ -e "$build/install_manifest.txt" ]] && had_manifest=yes
cleanup() {
  stop_all
  rm -rf "$work"
  [[ $had_manifest == yes ]] || rm -f "$build/install_manifest.txt"
}
trap cleanup EXIT

fail() {
  echo "$*" >&2
  exit 1
}

[[ -x "$build/kelvane" && -f "$build/CPackConfig.cmake" ]] ||
  fail "no built tree in $build: run scripts/build first"

# Relative to the prefix.
expected_files="bin/kelvane
share/applications/kelvane.desktop
share/man/man1/kelvane.1.gz
share/metainfo/example.kelvane.kelvane.metainfo.xml
share/icons/hicolor/16x16/apps/kelvane.png
share/icons/hicolor/32x32/apps/kelvane.png
share/icons/hicolor/48x48/apps/kelvane.png
share/icons/hicolor/64x64/apps/kelvane.png
share/icons/hicolor/128x128/apps/kelvane.png
share/icons/hicolor/256x256/apps/kelvane.png"
icon_sizes="16 32 48 64 128 256"

# Files only, sorted, as "usr/..." whatever the listing's own leading part.
expected_list=$(sed 's|^|usr/|' <<<"$expected_files" | LC_ALL=C sort)

echo "-- install into a scratch folder"
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
actual_list=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [[ "$actual_list" != "$expected_list" ]]; then
  diff <(echo "$expected_list") <(echo "$actual_list") >&2 || true
  fail "the install holds other files than expected (- expected, + installed)"
fi

entry="$root/usr/share/applications/kelvane.desktop"
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[[ -z "$validation" ]] || fail "desktop-file-validate: $validation"

# The entry starts the installed program, shows the installed icon, is
# offered for any file, and matches the window's class for task bars.
field() { sed -n "s/^$1=//p" "$entry"; }
exec_line=$(field Exec)
[[ -x "$root/usr/bin/${exec_line%% *}" ]] || fail "Exec=$exec_line names no installed program"
[[ "$exec_line" == *' %f' ]] || fail "Exec=$exec_line does not take the file to open"
[[ "$(field MimeType)" == *'application/octet-stream;'* ]] || fail "MimeType does not cover binary files"
# English by default, as a menu in any language expects, and Japanese where
# the desktop speaks it.
for key in Name GenericName Comment; do
  value=$(field "$key")
  [[ -n "$value" ]] || fail "the entry has no $key"
  LC_ALL=C grep -q '^[ -~]*$' <<<"$value" || fail "$key=$value is not English"
done
for key in 'GenericName\[ja\]' 'Comment\[ja\]'; do
  LC_ALL=C grep -q '[^ -~]' <<<"$(field "$key")" || fail "the entry has no Japanese ${key//\\/}"
done
icon=$(field Icon)
for size in $icon_sizes; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [[ -f "$png" ]] || fail "Icon=$icon has no ${size}x${size} picture"
  file -b "$png" | grep -q "^PNG image data, $size x $size," ||
    fail "${size}x${size}/apps/$icon.png is $(file -b "$png")"
done

version=$(sed -n 's/^project(Kelvane VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)

# The metadata validates offline, and names the desktop entry, the program
# and this version.
metainfo="$root/usr/share/metainfo/example.kelvane.kelvane.metainfo.xml"
validation=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $validation"
grep -q '<launchable type="desktop-id">kelvane.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not launch kelvane.desktop"
grep -q '<binary>kelvane</binary>' "$metainfo" || fail "the metadata does not provide the program"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata's release is not $version"
for part in 'summary xml:lang="ja"' 'p xml:lang="ja"' '<summary>' 'screenshot type="default"' content_rating; do
  grep -q "$part" "$metainfo" || fail "the metadata has no $part"
done

# The manual page: the program's own options and version, and every key
# (each a heading of its own: a word in a sentence does not count). Lines
# too long for the page would make troff complain, here on standard error.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/kelvane.1.gz" 2>&1) || fail "man: $page"
[[ "$page" != *troff:* ]] || fail "man: $(grep troff: <<<"$page")"
for part in '--goto ADDRESS' '--version' "Kelvane $version" '最近使ったファイル'; do
  grep -qF -- "$part" <<<"$page" || fail "the manual page lacks $part"
done
for key in '0–9, A–F' 'Left, Right, Up, Down' 'Home, End' 'Page Up, Page Down' 'Ctrl+Home, Ctrl+End' \
  'Delete, Backspace' 'Shift + 上の移動キー' 'Ctrl+A; Esc' 'Ctrl+X, Ctrl+C, Ctrl+V' 'Insert' '右クリック' \
  'Ctrl+N, Ctrl+O' 'Ctrl+S, Ctrl+Shift+S' 'Ctrl+W, Ctrl+Q, Alt+X' 'Ctrl+Z; Ctrl+Y, Ctrl+Shift+Z' \
  'Ctrl+F; F3; Shift+F3' 'Ctrl+H' 'Ctrl+G' 'Ctrl+E'; do
  grep -qE "^ {7}$(sed 's/[]+.*^$[]/\\&/g' <<<"$key")( |$)" <<<"$page" || fail "the manual page lacks the key $key"
done
# The SYNOPSIS says how to call the program; the DESCRIPTION starts with what it does.
description=$(sed -n '/^DESCRIPTION$/{n;p;q}' <<<"$page")
[[ "$description" == *'ファイルを16進数で表示し、編集します。'* ]] ||
  fail "the DESCRIPTION starts with: $description"

echo "-- Debian package"
arch=$(dpkg --print-architecture)
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/deb/kelvane_${version}_${arch}.deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"); made: $(cd "$work/deb" && ls ./*.deb 2>/dev/null)"

dpkg-deb --info "$deb" >/dev/null || fail "dpkg-deb cannot read the package"
[[ "$(dpkg-deb --field "$deb" Package)" == kelvane ]] || fail "package name is not kelvane"
[[ "$(dpkg-deb --field "$deb" Version)" == "$version" ]] ||
  fail "package version $(dpkg-deb --field "$deb" Version), not $version"
[[ "$(dpkg-deb --field "$deb" Architecture)" == "$arch" ]] || fail "package is not for $arch"
[[ "$(dpkg-deb --field "$deb" Section)" == editors ]] || fail "package section is not editors"
depends=$(dpkg-deb --field "$deb" Depends)
for wanted in 'libqt6widgets6' 'zlib1g' 'libssl3' 'fonts-ipafont-gothic | fonts-noto-cjk' 'fonts-liberation'; do
  [[ "$depends" == *"$wanted"* ]] || fail "Depends lacks $wanted: $depends"
done

contents=$(dpkg-deb --contents "$deb")
packed_list=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$contents" | LC_ALL=C sort)
if [[ "$packed_list" != "$expected_list" ]]; then
  diff <(echo "$expected_list") <(echo "$packed_list") >&2 || true
  fail "the package holds other files than expected (- expected, + packed)"
fi
awk '$2 != "root/root" { bad = 1; print } END { exit bad }' <<<"$contents" >&2 ||
  fail "package entries above are not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/bin/kelvane$' <<<"$contents" || fail "the packed program is not 0755"

echo "-- the packed program opens a file"
unpacked="$work/unpacked"
dpkg -x "$deb" "$unpacked"
printf '\x00\x11\x22\x33' >"$work/sample.bin"
start_xvfb
QT_QPA_PLATFORM=xcb "$unpacked/usr/bin/kelvane" "$work/sample.bin" >"$work/program.log" 2>&1 &
APP_PIDS+=($!)
window=$(wait_for_window "sample.bin - Kelvane" 10) || fail "no window for sample.bin: $(cat "$work/program.log")"
kill -0 "${APP_PIDS[0]}" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
wm_class=$(xprop -id "$window" WM_CLASS)
[[ "$wm_class" == *"\"$(field StartupWMClass)\"" ]] ||
  fail "window class ($wm_class) is not the entry's StartupWMClass=$(field StartupWMClass)"
[[ ! -s "$work/program.log" ]] || fail "the program printed: $(cat "$work/program.log")"
echo "installed and packaged: $(basename "$deb")"
