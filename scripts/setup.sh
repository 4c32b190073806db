#!/usr/bin/env bash
# Install what is missing, configure and build. With "run" it then starts the program; with
# "test" it runs the whole test suite (inside a private D-Bus session with a keyring).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${NORVA_BUILD_DIR:-$root/build}"
mode="${1:-build}"

# The time each phase took, printed at the end of a test run (by run-tests.sh, which this
# script hands over to) or of a build, so that a slow CI run says where its time went.
phase_start=$SECONDS
end_phase() {
    NORVA_PHASE_TIMES="${NORVA_PHASE_TIMES:-}$1: $((SECONDS - phase_start)) s"$'\n'
    export NORVA_PHASE_TIMES
    phase_start=$SECONDS
}

# --- packages ---------------------------------------------------------------------------
mapfile -t wanted < <(grep -v '^#' "$here/debian-packages.txt" | tr ' ' '\n' | sed '/^$/d')
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These Debian packages are missing, and installing them needs root. Install them as" >&2
            echo "root, then run this command again:" >&2
            echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

end_phase "packages"

# --- build ------------------------------------------------------------------------------
# In CI every warning of the project's code is an error, and the core tests run in a second
# build of the core alone under AddressSanitizer and UndefinedBehaviorSanitizer; the normal
# build then leaves them out, so they are built and run once. The sanitized build and its
# run cost about 40 processor-minutes: on a machine with fewer than 4 cores that would take
# CI past its time budget, so there the core tests run in the normal build instead.
# NORVA_SANITIZED_TESTS=on or off overrides the choice.
werror=()
core_tests=ON
builds=("$build")
sanitized_tests="${NORVA_SANITIZED_TESTS:-}"
if [ -z "$sanitized_tests" ]; then
    if [ "${CI:-}" = "true" ] && [ "$(nproc)" -ge 4 ]; then sanitized_tests=on; else sanitized_tests=off; fi
fi
windows_check=()
ci_build=()
if [ "${CI:-}" = "true" ]; then
    werror=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
    # CI never drops the Windows protector check for want of MinGW-w64 or Wine.
    windows_check=(-DNORVA_REQUIRE_WINDOWS_CHECK=ON)
    # CI builds from nothing, without a compiler cache: line tables only instead of full debug
    # information (the code the tests run is the same, -O2, and a stack trace still names
    # file and line; about a third less compile time), and the shared headers precompiled.
    ci_build=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DNORVA_PRECOMPILED_HEADERS=ON)
fi
if [ "$sanitized_tests" = "on" ]; then
    core_tests=OFF
    sanitized="$build-sanitize"
    builds+=("$sanitized")
    # -O1 with line tables only: about half the compile time of -O2 -g, stack traces still
    # name file and line, and the tests run at a usable speed under the sanitizers (the Debug
    # type only so that NDEBUG stays undefined; its flags are these).
    cmake -S "$root" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${werror[@]}" \
        -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
        -DNORVA_SANITIZE=ON -DNORVA_BUILD_UI=OFF -DNORVA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$sanitized" -j "$(nproc)"
    end_phase "sanitized build"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" \
    -DNORVA_CORE_TESTS="$core_tests" "${windows_check[@]}" "${ci_build[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
end_phase "build"

case "$mode" in
build)
    printf 'Time of each phase:\n%s' "$NORVA_PHASE_TIMES"
    ;;
run)
    exec "$build/norva"
    ;;
test)
    exec "$here/run-tests.sh" "${builds[@]}"
    ;;
*)
    echo "usage: $0 [build|run|test]" >&2
    exit 2
    ;;
esac
