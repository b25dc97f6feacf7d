#!/usr/bin/env bash
# Installs the Debian packages Vantora needs to build, run and test; skips what is already there.
# With --fuzz, also clang and its libFuzzer, which only scripts/fuzz.sh needs.
set -euo pipefail

packages=(
  build-essential cmake pkg-config lld # lld links the programs faster than GNU ld
  qt6-base-dev qt6-qpa-plugins libqt6sql6-sqlite qt6-svg-dev
  qt6-charts-dev libqt6opengl6-dev # Qt Charts; its CMake package needs the OpenGL one
  libsodium-dev
  libqt6sql6-psql postgresql # the server engine; the tests start a throw-away PostgreSQL cluster
  cups printer-driver-cups-pdf poppler-utils sqlite3
  fonts-noto-core fonts-wqy-microhei # Tamil, Arabic and Chinese names in the printed PDFs' test
  # the installed program's test, the Debian package and its check
  desktop-file-utils appstream xvfb xauth xdotool
  dpkg-dev file lintian
  clang-format-14 # the formatting check (scripts/check-format.sh)
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
