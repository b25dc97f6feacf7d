#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test
# (offscreen, no display needed, several at a time); the benchmark (label "bench") is built but not
# run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORA_WARNINGS_AS_ERRORS=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -LE bench -j"$(nproc)"
