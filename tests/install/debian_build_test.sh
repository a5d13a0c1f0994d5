#!/usr/bin/env bash
# The Debian source package: dpkg-buildpackage -us -uc builds it and its binary package from a
# copy of the tree, lintian shows no tag at all on the .changes of both, not even with -I and
# --pedantic (and no override, which lintian would report unused), a second build gives the same
# .deb bytes, the package holds what it should and its programs run. In CI (CI=true, as root)
# the package is also installed with apt, used, and purged with nothing left. Skipped (77)
# where dpkg-buildpackage or debhelper is missing.
#   debian_build_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir="$1"
version="$2"
command -v dpkg-buildpackage >/dev/null && command -v dh >/dev/null || {
    echo "dpkg-buildpackage or debhelper missing: skipped"
    exit 77
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The tree as the sources have it (tracked and new files, nothing ignored such as build/).
tree="$work/src/ironmarch-editor-$version"
mkdir -p "$tree"
# A checkout of another user's (the suite run as nobody) is still read as one.
git_in() { git -c safe.directory="$source_dir" -C "$source_dir" "$@"; }
if git_in rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source_dir" && git_in ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    (cd "$source_dir" && tar --exclude='./build*' --exclude=node_modules --exclude=.git -cf - .) |
        tar -C "$tree" -xf -
fi

build() {
    (cd "$tree" && dpkg-buildpackage -us -uc >"$work/build-$1.log" 2>&1) ||
        { tail -40 "$work/build-$1.log" >&2; fail "dpkg-buildpackage ($1)"; }
    mkdir "$work/$1"
    mv "$work/src"/*.deb "$work/src"/*.changes "$work/src"/*.buildinfo "$work/src"/*.dsc \
        "$work/src"/*.tar.* "$work/$1/"
}
start=$(date +%s)
build first
build second
echo "two builds in $(($(date +%s) - start)) s"
arch="$(dpkg --print-architecture)"
deb="$work/first/ironmarch-editor_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work/first")"
for f in "$work"/first/*.deb; do
    cmp "$f" "$work/second/$(basename "$f")" || fail "$(basename "$f") differs between two builds"
done

[ -f "$source_dir/debian/copyright" ] && [ ! -L "$source_dir/debian/copyright" ] ||
    fail "debian/copyright is no file of its own"
if command -v lintian >/dev/null; then
    changes="$work/first/ironmarch-editor_${version}_${arch}.changes"
    # Every line but lintian's notes (N:) is a tag or a failure of lintian itself.
    tags="$(lintian -I --pedantic --fail-on none "$changes" 2>&1 |
        grep -v -e 'running with root privileges' -e '^N: ' || true)"
    [ -z "$tags" ] || fail "lintian: $tags"
fi

expected="./usr/games/ironmarch-editor
./usr/games/ironmarch-make-saves
./usr/share/bash-completion/completions/ironmarch-editor
./usr/share/bash-completion/completions/ironmarch-make-saves
./usr/share/doc/ironmarch-editor/README.md.gz
./usr/share/doc/ironmarch-editor/changelog.gz
./usr/share/doc/ironmarch-editor/copyright
./usr/share/doc/ironmarch-editor/ironmarch-editor.schema.json
./usr/share/man/man6/ironmarch-editor.6.gz
./usr/share/man/man6/ironmarch-make-saves.6.gz"
found="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)"
[ "$found" = "$expected" ] || fail "package files differ:
$(diff <(echo "$expected") <(echo "$found"))"
# The browser edition: the one page, with its policy, the package's documents, and the
# lintian override that says the page is no documentation.
web_deb="$work/first/ironmarch-editor-web_${version}_all.deb"
[ -f "$web_deb" ] || fail "no $web_deb: $(ls "$work/first")"
expected_web="./usr/share/doc/ironmarch-editor-web/changelog.gz
./usr/share/doc/ironmarch-editor-web/copyright
./usr/share/ironmarch-editor/ironmarch-editor.html
./usr/share/lintian/overrides/ironmarch-editor-web"
found_web="$(dpkg-deb --fsys-tarfile "$web_deb" | tar -t | grep -v '/$' | LC_ALL=C sort)"
[ "$found_web" = "$expected_web" ] || fail "web package files differ:
$(diff <(echo "$expected_web") <(echo "$found_web"))"
[ "$(dpkg-deb -f "$web_deb" Architecture)" = all ] || fail "the web package is not for all"
mkdir "$work/web"
dpkg-deb -x "$web_deb" "$work/web"
grep -q "Content-Security-Policy\" content=\"default-src 'none'" \
    "$work/web/usr/share/ironmarch-editor/ironmarch-editor.html" || fail "the page's policy"

# The matches below read all their input (grep without -q): under pipefail, a grep that quits
# at the first match fails the pipeline when its writer then gets SIGPIPE.
field() { dpkg-deb -f "$deb" "$1"; }
maintainer="$(sed -n 's/^Maintainer: //p' "$tree/debian/control")"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field Maintainer)"
case "$maintainer" in *.invalid*) fail "Maintainer is no real address: $maintainer" ;; esac
field Depends | grep 'libstdc++6' >/dev/null || fail "the C++ runtime is not linked dynamically"
field Description | grep 'Ironmarch, an old DOS game' >/dev/null ||
    fail "the description does not say what Ironmarch is: $(field Description)"

root="$work/root"
dpkg-deb -x "$deb" "$root"
doc="$root/usr/share/doc/ironmarch-editor"
# The changelog and the pages carry the date of debian/changelog, not of the build.
changelog_date="$(cd "$tree" && dpkg-parsechangelog -S Date)"
zcat "$doc/changelog.gz" | grep -F -- "-- $maintainer  $changelog_date" >/dev/null ||
    fail "changelog.gz"
month="$(date -u -d "$changelog_date" +%Y-%m)"
page="$root/usr/share/man/man6/ironmarch-editor.6.gz"
zcat "$page" | sed -n 1p | grep -F "\"$month\"" >/dev/null ||
    fail "man page date: $(zcat "$page" | head -1)"
# Debian compresses documents over 4 KiB.
zgrep -q -- '--diff' "$doc/README.md.gz" || fail "the README is not the users' one"
! zgrep -q 'screenshots/' "$doc/README.md.gz" || fail "the README links to pictures not installed"
"$root/usr/games/ironmarch-make-saves" "$work/saves" >/dev/null
"$root/usr/games/ironmarch-editor" --print "$work/saves/DEMO.SAV" | head -1 |
    grep -qx 'Day: 12  Marsh of Vell, 2nd week' || fail "--print from the package"

# Installed into the real system only in CI as root, and only when no such package is there.
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null &&
    ! dpkg-query -W ironmarch-editor >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null ||
        fail "apt-get install"
    /usr/games/ironmarch-make-saves "$work/installed" >/dev/null
    echo '{"soldiers": [{"number": 1, "points": {"health": 1}}]}' >"$work/edits.json"
    /usr/games/ironmarch-editor --apply "$work/edits.json" "$work/installed/DEMO.SAV" |
        grep -q 'soldier 1 health: 95 -> 1' || fail "the installed editor"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ironmarch-editor >/dev/null ||
        fail "apt-get purge"
    ! dpkg-query -W ironmarch-editor >/dev/null 2>&1 || fail "still known to dpkg after purge"
    for p in /usr/games/ironmarch-editor /usr/games/ironmarch-make-saves \
        /usr/share/doc/ironmarch-editor /usr/share/man/man6/ironmarch-editor.6.gz \
        /usr/share/bash-completion/completions/ironmarch-editor; do
        [ ! -e "$p" ] || fail "$p left after purge"
    done
    echo "installed with apt, used and purged"
fi
echo "debian package built twice with the same bytes and checked"
