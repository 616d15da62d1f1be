#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
[ -f build/asan/build.ninja ] || cmake --preset asan
cmake --build --preset asan
ctest --preset asan "$@"
