#!/usr/bin/env bash
# A content server for development and tests: serves DIR (default build/content-server) on
# 127.0.0.1:PORT (default 8765) with python3's http.server. When DIR has no v1/config.txt, a
# sample is made first: a configuration, a promotion list of two games and their feature pictures,
# painted by the game itself (a headless screenshot of its home screen).
#   scripts/content-server.sh [DIR] [PORT]
# Point the game at it with --content-server http://127.0.0.1:PORT/ (or content.rootUrl).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build/content-server}"
port="${2:-8765}"
bin="${CHAINPOP_BIN:-}"
if [ -z "$bin" ]; then
  for b in build/release/apps/chainpop build/asan/apps/chainpop build/debug/apps/chainpop; do
    [ -x "$b" ] && bin="$b" && break
  done
fi

if [ ! -f "$dir/v1/config.txt" ]; then
  mkdir -p "$dir/v1/features"
  cat > "$dir/v1/config.txt" <<JSON
{"admob": {"androidInterstitial": "", "iosInterstitial": "", "androidBanner": "", "iosBanner": "",
           "androidRewarded": "", "iosRewarded": ""},
 "adPeriod": 60, "rewardedVideoPeriod": 45, "rewardedVideoAmount": 5,
 "androidPackageID": "games.chainpop", "iosAppID": "", "macAppID": "", "facebookPageID": ""}
JSON
  cat > "$dir/v1/promote.txt" <<JSON
{"promotes": [
  {"type": 0, "package": "games.chainpop.puzzle", "featureUrl": "http://127.0.0.1:$port/v1/features/puzzle.png",
   "featureWidth": 560, "featureHeight": 280, "message": "Try Chain Puzzle, free!",
   "rewardType": 2, "rewardValue": 20, "rewardMessage": "You got 20 rubies"},
  {"type": 1, "package": "games.chainpop.blast", "featureUrl": "http://127.0.0.1:$port/v1/features/blast.png",
   "featureWidth": 560, "featureHeight": 280, "message": "Chain Blast is out",
   "rewardType": 0, "rewardValue": 0, "rewardMessage": ""}
]}
JSON
  if [ -n "$bin" ]; then
    scratch="$(mktemp -d)"
    for name in puzzle blast; do
      seed=$([ "$name" = puzzle ] && echo 3 || echo 7)
      SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin" --headless --data-dir "$scratch" --seed "$seed" \
        --size 560x280 --screenshot "$dir/v1/features/$name.png" --at 2 >/dev/null 2>&1 ||
        echo "content-server: could not paint $name.png with $bin" >&2
    done
    rm -rf "$scratch"
  else
    echo "content-server: no game binary built yet: the feature pictures are missing (build, then delete $dir)" >&2
  fi
fi

echo "content-server: serving $dir on http://127.0.0.1:$port/ (Ctrl-C stops it)" >&2
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir"
