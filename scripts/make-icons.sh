#!/usr/bin/env bash
# Draws the hicolor PNG icons from the scalable icon again, after the SVG
# changed; the PNGs are kept in the tree, so the build needs no SVG renderer.
# Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
id=example.tarnwick.Quillomar
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$id.svg" -o "hicolor/${size}x${size}/apps/$id.png"
done
