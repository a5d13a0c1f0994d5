#!/usr/bin/env bash
# The JSON Schema in doc/ against what the built editor prints: --json of every demo save and
# of odd files, --diff --json and --apply --json of changed and equal pairs. A document that
# strays from the schema (a field added, one missing) is caught. Skipped (77) without a
# Python with jsonschema (Debian python3-jsonschema).
#   schema_test.sh EDITOR MAKE_SAVES SCHEMA
set -euo pipefail
editor="$1"
make_saves="$2"
schema="$3"
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c 'import jsonschema' 2>/dev/null || { echo "jsonschema missing: skipped"; exit 77; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$make_saves" "$dir" >/dev/null
: >"$dir/EMPTY.SAV"
head -c 4124 "$dir/DEMO.SAV" >"$dir/IMAGE.SAV"
cp "$dir/DEMO.SAV" "$dir/COPY.SAV"
echo '{"cash_bonus": true, "soldiers": [{"number": 1, "name": "Zed", "camouflaged": false,
       "items": [{"slot": "vest", "caption": "2Vst"}], "points": {"health": 1}}]}' >"$dir/edits.json"

mkdir "$dir/out"
n=0
for save in "$dir"/*.SAV; do
    n=$((n + 1))
    "$editor" --json "$save" >"$dir/out/team-$n.json" 2>/dev/null
done
"$editor" --apply "$dir/edits.json" --json "$dir/COPY.SAV" >"$dir/out/diff-apply.json"
set +e
"$editor" --diff --json "$dir/COPY.SAV~" "$dir/COPY.SAV" >"$dir/out/diff-backup.json"
"$editor" --diff --json "$dir/DEMO.SAV" "$dir/DEMO.SAV" >"$dir/out/diff-equal.json"
"$editor" --diff --json "$dir/IMAGE.SAV" "$dir/SHORT.SAV" >"$dir/out/diff-lengths.json"
"$editor" --diff --json "$dir/EMPTY.SAV" "$dir/RIVER.SAV" >"$dir/out/diff-empty.json" 2>/dev/null
set -e

"$python" - "$schema" "$dir/out" <<'PY' || fail "the output strays from the schema"
import copy, json, pathlib, sys
from jsonschema import Draft202012Validator

schema = json.loads(pathlib.Path(sys.argv[1]).read_text())
Draft202012Validator.check_schema(schema)
validator = Draft202012Validator(schema)

def kind(name):
    part = {"$ref": "#/$defs/" + ("team" if name.startswith("team") else "diff")}
    return Draft202012Validator({**schema, **part, "oneOf": [part]})

checked = 0
for path in sorted(pathlib.Path(sys.argv[2]).glob("*.json")):
    document = json.loads(path.read_text())
    for error in kind(path.name).iter_errors(document):
        sys.exit(f"{path.name}: {error.message} at {list(error.absolute_path)}")
    checked += 1
    # The schema must be able to fail: a field added or taken away is caught.
    strayed = copy.deepcopy(document)
    strayed["unexpected"] = 1
    if validator.is_valid(strayed):
        sys.exit(f"{path.name}: an added field passes the schema")
    taken = copy.deepcopy(document)
    taken.pop(next(iter(taken)))
    if validator.is_valid(taken):
        sys.exit(f"{path.name}: a missing field passes the schema")
    if path.name.startswith("team"):
        soldier = copy.deepcopy(document)
        soldier["soldiers"][0]["items"][0]["slot"] = "tail"
        if validator.is_valid(soldier):
            sys.exit(f"{path.name}: an unknown slot passes the schema")
if checked < 10:
    sys.exit(f"only {checked} documents")
print(f"{checked} documents match the schema")
PY
grep -q '"field": "vest"' "$dir/out/diff-apply.json" || fail "the apply's changes lack the vest"
cmp -s "$dir/out/diff-apply.json" "$dir/out/diff-backup.json" ||
    fail "--apply --json and --diff --json of the backup differ"
