#!/usr/bin/env bash
# Installs what is missing, builds the release preset incrementally and starts the game.
# A build that has work to do says so on stderr first (the first one takes a minute or two); a
# build that fails shows why. Neither touches the game's own output.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
announced=false
if [ ! -f build/release/build.ninja ]; then
  echo "building chainpop (the first build takes a minute or two)…" >&2
  announced=true
  cmake --preset release >/dev/null
fi
log=$(mktemp)
# The build's lines go to the log; the first step that compiles or links is the sign of work.
if ! cmake --build --preset release 2>&1 | tee "$log" | {
  while IFS= read -r line; do
    case "$line" in
      *"Building "* | *"Linking "*)
        $announced || echo "building chainpop…" >&2
        cat >/dev/null
        break
        ;;
    esac
  done
}; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
exec build/release/apps/chainpop "$@"
