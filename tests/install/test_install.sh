#!/usr/bin/env bash
# Installs Vantora into a scratch folder (DESTDIR, prefix /usr) as a package would, checks the
# installed files, and starts the installed program with a fresh home on a virtual X display. It
# must reach its login window with the database made in that home's data folder, ask for a new
# database's details with the first-run dialog when no password is given, and never write beside
# itself. The windows are found by their titles from outside (xdotool), so the program needs no
# hook for the test.
# Usage: test_install.sh BUILD_FOLDER
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Run inside xvfb-run: starts PROGRAM and waits until a window titled TITLE is shown, then ends it.
if [ "${1-}" = --await-window ]; then
    program=$2 title=$3
    "$program" &
    pid=$!
    for _ in $(seq 240); do
        if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
            kill "$pid"
            wait "$pid" || true
            exit 0
        fi
        kill -0 "$pid" 2>/dev/null || { wait "$pid" && status=0 || status=$?; fail "the program ended (status $status) before showing \"$title\""; }
        sleep 0.5
    done
    kill "$pid"
    fail "no window titled \"$title\" within two minutes"
fi

build=$(cd "${1:?usage: test_install.sh BUILD_FOLDER}" && pwd)
for tool in desktop-file-validate appstreamcli xvfb-run xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
installed=$root/usr
program=$installed/bin/vantora
DESTDIR=$root cmake --install "$build" --prefix /usr >"$scratch/install.log" || fail "cmake --install: $(cat "$scratch/install.log")"

# Exactly these files, no more (no libraries, no test programs).
sizes=(16 22 24 32 48 64 128 256)
expected=(
    bin/vantora
    share/applications/vantora.desktop
    share/doc/vantora/changelog.gz
    share/doc/vantora/copyright
    share/icons/hicolor/scalable/apps/vantora.svg
    share/man/man1/vantora.1.gz
    share/metainfo/org.vantora.Vantora.metainfo.xml
    share/vantora/Hotel.gif
)
for size in "${sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/vantora.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$installed" && find . -type f -printf '%P\n' | sort) \
    || fail "the installed files differ from the expected list (< expected, > installed)"
for file in "${expected[@]}"; do
    [ -s "$installed/$file" ] || fail "$file is empty"
done
[ -x "$program" ] || fail "bin/vantora is not executable"

# Each PNG is as large as its folder says (width and height are bytes 16 to 23 of a PNG).
for size in "${sizes[@]}"; do
    png=$installed/share/icons/hicolor/${size}x${size}/apps/vantora.png
    actual=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$actual" = "${size}x${size}" ] || fail "$png is $actual"
done

messages=$(desktop-file-validate "$installed/share/applications/vantora.desktop" 2>&1) || true
[ -z "$messages" ] || fail "desktop-file-validate: $messages"
appstreamcli validate --no-net "$installed/share/metainfo/org.vantora.Vantora.metainfo.xml" >"$scratch/appstream.log" 2>&1 \
    || fail "appstreamcli validate: $(cat "$scratch/appstream.log")"

# The version is the same everywhere it is written.
version=$(QT_QPA_PLATFORM=offscreen "$program" --version | awk '{ print $NF }')
[ -n "$version" ] || fail "vantora --version printed no version"
zcat "$installed/share/doc/vantora/changelog.gz" | head -n 1 | grep -q "^vantora ($version)" \
    || fail "the changelog's latest entry is not version $version"
grep -q "<release version=\"$version\"" "$installed/share/metainfo/org.vantora.Vantora.metainfo.xml" \
    || fail "the metainfo's release is not version $version"

# --help names the default database file: in the data folder once installed, beside the program
# in the build folder.
helpHome=$scratch/help-home
mkdir -p "$helpHome"
helpOf() { env -u XDG_DATA_HOME HOME="$helpHome" QT_QPA_PLATFORM=offscreen "$1" --help; }
helpOf "$program" | tr -s ' \n' ' ' | grep -qF "$helpHome/.local/share/Vantora/Vantora/database/Orvik.mdb" \
    || fail "the installed program's --help does not name the database in the data folder"
helpOf "$build/src/app/vantora" | tr -s ' \n' ' ' | grep -qF "$build/src/app/database/Orvik.mdb" \
    || fail "the build folder's --help does not name the database beside the program"

# Starts the installed program with HOME as its home until a window titled TITLE shows; further
# arguments are environment settings. Nothing beside the program may change meanwhile.
listing() { (cd "$root" && find . -printf '%M %s %T@ %p\n' | sort); }
runUntilWindow() {
    local home=$1 title=$2
    shift 2
    mkdir -p "$home"
    local before
    before=$(listing)
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY \
        -u VANTORA_ADMIN_PASSWORD -u VANTORA_HOTEL_NAME HOME="$home" QT_QPA_PLATFORM=xcb "$@" \
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --await-window "$program" "$title" \
        || fail "the installed program did not show \"$title\""
    [ "$before" = "$(listing)" ] || fail "something was written beside the installed program"
}

home=$scratch/home
runUntilWindow "$home" "Log On Please" VANTORA_ADMIN_PASSWORD=secret
database=$home/.local/share/Vantora/Vantora/database/Orvik.mdb
[ "$(head -c 15 "$database" 2>/dev/null)" = "SQLite format 3" ] || fail "no database at $database"

firstRunHome=$scratch/first-run-home
runUntilWindow "$firstRunHome" "New Database"
[ -z "$(find "$firstRunHome" -name Orvik.mdb)" ] || fail "a database was made before the first-run dialog was answered"

echo "PASS: installed files, desktop entry, metadata, and the installed program's first start"
