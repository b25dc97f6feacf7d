#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang apart from the program's build (in build-fuzz/)
# and runs each for the given number of seconds (default 60): ./scripts/fuzz.sh 600
# New inputs go to build-fuzz/corpus/<target>; the seeds in fuzz/corpus/<target> are only read.
# A finding stops the run with its input saved in build-fuzz/findings/ and a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

bash scripts/install-deps.sh --fuzz
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j"$(nproc)"

mkdir -p build-fuzz/findings
for target in amounts dates cipher csv; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "== fuzz_$target for ${seconds}s"
  "build-fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$target-" \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target"
done
