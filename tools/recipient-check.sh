#!/usr/bin/env bash
# Runs a self-viewing file as its recipient would, on clean Debian 12
# (bookworm) and Debian 13 (trixie) systems that hold only a minimal base
# and what every X desktop has (the X client libraries, xkbcommon,
# fontconfig, FreeType and the DejaVu fonts): no Qt, no ICU of its own.
# The file is copied in with mode 0644, made executable with chmod +x and
# started by a plain user on an Xvfb display; the check waits for its
# window, keeps a screenshot, extracts the GEDCOM file through the Sender
# tab's button and its file dialog, and compares it byte for byte with the
# original. The second start (the viewer already unpacked) is timed too.
#
#   tools/recipient-check.sh SELF_VIEWING_FILE ORIGINAL_GEDCOM [WORK_DIR] [DISPLAY_NUMBER]
#
# Run as root (debootstrap, chroot, mounts) with xvfb, xdotool and
# imagemagick installed. The systems are made once in WORK_DIR (default
# /work/chroots, outside any source tree) from Debian's archive; the
# screenshots land in WORK_DIR/shots/. Takes some minutes: not part of CI.
set -euo pipefail
file=$(realpath "$1")
original=$(realpath "$2")
work=${3:-/work/chroots}
display=:${4:-55}
mirror=http://deb.debian.org/debian
packages=libx11-6,libxcb1,libxkbcommon0,libfontconfig1,libfreetype6,fonts-dejavu-core
name=$(basename "$file")
# Where the Sender tab's "Extract GEDCOM" button is in the viewer's window.
EXTRACT_X=${EXTRACT_X:-502}
EXTRACT_Y=${EXTRACT_Y:-576}
mkdir -p "$work/shots"
failed=0
say() { printf '%s\n' "$*"; }

xvfb_pid=
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if ! DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1; then
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done
fi
export DISPLAY=$display

wait_window() { # NAME-PATTERN SECONDS -> window id
  local end=$((SECONDS + $2)) id
  while [ $SECONDS -lt $end ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

viewer=
close_viewer() { # chroot, env, sh, the launcher and the viewer are one process, exec'd in turn
  [ -n "$viewer" ] || return 0
  kill "$viewer" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$viewer" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$viewer" 2>/dev/null || true
  wait "$viewer" 2>/dev/null || true
  viewer=
}

for suite in bookworm trixie; do
  root=$work/$suite
  if [ ! -x "$root/bin/sh" ] || [ ! -e "$root/usr/lib/x86_64-linux-gnu/libxkbcommon.so.0" ]; then
    say "== $suite: debootstrap (minbase + $packages)"
    debootstrap --variant=minbase --include="$packages" "$suite" "$root" "$mirror" >"$work/$suite.log" 2>&1
  fi
  chroot "$root" id recipient-qm >/dev/null 2>&1 || chroot "$root" useradd -m recipient-qm
  if chroot "$root" sh -c 'ls /usr/lib/x86_64-linux-gnu/ | grep -q -e "^libQt" -e "^libicuuc"'; then
    say "$suite: has Qt or ICU installed; not a clean system"
    failed=1
    continue
  fi
  mkdir -p "$root/tmp/.X11-unix"
  for m in proc dev tmp/.X11-unix; do
    mountpoint -q "$root/$m" && continue
    case $m in
    proc) mount -t proc proc "$root/proc" ;;
    *) mount --bind "/$m" "$root/$m" ;;
    esac
    mounted+=("$root/$m")
  done
  home=$root/home/recipient-qm
  rm -rf "$home/.cache" "$home/.config" "$home/$name" "$home/extracted.ged"
  install -m 0644 -o "$(chroot "$root" id -u recipient-qm)" -g "$(chroot "$root" id -g recipient-qm)" "$file" "$home/$name"
  as_recipient=(chroot --userspec=recipient-qm:recipient-qm "$root" /usr/bin/env -i HOME=/home/recipient-qm
                USER=recipient-qm PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" /bin/sh -c)
  for start in cold warm; do
    begin=$(date +%s.%N)
    "${as_recipient[@]}" "cd && chmod +x '$name' && exec './$name'" >"$work/shots/$suite-$start.log" 2>&1 &
    viewer=$!
    if ! id=$(wait_window "Quick Help" 60); then
      say "$suite ($start): no window came; it said: $(cat "$work/shots/$suite-$start.log")"
      failed=1
      close_viewer
      continue 2
    fi
    end=$(date +%s.%N)
    say "$suite: $start start to the first window: $(awk -v a="$begin" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s"
    sleep 1
    import -window root "$work/shots/$suite-$start.png"
    [ $start = warm ] || { close_viewer; continue; }
    # The Quick Help box closes with its Close button (Return; there is no
    # window manager, so focus is given by hand); the Sender tab's button
    # extracts.
    xdotool windowfocus --sync "$id" key --clearmodifiers Return 2>/dev/null || true
    sleep 1
    main=$(wait_window "Self-Viewing GEDCOM 1.07 - " 20) || { say "$suite: no window of the family file"; failed=1; close_viewer; continue; }
    import -window root "$work/shots/$suite-sender.png"
    # The Sender tab's layout is fixed: "Extract GEDCOM" lies at this place
    # of the window (measured on its screenshot).
    eval "$(xdotool getwindowgeometry --shell "$main")"
    say "$suite: the viewer's window at $X,$Y, ${WIDTH}x$HEIGHT"
    xdotool mousemove --sync $((X + EXTRACT_X)) $((Y + EXTRACT_Y)) click 1
    if dialog=$(wait_window "^Extract GEDCOM$" 20); then
      sleep 0.5
      xdotool windowfocus --sync "$dialog" key --clearmodifiers ctrl+a type --delay 20 "/home/recipient-qm/extracted.ged"
      xdotool key --clearmodifiers Return
      for _ in $(seq 100); do [ -s "$home/extracted.ged" ] && break; sleep 0.1; done
      sleep 1
      import -window root "$work/shots/$suite-extracted.png"
      if cmp "$original" "$home/extracted.ged"; then
        say "$suite: the extracted GEDCOM file is the original, byte for byte"
      else
        say "$suite: the extracted GEDCOM file differs from the original"
        failed=1
      fi
    else
      say "$suite: Extract GEDCOM opened no file dialog"
      failed=1
    fi
    close_viewer
  done
done
exit $failed
