#!/usr/bin/env bash
# cmake --install into a DESTDIR puts exactly these files down, the man pages compressed and
# carrying the version; the uninstall script then removes every one of them.
#   install_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The default component only, so that the test's manifest is not the one `uninstall` reads.
DESTDIR="$dest" cmake --install "$build" --prefix /usr --component Unspecified >/dev/null

expected="usr/bin/ironmarch-editor
usr/bin/ironmarch-make-saves
usr/share/bash-completion/completions/ironmarch-editor
usr/share/bash-completion/completions/ironmarch-make-saves
usr/share/doc/ironmarch-editor/LICENSE
usr/share/doc/ironmarch-editor/README.md
usr/share/doc/ironmarch-editor/changelog.gz
usr/share/doc/ironmarch-editor/copyright
usr/share/doc/ironmarch-editor/ironmarch-editor.schema.json
usr/share/man/man1/ironmarch-editor.1.gz
usr/share/man/man1/ironmarch-make-saves.1.gz"
found="$(cd "$dest" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
[ "$found" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$found"))"

for page in ironmarch-editor ironmarch-make-saves; do
    gz="$dest/usr/share/man/man1/$page.1.gz"
    gzip -t "$gz" || fail "$page.1.gz is not gzip"
    first="$(gzip -dc "$gz" | head -1)"
    case "$first" in
        ".TH ${page^^} 1 "*"\"Ironmarch Editor $version\""*) ;;
        *) fail "$page: header line '$first' lacks section 1 or version $version" ;;
    esac
done
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    gzip -dc "$dest/usr/share/man/man1/ironmarch-editor.1.gz" | grep -qx "\.SH \"\?$section\"\?" ||
        fail "the man page has no section $section"
done
[ -x "$dest/usr/bin/ironmarch-editor" ] || fail "ironmarch-editor is not executable"
"$dest/usr/bin/ironmarch-make-saves" --help | grep -q "Usage: ironmarch-make-saves DIRECTORY" ||
    fail "ironmarch-make-saves --help"
cmp -s "$dest/usr/share/doc/ironmarch-editor/LICENSE" "$(dirname "$0")/../../LICENSE" ||
    fail "LICENSE differs from the source's"

# The installed README is the users' one: every file it links to is installed beside it.
doc="$dest/usr/share/doc/ironmarch-editor"
grep -q -- '--apply' "$doc/README.md" || fail "the installed README lacks --apply"
links="$(grep -o '](\([^)]*\))' "$doc/README.md" | sed 's/^](//; s/)$//' || true)"
for link in $links; do
    case "$link" in
        *://*) ;;
        *) [ -e "$doc/$link" ] || fail "the installed README links to $link, which is missing" ;;
    esac
done

# A file of someone else's in a shared directory keeps that directory.
mkdir -p "$dest/usr/share/man/man1"
touch "$dest/usr/share/man/man1/other.1.gz"
DESTDIR="$dest" cmake -DIRONMARCH_MANIFEST=install_manifest_Unspecified.txt \
    -P "$build/uninstall.cmake" >/dev/null
# Every directory the install made went with it (they were all made in the empty DESTDIR),
# but the one still in use.
left="$(cd "$dest" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')"
[ "$left" = "./usr ./usr/share ./usr/share/man ./usr/share/man/man1 ./usr/share/man/man1/other.1.gz " ] ||
    fail "left after uninstall: $left"
rm "$dest/usr/share/man/man1/other.1.gz"
DESTDIR="$dest" cmake --install "$build" --prefix /usr --component Unspecified >/dev/null
DESTDIR="$dest" cmake -DIRONMARCH_MANIFEST=install_manifest_Unspecified.txt \
    -P "$build/uninstall.cmake" >/dev/null
left="$(cd "$dest" && find . -mindepth 1)"
[ -z "$left" ] || fail "left after the second uninstall: $left"
echo "installed and uninstalled $(echo "$expected" | wc -l) files"
