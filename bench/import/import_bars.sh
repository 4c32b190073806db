#!/usr/bin/env bash
# The import bars, measured side by side (not part of the suite):
#   CSV 10,000 × 90 read by NORVA against `sqlite3 .import` of the same file, target at most
#   0.5 times its time;
#   xlsx 10,000 × 32 read by NORVA against LibreOffice headless converting it to CSV, target at
#   least 12 times as fast;
#   the largest workbook the import takes (10,000 × 100, just under 20 MiB), without a bar.
# Each command runs ROUNDS times (5 unless given) after a warm-up, NORVA and the other tool in
# turn, so that both see the same load; the medians are reported, with the load before and after.
# NORVA's time is that of the whole benchmark process (start, read, exit); its own figure for
# the read alone follows it.
# Usage: bench/import/import_bars.sh [BUILD_DIR] [ROUNDS]
#   (needs sqlite3 and soffice on PATH: Debian's sqlite3 and libreoffice-calc-nogui)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
rounds="${2:-5}"
bench="$build/bench/norva_import_bench"
for tool in sqlite3 soffice bc; do
    command -v "$tool" >/dev/null || {
        echo "import_bars: $tool is not on PATH (Debian's sqlite3, libreoffice-calc-nogui, bc)" >&2
        exit 1
    }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mapfile -t files < <("$bench" --generate "$work")
csv="${files[0]}" xlsx="${files[1]}" largest="${files[2]}"

# The time a command took; a command that fails has no time: it is named and the bars stop,
# where timing it would give a figure for a tool that did nothing.
seconds() {
    local start end
    start=$(date +%s.%N)
    if ! "$@" >/dev/null 2>&1; then
        echo "import_bars: '$*' failed; no figure is given for it" >&2
        return 1
    fi
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {printf "%.3f", v[int((NR + 1) / 2)]}'; }

# compare NAME COMMAND... -- COMMAND...: medians of NORVA's command and the other one, in turn.
ours=() theirs=()
compare() {
    local -a mine=() other=()
    while [ "$1" != -- ]; do mine+=("$1"); shift; done
    shift
    other=("$@")
    ours=() theirs=()
    "${mine[@]}" >/dev/null 2>&1 || true # warm-up (and LibreOffice's profile)
    "${other[@]}" >/dev/null 2>&1 || true
    for ((i = 0; i < rounds; ++i)); do
        ours+=("$(seconds "${mine[@]}")")
        theirs+=("$(seconds "${other[@]}")")
    done
}

sqlite_import() { sqlite3 :memory: ".mode csv" ".import '$1' t"; }
# soffice can exit 0 without converting anything, so the converted file must be there.
libreoffice_convert() {
    local out
    out="$work/converted/$(basename "${1%.*}").csv"
    rm -f "$out"
    soffice -env:UserInstallation="file://$work/profile" --headless --convert-to csv \
        --outdir "$work/converted" "$1" && [ -s "$out" ]
}
read_line() { "$bench" "$1" | sed 's/.*read in/read in/'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); medians of $rounds alternating rounds"
compare "$bench" "$csv" -- sqlite_import "$csv"
n=$(median "${ours[@]}") s=$(median "${theirs[@]}")
echo "CSV 10,000 x 90 ($(stat -c %s "$csv") bytes)"
echo "  norva:           $n s   $(read_line "$csv")"
echo "  sqlite3 .import: $s s"
echo "  norva takes $(printf '%.2f' "$(echo "$n / $s" | bc -l)")x its time; target at most 0.5x"

compare "$bench" "$xlsx" -- libreoffice_convert "$xlsx"
n=$(median "${ours[@]}") l=$(median "${theirs[@]}")
echo "xlsx 10,000 x 32 ($(stat -c %s "$xlsx") bytes)"
echo "  norva:           $n s   $(read_line "$xlsx")"
echo "  LibreOffice:     $l s"
echo "  norva is $(printf '%.1f' "$(echo "$l / $n" | bc -l)")x as fast; target at least 12x"

times=()
for ((i = 0; i < rounds; ++i)); do times+=("$(seconds "$bench" "$largest")"); done
echo "xlsx 10,000 x 100 ($(stat -c %s "$largest") bytes)"
echo "  norva:           $(median "${times[@]}") s   $(read_line "$largest")"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
