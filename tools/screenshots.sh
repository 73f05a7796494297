#!/bin/bash
# screenshots.sh: the README's pictures of the viewer, made again whenever the
# window changes. Runs the built quillomar on samples/tarnwick.ged under an X
# server, in a scratch settings folder whose ini answers the first-run
# questions (no mailing list, no association prompt, no update check, no
# quick help), and takes one picture of the window per case:
#   docs/individual.png   the Individual tab of William Tarnwick
#   docs/pedigree.png     the Pedigree tab of Arthur Tarnwick
#   docs/highlighted.png  the Highlighted tab beside the Highlighting panel,
#                         with "Sex Type" chosen in its first row, as a user
#                         picks it with the mouse and the keyboard
#
# usage: tools/screenshots.sh [--build DIR] [--out DIR] [--display :N]
#   --build    the build tree whose bin/ holds quillomar (default: build)
#   --out      where the pictures go (default: docs)
#   --display  an X server to use; without it an Xvfb of its own is started
# Needs Xvfb (unless --display is given), xdotool and ImageMagick's import.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
build="$project/build"
out="$project/docs"
display=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    *) echo "screenshots.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
viewer="$build/bin/quillomar"
[ -x "$viewer" ] || { echo "screenshots.sh: $viewer is missing (build first)" >&2; exit 1; }
for p in xdotool import; do
  command -v "$p" >/dev/null || { echo "screenshots.sh: $p is needed" >&2; exit 1; }
done
sample="$project/samples/tarnwick.ged"
mkdir -p "$out"

scratch=$(mktemp -d /tmp/qmshots.XXXXXX)
xvfb_pid=""
viewer_pid=""
cleanup() {
  [ -n "$viewer_pid" ] && kill -- "-$viewer_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

if [ -z "$display" ]; then
  command -v Xvfb >/dev/null || { echo "screenshots.sh: Xvfb is needed (or --display)" >&2; exit 1; }
  n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  display=":$n"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
fi
export DISPLAY="$display"

# The window is 1000 x 700 at the screen's corner; then the case's lines.
write_ini() {
  local file="$scratch/cfg/quillomar/quillomar.ini"
  mkdir -p "$(dirname "$file")"
  {
    # The sample is the last file, so that the individual of LastID is shown.
    printf '[General]\nMailingList=F\nGEDAssoc=F\nCheckUpdates=F\nOpenLastFile=T\n'
    printf 'LoadLastFile=T\nFile1=%s\n' "$sample"
    printf 'ShowCmd=1\nLeft=0\nTop=0\nRight=1000\nBottom=700\n'
    for line in "$@"; do printf '%s\n' "$line"; done
    printf '[Help]\nDispInitHelp=F\n'
  } >"$file"
}

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Until the process has taken at most one clock tick over half a second
# (at most 30 s): the window is drawn and nothing is left to do.
wait_for_rest() {
  local before after
  for _ in $(seq 60); do
    before=$(ticks "$1")
    sleep 0.5
    after=$(ticks "$1")
    [ $((after - before)) -le 1 ] && return 0
  done
  echo "screenshots.sh: the viewer is still busy after 30 s" >&2
}

# The main window with the sample open (its caption names the file; the
# splash before it does not).
main_window() {
  local window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$1" --name '^Tarnwick Quillomar 1[.0-9]* - ' 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "screenshots.sh: no window after 30 s" >&2; exit 1; }
  echo "$window"
}

# Row 0 of the Highlighting panel: its condition box opened with a click,
# "Sex Type" chosen by typing, as qmidle does it.
apply_condition() {
  xdotool mousemove --window "$1" 215 107 click 1
  sleep 0.5
  xdotool type --delay 50 "Sex"
  xdotool key Return
}

# A case: the picture's name, what to do in the window first (or ""), then
# the ini lines.
shoot() {
  local name=$1 then=$2 window
  shift 2
  write_ini "$@"
  XDG_CONFIG_HOME="$scratch/cfg" XDG_DATA_HOME="$scratch/data" setsid "$viewer" >"$scratch/viewer.log" 2>&1 &
  viewer_pid=$!
  main_window "$viewer_pid" >/dev/null
  wait_for_rest "$viewer_pid"
  # Asked for again once the window is at rest: a native window may have
  # been made anew while it settled.
  window=$(main_window "$viewer_pid")
  if [ -n "$then" ]; then
    $then "$window"
    wait_for_rest "$viewer_pid"
    window=$(main_window "$viewer_pid")
  fi
  # Eight-bit colour keeps the pictures small; the window has few colours.
  timeout 30 import -window "$window" -colors 256 "PNG8:$out/$name.png"
  echo "$out/$name.png"
  kill -- "-$viewer_pid" 2>/dev/null || true
  wait "$viewer_pid" 2>/dev/null || true
  viewer_pid=""
}

shoot individual "" "LastTab=1" "LastID=1" "LastPanelState=F"
shoot pedigree "" "LastTab=3" "LastID=19" "LastPanelState=F"
shoot highlighted apply_condition "LastTab=6" "LastID=1" "LastPanelState=T" "LastPanel=3" "LastPanelWidth=330"
