#!/usr/bin/env bash
# The Debian package as a user gets it: made from the build with CPack, checked by lintian (no
# error, no warning), unpacked into a scratch root with dpkg -x, the installed window started
# offscreen over a fresh data folder, and a workbook read through the installed reading child.
#   installed_package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >cpack.log 2>&1) ||
    { cat "$scratch/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$scratch"/out/norva_*.deb)
[ -f "${debs[0]}" ] || fail "no .deb in $scratch/out"
deb="${debs[0]}"

# The dependencies: the libraries dpkg-shlibdeps found and the QML modules named by hand.
depends="$(dpkg-deb --field "$deb" Depends)"
for package in libqt6quick6 libsqlite3-0 libsodium23 libsecret-1-0 libzip4 liborcus-parser-0.17-0 \
    qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qt-labs-platform; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done

# Debian's own checks of a package: any error or warning fails, and so does a lintian that
# could not check it (its note about running as root is no finding).
command -v lintian >/dev/null || fail "lintian is missing (scripts/debian-packages.txt installs it)"
lintian_status=0
lintian --fail-on error,warning "$deb" >"$scratch/lintian.out" 2>"$scratch/lintian.err" ||
    lintian_status=$?
if grep -E '^(E|W): ' "$scratch/lintian.out" >&2 || [ "$lintian_status" -ne 0 ]; then
    cat "$scratch/lintian.out" "$scratch/lintian.err" >&2
    fail "lintian finds errors or warnings in the package (status $lintian_status)"
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
# The changelog's newest entry is the package's version.
version="$(dpkg-deb --field "$deb" Version)"
changelog_top="$(gzip -dc "$root/usr/share/doc/norva/changelog.gz" | head -n 1)"
[[ "$changelog_top" == "norva ($version) "* ]] ||
    fail "the changelog's newest entry is not version $version: $changelog_top"
program="$root/usr/bin/norva"
child="$root/usr/libexec/norva/norva-import-reader"
for file in "$program" "$child" "$root/usr/share/applications/org.norva.Norva.desktop" \
    "$root/usr/share/icons/hicolor/scalable/apps/org.norva.Norva.svg" \
    "$root/usr/share/metainfo/org.norva.Norva.metainfo.xml"; do
    [ -f "$file" ] || fail "the package lacks ${file#"$root"}"
done
[ ! -e "$root/usr/bin/norva-import-reader" ] || fail "the reading child is installed in bin/"
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.norva.Norva.metainfo.xml" >&2 ||
        fail "the AppStream metadata does not validate"
fi

# The window links no workbook reader library, and no path of the build is left in it.
if ldd "$program" | grep -Ei 'liborcus|libzip'; then
    fail "the window program links a workbook reader library"
fi
# Read whole, not piped into grep -q: grep leaving early would fail ldd with SIGPIPE under pipefail.
child_libraries="$(ldd "$child")"
grep -q 'libzip' <<<"$child_libraries" || fail "the reading child does not link libzip"
if grep -aqF "$build" "$program"; then
    fail "the installed program holds the build folder $build"
fi

# The installed window starts over a fresh data folder: it creates its store, renders its
# first frame (Qt's render loop log says so) and runs until it is stopped.
data="$scratch/data"
set +e
QT_QPA_PLATFORM=offscreen NORVA_DATA_DIR="$data" \
    QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" \
    timeout -s TERM 10 "$program" >"$scratch/window.out" 2>"$scratch/window.err"
status=$?
set -e
[ "$status" -eq 124 ] || { cat "$scratch/window.err" >&2; fail "the window ended by itself with $status"; }
[ -f "$data/norva.db" ] || fail "the window made no store in $data"
grep -q 'Frame rendered' "$scratch/window.err" ||
    { cat "$scratch/window.err" >&2; fail "the window rendered no frame"; }
if grep -q '^Error: ' "$scratch/window.err"; then
    cat "$scratch/window.err" >&2
    fail "the window reported a start-up error"
fi

# A workbook read as the installed window reads it: the import bench, placed beside the
# installed window, finds the installed child from its own folder.
cp "$build/bench/norva_import_bench" "$root/usr/bin/"
workbook="$source/tests/data/import/cells.xlsx"
"$root/usr/bin/norva_import_bench" --installed --print "$workbook" >"$scratch/read.csv" ||
    fail "the installed child did not read $workbook"
# The bench writes CRLF line ends (RFC 4180); the expected file has LF ones.
tr -d '\r' <"$scratch/read.csv" | cmp - "$source/tests/data/import/expected/cells.xlsx.csv" ||
    fail "the installed child read $workbook otherwise than expected"
# Without the installed child the read is refused: nothing else was read by.
rm "$child"
if "$root/usr/bin/norva_import_bench" --installed --print "$workbook" >/dev/null 2>&1; then
    fail "a workbook was read with no installed child"
fi
echo "the package installs, starts and reads workbooks"
