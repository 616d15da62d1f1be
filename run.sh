#!/usr/bin/env bash
# Installs what is missing, builds the release preset incrementally and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
[ -f build/release/build.ninja ] || cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
exec build/release/apps/chainpop "$@"
