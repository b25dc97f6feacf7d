#!/usr/bin/env bash
# Usage: layerorder.sh SOURCE_DIR ARROW...
# Each ARROW "upper>lower" says that a target of the folder upper (under SOURCE_DIR) links a library
# of the folder lower, as the CMake link lines have it. The folders lie in one order of layers when
# those arrows never come round to where they started, and only the program's folder is linked by
# none. A file may then include the headers of its own folder and of the folders below it, not of a
# folder above it or beside it. Fails, saying where, when any of that does not hold.
set -euo pipefail
source_dir=$1
shift
status=0

declare -A linked linked_by known
for folder in "$source_dir"/*/; do
    known[$(basename "$folder")]=1
done
for arrow in "$@"; do
    upper=${arrow%%>*} lower=${arrow#*>}
    known[$upper]=1 known[$lower]=1
    linked[$upper]+=" $lower"
    linked_by[$lower]+=" $upper"
done

# The folders below each one, through its links.
declare -A below
for folder in "${!known[@]}"; do
    reached=" " todo=${linked[$folder]:-}
    while [ -n "${todo// /}" ]; do
        read -r next todo <<<"$todo"
        case $reached in *" $next "*) continue ;; esac
        reached+="$next "
        todo+=" ${linked[$next]:-}"
    done
    below[$folder]=$reached
done

for folder in "${!known[@]}"; do
    case ${below[$folder]} in
        *" $folder "*) echo "FAIL: $folder links round to itself (links:${linked[$folder]})" >&2; status=1 ;;
    esac
done
tops=()
for folder in "${!known[@]}"; do
    [ -n "${linked_by[$folder]:-}" ] || tops+=("$folder")
done
if [ "${#tops[@]}" -ne 1 ]; then
    echo "FAIL: one folder only, the program's, may be linked by none: ${tops[*]}" >&2
    status=1
fi
[ $status -eq 0 ] || exit $status

echo "Layers, lowest first: $(for arrow in "$@"; do echo "${arrow#*>} ${arrow%%>*}"; done | tsort | tr '\n' ' ')"

while IFS= read -r -d '' file; do
    relative=${file#"$source_dir"/}
    folder=${relative%%/*}
    while read -r header; do
        included=${header%%/*}
        if [ -n "${known[$included]:-}" ] && [ "$included" != "$folder" ]; then
            case ${below[$folder]:- } in
                *" $included "*) ;;
                *) echo "FAIL: $relative includes \"$header\": $included does not lie below $folder" >&2; status=1 ;;
            esac
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
done < <(find "$source_dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
exit $status
