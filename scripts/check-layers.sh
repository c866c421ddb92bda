#!/usr/bin/env bash
# Checks the folder order of src/ that docs/architecture.md states: a folder
# includes only the folders before it in the order, no two folders include
# each other, and core/ includes no Qt. Names the file and the include of
# every break and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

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

for folder in src/*/; do
    folder=${folder%/}
    folder=${folder#src/}
    [[ -n ${rank[$folder]+set} ]] || report "src/$folder: a folder the order does not place"
done

# The first include found from one folder into another, by "from>to".
declare -A firstInclude=()

while IFS= read -r -d '' file; do
    relative=${file#src/}
    from=${relative%%/*}
    [[ $relative == */* && -n ${rank[$from]+set} ]] || continue
    while IFS= read -r found; do
        line=${found%%:*}
        text=${found#*:}
        where="$file:$line: $text"
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<Q ]]; then
            [[ $from == core ]] && report "$where: core/ includes no Qt"
            continue
        fi
        [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]] || continue
        included=${BASH_REMATCH[1]}
        [[ $included == */* ]] || continue
        to=${included%%/*}
        if [[ $to == .* ]]; then
            report "$where: a relative path hides the folder it includes"
            continue
        fi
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
