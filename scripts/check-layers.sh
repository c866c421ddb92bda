#!/usr/bin/env bash
# Checks the folder order of src/ that docs/architecture.md states: a folder
# includes only the folders before it in the order, no two folders include
# each other, and core/ includes no Qt. Names the file, the line and the
# include of every break and exits non-zero when there is one.
#
# usage: scripts/check-layers.sh [tree]   (the tree whose src/ is checked;
# the repository by default)
#
# src/ is on the include path, so a folder is reached by either bracket form
# and by a path that climbs out and back in ("panel/../window/x.h"): every
# include is resolved as the compiler finds it, a quoted one from its own
# file's folder first, before its folder is judged.
set -euo pipefail
if (($# > 0)); then
    cd "$1"
else
    cd "$(dirname "$0")/.."
fi

order=(core platform dialogs panel editor setup window app)

declare -A rank=()
for i in "${!order[@]}"; do
    rank[${order[i]}]=$i
done

problems=0
report() {
    echo "check-layers: $*" >&2
    problems=$((problems + 1))
}

# The path with its "." and ".." steps taken, in $normalized; a ".." that
# climbs above the path's start stays.
normalize() {
    local IFS=/ part
    local -a parts=() kept=()
    read -r -a parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
        '' | .) ;;
        ..)
            if ((${#kept[@]} > 0)) && [[ ${kept[-1]} != .. ]]; then
                unset 'kept[-1]'
            else
                kept+=(..)
            fi
            ;;
        *) kept+=("$part") ;;
        esac
    done
    normalized="${kept[*]}"
}

# Qt's headers, however an include spells them: a module folder (QtCore/...,
# or qt6/... where the headers were installed under it), a class or module
# header (QString, QtWidgets), or the lowercase file behind a class header
# (qstring.h, qglobal.h). No standard or system header starts with Q, and
# the system's lowercase q headers live in folders (sys/queue.h).
isQt() {
    local path=$1 IFS=/ part
    local -a parts=()
    read -r -a parts <<<"$path"
    for part in "${parts[@]}"; do
        [[ $part =~ ^(Q.*|qt[0-9]*)$ ]] && return 0
    done
    [[ $path != */* && $path =~ ^q[a-z0-9_-]*\.h$ ]]
}

# The first include found from one folder into another, by "from>to".
declare -A firstInclude=()

includePattern='^[[:space:]]*#[[:space:]]*include(_next)?[[:space:]]*([<"])([^>"]*)[>"]'

while IFS= read -r -d '' file; do
    relative=${file#src/}
    from=${relative%%/*}
    [[ $relative == */* && -n ${rank[$from]+set} ]] || continue
    while IFS= read -r found; do
        line=${found%%:*}
        text=${found#*:}
        text=${text%$'\r'}
        where="$file:$line: $text"
        if [[ ! $text =~ $includePattern ]]; then
            report "$where: an include named by a macro hides the folder it includes"
            continue
        fi
        bracket=${BASH_REMATCH[2]}
        included=${BASH_REMATCH[3]}
        normalize "$included"
        if [[ $from == core ]] && isQt "$normalized"; then
            report "$where: core/ includes no Qt"
            continue
        fi
        # Where the compiler finds it: a quoted include beside its own file
        # when it is there, and otherwise under src/.
        resolved=
        if [[ $bracket == '"' ]]; then
            normalize "${file%/*}/$included"
            [[ -f $normalized ]] && resolved=$normalized
        fi
        if [[ -z $resolved ]]; then
            normalize "src/$included"
            resolved=$normalized
        fi
        if [[ /$included/ =~ /\.\.?/ ]]; then
            report "$where: a relative path hides the folder it includes ($resolved)"
        fi
        [[ $resolved == src/*/* ]] || continue
        to=${resolved#src/}
        to=${to%%/*}
        [[ -n ${rank[$to]+set} && $to != "$from" ]] || continue
        if ((rank[$to] > rank[$from])); then
            report "$where: $from/ includes $to/, which comes after it in the order"
        fi
        [[ -n ${firstInclude["$from>$to"]+set} ]] || firstInclude["$from>$to"]=$where
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

for edge in "${!firstInclude[@]}"; do
    from=${edge%%>*}
    to=${edge#*>}
    if [[ $from < $to && -n ${firstInclude["$to>$from"]+set} ]]; then
        report "$from/ and $to/ include each other: ${firstInclude[$edge]} and ${firstInclude["$to>$from"]}"
    fi
done

if ((problems > 0)); then
    echo "check-layers: $problems break(s) of the layer rules; the order is $(IFS='<'; echo "${order[*]}")" >&2
    exit 1
fi
