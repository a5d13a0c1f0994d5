#!/usr/bin/env bash
# The bash completion offers the options, saved games in any letter case and directories.
# Skipped (77) where bash-completion is not installed.
#   completion_test.sh COMPLETION_FILE
set -euo pipefail
completion="$1"
framework=/usr/share/bash-completion/bash_completion
[ -f "$framework" ] || { echo "bash-completion missing: skipped"; exit 77; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/saves" "$dir/.hidden"
touch "$dir/A.SAV" "$dir/b.sav" "$dir/notes.txt" "$dir/saves/C.Sav" "$dir/edits.json"

# Completes the words of a command line, the last one being typed; prints the offers sorted.
complete_line() {
    (
        cd "$dir"
        # shellcheck source=/dev/null
        source "$framework"
        # shellcheck source=/dev/null
        source "$completion"
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        "$(complete -p "$1" | sed 's/.*-F \([^ ]*\) .*/\1/')" "$1" "${COMP_WORDS[-1]}" \
            "${COMP_WORDS[-2]}"
        [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
    )
}

fail=0
check() {
    local want="$1"
    shift
    local got
    got="$(complete_line "$@" | tr '\n' ' ')"
    if [ "$got" != "$want" ]; then
        echo "FAIL: '$*' offers '$got', expected '$want'" >&2
        fail=1
    fi
}
check "--print " ironmarch-editor --pr
check "--apply --colours= --diff --dry-run --help --json --no-backup --print --version " ironmarch-editor -
check "--colours= " ironmarch-editor --col
check "none pc terminal " ironmarch-editor --colours ""
check "terminal " ironmarch-editor --colours t
check "none " ironmarch-editor --colors n
check ".hidden A.SAV b.sav saves " ironmarch-editor --colours=pc ""
# Directories starting with a dot come too, as bash offers them everywhere.
check ".hidden A.SAV b.sav saves " ironmarch-editor ""
check ".hidden A.SAV b.sav saves " ironmarch-editor --print ""
check "saves/C.Sav " ironmarch-editor saves/
check "" ironmarch-editor --help ""
# After --apply the edits file, then the saved game.
check ".hidden edits.json saves " ironmarch-editor --apply ""
check ".hidden A.SAV b.sav saves " ironmarch-editor --apply edits.json ""
check ".hidden saves " ironmarch-make-saves ""
check "--help --version " ironmarch-make-saves --
exit $fail
