#!/usr/bin/env bash
# Installs what is missing, builds Vantora and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target vantora
exec ./build/src/app/vantora "$@"
