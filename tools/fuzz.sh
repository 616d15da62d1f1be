#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one: tools/fuzz.sh [target] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-prefs_decode_fuzz}
seconds=${2:-60}
scripts/deps.sh
command -v clang++ >/dev/null || { echo "fuzzing needs clang and libclang-rt-dev (apt-get install clang libclang-rt-dev)" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCHAINPOP_FUZZ=ON -DCHAINPOP_TESTS=OFF >/dev/null
ninja -C build/fuzz "$target"
mkdir -p build/fuzz/corpus-"$target"
build/fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len=512 build/fuzz/corpus-"$target"
