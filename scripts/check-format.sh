#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted as .clang-format says, naming the lines.
# Format them with: clang-format-14 -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format-14 >/dev/null; then
  echo "clang-format-14 is not installed (Debian package clang-format-14; scripts/install-deps.sh installs it)" >&2
  exit 1
fi
find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort | xargs clang-format-14 --dry-run --Werror
