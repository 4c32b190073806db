#!/usr/bin/env bash
# Run the whole suite inside a private D-Bus session with an unlocked gnome-keyring, so the
# Secret Service tests talk to a real keyring and nothing touches the user's own. Each build
# directory given has its suite run in turn, in the same session.
set -euo pipefail
: "${1:?build directory}"
builds=()
for dir in "$@"; do builds+=("$(cd "$dir" && pwd)"); done

if [ -z "${NORVA_IN_TEST_SESSION:-}" ]; then
    export NORVA_IN_TEST_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi

scratch="$(mktemp -d)"
# Removing the scratch folder is tidying, not a result: a daemon of the session still writing
# into it (the keyring, Wine's server, a desktop service started on demand) must not turn a
# passing run into a failure, which a failing command in an exit trap does under `set -e`.
remove_scratch() {
    rm -rf "$scratch" 2>/dev/null || echo "note: $scratch could not be removed entirely" >&2
}
trap remove_scratch EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A password on standard input creates and unlocks the scratch login keyring without a prompt
# (an empty one does not: the daemon then asks a prompter, and there is none). It guards only
# this throw-away keyring, which is removed with the scratch folder.
eval "$(printf 'norva-test-session' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
export QT_QPA_PLATFORM=offscreen
# Read by sanitized builds only: a finding prints its whole stack; known library leaks are
# listed, with their reasons, in the suppressions file.
export UBSAN_OPTIONS=print_stacktrace=1
# GLib is built without frame pointers: the slow unwinder sees through it to our callers.
export ASAN_OPTIONS=fast_unwind_on_malloc=0
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan-suppressions.txt"
unset NORVA_DATA_DIR APPDATA

status=0
failed=()
phase_times="${NORVA_PHASE_TIMES:-}"
passed=0
failed_count=0
for build in "${builds[@]}"; do
    echo "== $build"
    started=$SECONDS
    if ! (cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 300) | tee "$scratch/ctest.out"; then
        status=1
        failed+=("$build")
    fi
    phase_times+="tests in $(basename "$build"): $((SECONDS - started)) s"$'\n'
    # ctest's summary: "100% tests passed, 0 tests failed out of 677".
    if summary="$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$scratch/ctest.out" | tail -1)"; then
        read -r build_failed _ _ _ _ build_total <<<"$summary"
        failed_count=$((failed_count + build_failed))
        passed=$((passed + build_total - build_failed))
    fi
done
printf '== time of each phase\n%s' "$phase_times"
# A later build's run pushes an earlier one's failures out of sight in a long log: name them
# again at the very end, where a reader of the log's tail finds them.
for build in "${failed[@]}"; do
    echo "== failed in $build:"
    sed 's/^/   /' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || echo "   (no list)"
done
# One closing line over every build's run, after everything else the run prints.
echo "suite: $passed passed, $failed_count failed"
exit "$status"
