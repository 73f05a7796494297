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
# With --manual, the user manual's pictures instead (docs/manual/images): the
# main window, each tab, the quick help of the first run, the dialogs the
# manual explains, each opened as a user opens it, and a self-viewing file
# of the sample on its Sender tab.
#
# usage: tools/screenshots.sh [--manual] [--build DIR] [--out DIR] [--display :N]
#   --manual   the manual's pictures (default out: docs/manual/images)
#   --build    the build tree whose bin/ holds quillomar (default: build)
#   --out      where the pictures go (default: docs)
#   --display  an X server to use; without it an Xvfb of its own is started
# Needs Xvfb (unless --display is given), xdotool and ImageMagick's import;
# optipng, when installed, makes the pictures smaller.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
project=$(dirname "$here")
build="$project/build"
out=""
display=""
manual=""
while [ $# -gt 0 ]; do
  case "$1" in
    --manual) manual=1; shift ;;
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
if [ -z "$out" ]; then
  if [ -n "$manual" ]; then out="$project/docs/manual/images"; else out="$project/docs"; fi
fi
mkdir -p "$out"

scratch=$(mktemp -d /tmp/qmshots.XXXXXX)
# The Directory panel of the main window's picture shows a folder a reader
# could have, not the folder of the source tree: a copy of the sample in
# "/tmp/Family History" while the pictures are taken.
family="/tmp/Family History"
family_made=""
xvfb_pid=""
viewer_pid=""
cleanup() {
  [ -n "$viewer_pid" ] && kill -- "-$viewer_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$family_made" ] && rm -rf "$family"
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
    local help=F
    for line in "$@"; do
      if [ "$line" = "QuickHelp=T" ]; then help=T; else printf '%s\n' "$line"; fi
    done
    # With quick help on, only the welcome of the first run is due.
    printf '[Help]\nDispInitHelp=%s\n' "$help"
    if [ "$help" = T ]; then for n in $(seq 2 16); do printf 'IH%s=F\n' "$n"; done; fi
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

# The visible window of the process whose title matches a pattern, waited
# for up to 30 s.
find_window() {
  local window=""
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "screenshots.sh: no window \"$2\" after 30 s" >&2; exit 1; }
  echo "$window"
}

# The main window with the sample open (its caption names the file; the
# splash before it does not).
main_window() { find_window "$1" '^Tarnwick Quillomar 1[.0-9]* - '; }

# Row 0 of the Highlighting panel: its condition box opened with a click,
# "Sex Type" chosen by typing, as qmidle does it.
apply_condition() {
  xdotool mousemove --window "$1" 215 107 click 1
  sleep 0.5
  xdotool type --delay 50 "Sex"
  xdotool key Return
}

# The window a case photographs: the main window, or with SHOT_WINDOW set
# the first visible window of that title (a dialog the case opened).
shot_window() {
  if [ -z "${SHOT_WINDOW:-}" ]; then main_window "$1"; else find_window "$1" "^$SHOT_WINDOW\$"; fi
}

# The picture of a window. Eight-bit colour keeps it small (the window has
# few colours), optipng, when installed, smaller still.
snap() {
  timeout 30 import -window "$1" -colors 256 "PNG8:$out/$2.png"
  if command -v optipng >/dev/null; then optipng -quiet -o5 "$out/$2.png"; fi
  echo "$out/$2.png"
}

# A case: the picture's name, what to do in the window first (or ""), then
# the ini lines.
shoot() {
  local name=$1 then=$2 window
  shift 2
  write_ini "$@"
  XDG_CONFIG_HOME="$scratch/cfg" XDG_DATA_HOME="$scratch/data" setsid "$viewer" >"$scratch/viewer.log" 2>&1 &
  viewer_pid=$!
  if [ -n "${SHOT_WINDOW:-}" ] && [ -z "$then" ]; then
    # A dialog of the start-up stands before the main window is drawn.
    window=$(shot_window "$viewer_pid")
  else
    main_window "$viewer_pid" >/dev/null
  fi
  wait_for_rest "$viewer_pid"
  # Asked for again once the window is at rest: a native window may have
  # been made anew while it settled.
  window=$(main_window "$viewer_pid")
  if [ -n "$then" ]; then
    $then "$window"
    wait_for_rest "$viewer_pid"
  fi
  window=$(shot_window "$viewer_pid")
  [ -n "$window" ] || exit 1
  snap "$window" "$name"
  kill -- "-$viewer_pid" 2>/dev/null || true
  wait "$viewer_pid" 2>/dev/null || true
  viewer_pid=""
}

