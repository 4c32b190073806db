#!/usr/bin/env bash
# The import bars, measured side by side in one run (not part of the suite):
#   CSV 10,000 × 90 read by NORVA against `sqlite3 .import` of the same file;
#   xlsx 10,000 × 32 read by NORVA against LibreOffice headless converting it to CSV;
#   the largest workbook the import takes (10,000 × 100, just under 20 MiB).
# Each command runs three times after a warm-up; the best wall time is reported.
# Usage: bench/import/import_bars.sh [BUILD_DIR]   (needs sqlite3 and soffice on PATH)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
bench="$build/bench/norva_import_bench"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mapfile -t files < <("$bench" --generate "$work")
csv="${files[0]}" xlsx="${files[1]}" largest="${files[2]}"

best_of_three() {
    local best="" t
    "$@" >/dev/null 2>&1 || true # warm-up (and LibreOffice's profile)
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    printf '%.3f' "$best"
}

sqlite_import() { sqlite3 :memory: ".mode csv" ".import '$1' t"; }
libreoffice_convert() {
    soffice -env:UserInstallation="file://$work/profile" --headless --convert-to csv \
        --outdir "$work/converted" "$1"
}

echo "CSV 10,000 x 90 ($(stat -c %s "$csv") bytes)"
echo "  norva:          $(best_of_three "$bench" "$csv") s   $("$bench" "$csv" | sed 's/.*read in/read in/')"
echo "  sqlite3 .import $(best_of_three sqlite_import "$csv") s"
echo "xlsx 10,000 x 32 ($(stat -c %s "$xlsx") bytes)"
echo "  norva:          $(best_of_three "$bench" "$xlsx") s   $("$bench" "$xlsx" | sed 's/.*read in/read in/')"
echo "  LibreOffice:    $(best_of_three libreoffice_convert "$xlsx") s"
echo "xlsx 10,000 x 100 ($(stat -c %s "$largest") bytes)"
echo "  norva:          $(best_of_three "$bench" "$largest") s   $("$bench" "$largest" | sed 's/.*read in/read in/')"
