#!/usr/bin/env bash
# Run the whole suite inside a private D-Bus session with an unlocked gnome-keyring, so the
# Secret Service tests talk to a real keyring and nothing touches the user's own.
set -euo pipefail
build="${1:?build directory}"

if [ -z "${NORVA_IN_TEST_SESSION:-}" ]; then
    export NORVA_IN_TEST_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A password on standard input creates and unlocks the scratch login keyring without a prompt
# (an empty one does not: the daemon then asks a prompter, and there is none). It guards only
# this throw-away keyring, which is removed with the scratch folder.
eval "$(printf 'norva-test-session' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
export QT_QPA_PLATFORM=offscreen
unset NORVA_DATA_DIR APPDATA

cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300