# The manual's dialogs, opened from the menus and buttons as a user does.
# Keys go to the window that has the focus: a click on the status bar
# gives it to the main window first.
keys() {
  xdotool mousemove --window "$1" 300 689 click 1
  sleep 0.3
  shift
  xdotool key --delay 150 "$@"
}
open_options() { keys "$1" alt+f Right Right Right Return; }
open_wizard() { keys "$1" alt+f Right Right Right Down Return; }
open_print() { keys "$1" ctrl+p; }
# The List tab's Columns button.
open_columns() { xdotool mousemove --window "$1" 130 130 click 1; }
# The File Search panel: Add, "Surname" typed into the new row's list,
# "Kj" into its text, then Find.
start_search() {
  xdotool mousemove --window "$1" 27 183 click 1
  sleep 0.5
  xdotool type --delay 50 "Sur"
  xdotool key Return
  sleep 0.5
  xdotool mousemove --window "$1" 200 234 click 1
  xdotool type --delay 50 "Kj"
  xdotool mousemove --window "$1" 35 85 click 1
}

if [ -z "$manual" ]; then
  shoot individual "" "LastTab=1" "LastID=1" "LastPanelState=F"
  shoot pedigree "" "LastTab=3" "LastID=19" "LastPanelState=F"
  shoot highlighted apply_condition "LastTab=6" "LastID=1" "LastPanelState=T" "LastPanel=3" "LastPanelWidth=330"
  exit 0
fi

if [ ! -e "$family" ]; then
  mkdir "$family" && family_made=1 && cp "$sample" "$family/"
fi
[ -n "$family_made" ] || { echo "screenshots.sh: $family is in the way" >&2; exit 1; }
sample="$family/tarnwick.ged" shoot main-window "" "LastTab=1" "LastID=1" "LastPanelState=T" "LastPanel=0" \
  "LastPanelWidth=230" "LastDir=$family"
shoot general "" "LastTab=0" "LastID=1" "LastPanelState=F"
shoot individual "" "LastTab=1" "LastID=1" "LastPanelState=F"
shoot family "" "LastTab=2" "LastID=4" "LastPanelState=F"
shoot pedigree "" "LastTab=3" "LastID=19" "LastPanelState=F"
shoot descendants "" "LastTab=4" "LastID=1" "LastPanelState=F"
shoot list "" "LastTab=5" "LastID=1" "LastPanelState=F"
shoot highlighted apply_condition "LastTab=6" "LastID=1" "LastPanelState=T" "LastPanel=3" "LastPanelWidth=330"
shoot islands "" "LastTab=7" "LastID=1" "LastPanelState=F"
shoot sources "" "LastTab=8" "LastID=1" "LastPanelState=F"
shoot file-search start_search "LastTab=5" "LastID=1" "LastPanelState=T" "LastPanel=1" "LastPanelWidth=330" "Finddir=$project/samples"
SHOT_WINDOW="Quick Help" shoot quick-help "" "LastTab=1" "LastID=1" "LastPanelState=F" "QuickHelp=T"
SHOT_WINDOW="Options" shoot options open_options "LastTab=1" "LastID=1" "LastPanelState=F"
SHOT_WINDOW="Print Dialog" shoot print open_print "LastTab=1" "LastID=1" "LastPanelState=F"
SHOT_WINDOW="List Columns" shoot list-columns open_columns "LastTab=5" "LastID=1" "LastPanelState=F"
SHOT_WINDOW="Create a Self-Viewing GEDCOM Executable" shoot wizard open_wizard "LastTab=1" "LastID=1" "LastPanelState=F"

# A self-viewing file of the sample, made by qmmakese, as its recipient
# first sees it: the Sender tab.
selfview="$scratch/QM-tarnwick.ged.run"
"$build/bin/qmmakese" "$sample" "$selfview" --title "The Tarnwicks of Yorkshire" --from "Ann Example" \
  --email ann@tarnwick.example --first 1 --allow-extract \
  --message "Here is the family as far as I have it. Tell me what you know about the Kjær side!" >/dev/null
mkdir -p "$scratch/secfg/quillomar"
printf '[General]\nShowCmd=1\nLeft=0\nTop=0\nRight=1000\nBottom=700\n[Help]\nDispInitHelp=F\n' \
  >"$scratch/secfg/quillomar/QMSE.ini"
XDG_CONFIG_HOME="$scratch/secfg" XDG_DATA_HOME="$scratch/sedata" setsid "$selfview" >"$scratch/qmse.log" 2>&1 &
viewer_pid=$!
find_window "$viewer_pid" '^Tarnwick Quillomar Self-Viewing GEDCOM' >/dev/null
wait_for_rest "$viewer_pid"
window=$(find_window "$viewer_pid" '^Tarnwick Quillomar Self-Viewing GEDCOM')
snap "$window" sender
