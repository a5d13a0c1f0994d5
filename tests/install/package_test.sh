#!/usr/bin/env bash
# scripts/package builds the Debian package: its files, its control fields, lintian where it is
# installed. Skipped (77) where dpkg-deb is missing.
#   package_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir="$1"
version="$2"
command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null || {
    echo "dpkg-deb or dpkg-shlibdeps missing: skipped"
    exit 77
}
build="$(mktemp -d)"
trap 'rm -rf "$build"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$source_dir/scripts/package" "$build" >/dev/null
arch="$(dpkg --print-architecture)"
deb="$build/ironmarch-editor_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$build")"

expected="./usr/games/ironmarch-editor
./usr/games/ironmarch-make-saves
./usr/share/bash-completion/completions/ironmarch-editor
./usr/share/bash-completion/completions/ironmarch-make-saves
./usr/share/doc/ironmarch-editor/LICENSE
./usr/share/doc/ironmarch-editor/README.md
./usr/share/doc/ironmarch-editor/changelog.gz
./usr/share/doc/ironmarch-editor/copyright
./usr/share/doc/ironmarch-editor/ironmarch-editor.schema.json
./usr/share/man/man6/ironmarch-editor.6.gz
./usr/share/man/man6/ironmarch-make-saves.6.gz"
found="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)"
[ "$found" = "$expected" ] || fail "package files differ:
$(diff <(echo "$expected") <(echo "$found"))"
owners="$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)"
[ "$owners" = "root/root" ] || fail "files not owned by root: $owners"

# The matches below read all their input (grep without -q): under pipefail, a grep that quits
# at the first match fails the pipeline when its writer then gets SIGPIPE.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ironmarch-editor ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Depends | grep 'libc6 (>= ' >/dev/null || fail "Depends lacks libc6: $(field Depends)"
field Depends | grep 'libstdc++6 (>= ' >/dev/null ||
    fail "Depends lacks libstdc++6: $(field Depends)"
[ "$(field Description | head -1)" = "full-screen editor for the saved games of Ironmarch" ] ||
    fail "Description: $(field Description | head -1)"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no long description"
field Description | grep 'Ironmarch, an old DOS game' >/dev/null ||
    fail "the description does not say what Ironmarch is: $(field Description)"

# The programs in the package run: the editor prints a demo save without a terminal.
root="$build/root"
mkdir "$root"
dpkg-deb -x "$deb" "$root"
"$root/usr/games/ironmarch-make-saves" "$build/saves"
"$root/usr/games/ironmarch-editor" --print "$build/saves/DEMO.SAV" | head -1 |
    grep -qx 'Day: 12  Marsh of Vell, 2nd week' || fail "--print from the package"
dpkg-deb -x "$deb" "$root"
grep -q '^Copyright: 2026 the Ironmarch Editor developers' \
    "$root/usr/share/doc/ironmarch-editor/copyright" || fail "copyright"

if command -v lintian >/dev/null; then
    lintian --fail-on error,warning "$deb" 2>&1 | grep -v 'running with root privileges' || true
    lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian"
fi
echo "package $deb checked"
