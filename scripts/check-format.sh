#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what .clang-format makes of it; with
# --fix it formats them instead. Only files git knows are looked at.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}"; then
    echo "These files differ from .clang-format; run scripts/check-format.sh --fix" >&2
    exit 1
fi
