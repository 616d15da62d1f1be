#!/usr/bin/env bash
# Contact sheets of level previews, for looking at many levels at once: each level is drawn with
# `chainpop levels preview` (paths, cannon ring, placed objects) and the pictures are laid out
# COLUMNS across, ROWS down, one sheet per page, with the level number under each.
#
#   tools/levelgen/sheets.sh CHAINPOP LEVELS_DIR OUT_DIR FIRST-LAST [COLUMNS ROWS]
#
# Levels without a file in LEVELS_DIR are skipped. Needs ImageMagick's montage.
set -euo pipefail
chainpop=$1 dir=$2 out=$3 span=$4 columns=${5:-7} rows=${6:-3}
first=${span%-*} last=${span#*-}
mkdir -p "$out/previews"
pictures=()
for ((n = first; n <= last; n++)); do
  [[ -f "$dir/Level_$n.json" ]] || continue
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$chainpop" levels preview "$n" --levels-dir "$dir" \
    --out "$out/previews/$n.png" >/dev/null 2>&1
  pictures+=("$out/previews/$n.png")
done
per=$((columns * rows))
for ((i = 0; i < ${#pictures[@]}; i += per)); do
  page=("${pictures[@]:i:per}")
  name=$(basename "${page[0]}" .png)-$(basename "${page[-1]}" .png)
  montage -label '%t' -pointsize 28 "${page[@]}" -tile "${columns}x${rows}" -geometry 240x427+4+4 "$out/sheet-$name.png"
  echo "$out/sheet-$name.png"
done
