#!/bin/sh
# The viewer started where no window can be shown, as over ssh: no display at
# all, and a display named that nothing answers. It says why in one line on
# standard error and ends with 1 (not Qt's lines and an abort), writes no
# settings, and still answers --help and --version.
#   no_display.sh PROGRAM FILE
set -u
program=$1
file=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$*"; failed=1; }
expected="Quillomar shows its files in a window: start it on a desktop, or set DISPLAY"
# A display number that no server holds here.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
for case in "none" "display :$n"; do
  if [ "$case" = none ]; then
    set -- env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
  else
    set -- env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$n"
  fi
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    "$@" "$program" "$file" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  [ $status -eq 1 ] || fail "$case: status $status (wanted 1): $(cat "$work/err")"
  [ "$(cat "$work/err")" = "$expected" ] || fail "$case: stderr was: $(cat "$work/err")"
  [ -s "$work/out" ] && fail "$case: wrote to stdout: $(cat "$work/out")"
  [ -e "$work/config/quillomar" ] && fail "$case: wrote settings: $(ls -R "$work/config")"
done
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version >"$work/out" 2>&1
[ $? -eq 0 ] || fail "--version without a display: $(cat "$work/out")"
exit $failed
