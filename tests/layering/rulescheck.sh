#!/usr/bin/env bash
# Usage: rulescheck.sh PROGRAM QT_HEADERS FILE...
# Fails when PROGRAM (linked with one rules library alone) needs a Qt library other than Core, Sql
# or Test, or when one of the library's FILEs includes a header of Qt's Widgets, Gui, PrintSupport
# or Charts modules.
set -euo pipefail
program=$1 qt_headers=$2
shift 2
status=0

needed=$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
grep -q '^libQt6Core\.so' <<<"$needed" || { echo "FAIL: cannot read the libraries $program needs" >&2; exit 1; }
while read -r library; do
    case $library in
        libQt6Core.so* | libQt6Sql.so* | libQt6Test.so*) ;;
        libQt6*) echo "FAIL: $(basename "$program") needs $library" >&2; status=1 ;;
    esac
done <<<"$needed"

forbidden_modules=(QtWidgets QtGui QtPrintSupport QtCharts)
for file in "$@"; do
    while read -r header; do
        name=${header#*/}
        module=${header%%/*}
        for forbidden in "${forbidden_modules[@]}"; do
            if [ "$module" = "$forbidden" ] || [ -e "$qt_headers/$forbidden/$name" -a "$module" = "$header" ]; then
                echo "FAIL: $file includes <$header> ($forbidden)" >&2
                status=1
            fi
        done
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
done
exit $status
