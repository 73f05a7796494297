#!/usr/bin/env bash
# Runs a self-viewing file as its recipient would, on clean Debian 12
# (bookworm) and Debian 13 (trixie) systems that hold only a minimal base
# and what every X desktop has (the X client libraries, xkbcommon,
# fontconfig, FreeType and the DejaVu fonts): no Qt, no ICU of its own.
# The file travels as a mail attachment does (base64 in a MIME message,
# written out and read back), lands with mode 0644, is made executable with
# chmod +x and is started by a plain user on an X display. The first start
# (nothing unpacked, no settings) must show the window of the family file
# and the first-start Quick Help box; the box is closed with its Close
# button and the viewer ended as a logout ends it (SIGTERM, which it takes
# as File > Exit). The second start (the viewer already unpacked, the box
# already seen) must show the window of the family file; the check then
# extracts the GEDCOM file through the Sender tab's button and its file
# dialog and compares it byte for byte with the original. Both starts are
# timed to the first window, and screenshots are kept.
#
#   tools/recipient-check.sh [--display N | --xwayland] [--suites "bookworm trixie"]
#                            SELF_VIEWING_FILE ORIGINAL_GEDCOM [WORK_DIR]
#
# --display N uses the X display :N that is already running instead of
# starting Xvfb on :55. --xwayland runs it under XWayland instead: Weston's
# headless backend (a Wayland desktop with no screen) with its Xwayland and
# X window manager, in a mount and network namespace of its own so that the
# display number Weston takes is no other program's; the screenshots are
# Weston's own (weston-screenshooter), of what the Wayland desktop shows,
# in WORK_DIR/shots/xwayland/. Needs the weston and xwayland packages. The
# Extract step needs a pointer click, which Xwayland (22.1 and 24.1) does not
# survive with no pointer in the compositor's seat: it is left out there.
#
# Run as root (debootstrap, chroot, mounts) with xvfb, xdotool, python3 and
# imagemagick installed. The systems are made once in WORK_DIR (default
# /work/chroots, outside any source tree) from Debian's archive; the
# screenshots land in WORK_DIR/shots/. Takes some minutes: not part of CI.
set -euo pipefail
display=
own_display=:55
suites="bookworm trixie"
xwayland=
while [ $# -gt 0 ]; do
  case $1 in
  --display) display=:$2; shift 2 ;;
  --xwayland) xwayland=1; shift ;;
  --suites) suites=$2; shift 2 ;;
  *) break ;;
  esac
done
[ $# -ge 2 ] || { sed -n 's/^#   //p' "$0" >&2; exit 2; }
file=$(realpath "$1")
original=$(realpath "$2")
work=${3:-/work/chroots}
mirror=http://deb.debian.org/debian
packages=libx11-6,libxcb1,libxkbcommon0,libfontconfig1,libfreetype6,fonts-dejavu-core
name=$(basename "$file")
# Where the Sender tab's "Extract GEDCOM" button is in the viewer's window.
EXTRACT_X=${EXTRACT_X:-502}
EXTRACT_Y=${EXTRACT_Y:-576}
# The window of the family file, and the first-start Quick Help box.
MAIN_TITLE="Self-Viewing GEDCOM 1.07 - "
HELP_TITLE="^Quick Help$"
shots=$work/shots
[ -z "$xwayland" ] || shots=$work/shots/xwayland
mkdir -p "$shots" "$work/mail"
failed=0
say() { printf '%s\n' "$*"; }

if [ -n "$xwayland" ] && [ -z "${QM_RECIPIENT_NAMESPACE:-}" ]; then
  # The namespace gets a /tmp of its own: what the check reads goes to
  # WORK_DIR first.
  case $work in /tmp | /tmp/*) say "with --xwayland, WORK_DIR must lie outside /tmp"; exit 2 ;; esac
  mkdir -p "$work/xwayland"
  cp "$file" "$work/xwayland/$name"
  cp "$original" "$work/xwayland/original.ged"
  exec unshare --mount --net --fork env QM_RECIPIENT_NAMESPACE=1 bash "$(realpath "$0")" --xwayland \
    --suites "$suites" "$work/xwayland/$name" "$work/xwayland/original.ged" "$work"
fi

xvfb_pid=
weston_pid=
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ -n "$xwayland" ]; then
  mount -t tmpfs -o mode=1777 tmpfs /tmp
  mkdir -m 1777 /tmp/.X11-unix
  export XDG_RUNTIME_DIR=/tmp/runtime-weston
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  export WAYLAND_DISPLAY=wayland-qm
  # --debug lets weston-screenshooter take the desktop's picture.
  weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --xwayland --debug \
    --socket="$WAYLAND_DISPLAY" >"$shots/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 100); do
    socket=$(ls /tmp/.X11-unix/ 2>/dev/null | head -n 1)
    [ -n "$socket" ] && break
    sleep 0.1
  done
  [ -n "$socket" ] || { say "Weston started no Xwayland; it said: $(cat "$shots/weston.log")"; exit 1; }
  display=:${socket#X}
  # Weston starts Xwayland at the first X client.
  for _ in $(seq 100); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  # The recipient is another user than Weston's: on a desktop the session's
  # cookie lets the user in; here every local client may connect (the
  # server's socket lies in this namespace alone).
  DISPLAY=$display xhost +local: >/dev/null
  # Weston's Xwayland ends when its last client goes (-terminate): one
  # client stays for the whole check.
  DISPLAY=$display xprop -root -spy >/dev/null 2>&1 &
  # Xwayland names its outputs XWAYLAND0, XWAYLAND1, ...
  outputs=$(DISPLAY=$display xrandr 2>/dev/null | sed -n 's/^\([^ ]*\) connected.*/\1/p' | tr '\n' ' ')
  outputs=${outputs% }
  case $outputs in XWAYLAND*) ;; *) say "$display is not an Xwayland server (outputs: $outputs)"; exit 1 ;; esac
  say "XWayland: display $display, output $outputs, $(Xwayland -version 2>&1 | sed -n 's/.*Xwayland Version \([^ ]*\).*/Xwayland \1/p') under $(weston --version)"
elif [ -n "$display" ]; then
  DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 || { say "no X display answers on $display"; exit 2; }
else
  display=$own_display
  if ! DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done
  fi
fi
export DISPLAY=$display

# The file as a mail client saves an attachment: the sender's file put into
# a MIME message as base64, the message written out, parsed back and the
# attachment's bytes saved (a mail client saves them with mode 0644 and
# without the executable bit).
received=$work/mail/$name
python3 - "$file" "$work/mail/message.eml" "$received" <<'EOF'
import email, email.message, email.policy, os, sys
source, message_path, out = sys.argv[1:]
message = email.message.EmailMessage()
message["From"] = "sender@example.org"
message["To"] = "recipient@example.org"
message["Subject"] = "Our family history"
message.set_content("The self-viewing file is attached.\n")
with open(source, "rb") as f:
    message.add_attachment(f.read(), maintype="application", subtype="octet-stream",
                           filename=os.path.basename(source))
with open(message_path, "wb") as f:
    f.write(message.as_bytes(policy=email.policy.SMTP))
with open(message_path, "rb") as f:
    parsed = email.message_from_binary_file(f, policy=email.policy.default)
attachments = list(parsed.iter_attachments())
assert len(attachments) == 1 and attachments[0]["Content-Transfer-Encoding"] == "base64"
with open(out, "wb") as f:
    f.write(attachments[0].get_content())
EOF
say "mailed: $(stat -c %s "$work/mail/message.eml") bytes of MIME message; the attachment read back is $(stat -c %s "$received") bytes"
cmp "$file" "$received" || { say "the attachment read back differs from the file sent"; exit 1; }

wait_window() { # NAME-PATTERN SECONDS -> window id
  local end=$((SECONDS + $2)) id
  while [ $SECONDS -lt $end ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Keyboard focus: Weston's window manager gives it to the window it
# activates; with no window manager it is given by hand.
focus() {
  if [ -n "$xwayland" ]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi
}

shot() {
  if [ -n "$xwayland" ]; then
    local dir
    dir=$(mktemp -d)
    (cd "$dir" && timeout 20 weston-screenshooter >/dev/null 2>&1) && mv "$dir"/*.png "$shots/$1.png" || say "(no screenshot $1)"
    rm -rf "$dir"
  else
    import -window root "$shots/$1.png"
  fi
}

viewer=
close_viewer() { # chroot, env, sh, the launcher and the viewer are one process, exec'd in turn
  [ -n "$viewer" ] || return 0
  local ended=
  kill "$viewer" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$viewer" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
  [ -n "$ended" ] || { say "the viewer did not end on SIGTERM"; failed=1; kill -9 "$viewer" 2>/dev/null || true; }
  wait "$viewer" 2>/dev/null || true
  viewer=
}

for suite in $suites; do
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
  install -m 0644 -o "$(chroot "$root" id -u recipient-qm)" -g "$(chroot "$root" id -g recipient-qm)" "$received" "$home/$name"
  say "$suite: received as $(stat -c '%A' "$home/$name") $name ($(chroot "$root" sh -c '. /etc/os-release; echo "$PRETTY_NAME"'), $(chroot "$root" ldd --version | head -n 1))"
  as_recipient=(chroot --userspec=recipient-qm:recipient-qm "$root" /usr/bin/env -i HOME=/home/recipient-qm
                USER=recipient-qm PATH=/usr/bin:/bin LANG=C.UTF-8 DISPLAY="$display" /bin/sh -c)
  for start in cold warm; do
    begin=$(date +%s.%N)
    "${as_recipient[@]}" "cd && chmod +x '$name' && exec './$name'" >"$shots/$suite-$start.log" 2>&1 &
    viewer=$!
    if ! main=$(wait_window "$MAIN_TITLE" 60); then
      shot "$suite-$start-nowindow"
      say "$suite ($start): no window of the family file came (screenshot $suite-$start-nowindow.png); it said: $(cat "$shots/$suite-$start.log")"
      failed=1
      close_viewer
      continue 2
    fi
    end=$(date +%s.%N)
    say "$suite: $start start to the first window: $(awk -v a="$begin" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s"
    if [ $start = cold ]; then
      # The first start greets with its Quick Help box, shown once.
      if ! help=$(wait_window "$HELP_TITLE" 20); then
        shot "$suite-cold-nohelp"
        say "$suite: the first start showed no Quick Help box (screenshot $suite-cold-nohelp.png)"
        failed=1
        close_viewer
        continue 2
      fi
      sleep 1
      shot "$suite-cold"
      # Its Close button (Return).
      focus "$help" 2>/dev/null || true
      xdotool key --clearmodifiers Return
      for _ in $(seq 50); do xdotool search --onlyvisible --name "$HELP_TITLE" >/dev/null 2>&1 || break; sleep 0.1; done
      if xdotool search --onlyvisible --name "$HELP_TITLE" >/dev/null 2>&1; then
        say "$suite: the Quick Help box did not close"
        failed=1
      fi
      close_viewer
      [ -s "$home/.config/quillomar/QMSE.ini" ] || { say "$suite: the first start kept no settings"; failed=1; }
      continue
    fi
    sleep 1
    shot "$suite-warm"
    if xdotool search --onlyvisible --name "$HELP_TITLE" >/dev/null 2>&1; then
      say "$suite: the second start showed the Quick Help box again"
      failed=1
      close_viewer
      continue
    fi
    if [ -n "$xwayland" ]; then
      # Xwayland crashes on the first pointer event that xdotool sends
      # through XTEST when the compositor's seat has no pointer, as Weston's
      # headless backend has none (seen with Xwayland 22.1 under Weston 10,
      # Debian 12, and 24.1 under Weston 14, Debian 13; with no client of
      # ours on the display): the Extract button is clicked on Xvfb only.
      say "$suite: Extract not tried under XWayland (an XTEST pointer event ends a seatless Xwayland)"
      close_viewer
      continue
    fi
    # "Extract GEDCOM" lies at this place of the Sender tab at the window's
    # first size (measured on its screenshot).
    eval "$(xdotool getwindowgeometry --shell "$main")"
    say "$suite: the viewer's window is ${WIDTH}x$HEIGHT"
    xdotool mousemove --window "$main" --sync "$EXTRACT_X" "$EXTRACT_Y" click 1
    if dialog=$(wait_window "^Extract GEDCOM$" 20); then
      sleep 0.5
      focus "$dialog"
      xdotool key --clearmodifiers ctrl+a type --delay 20 "/home/recipient-qm/extracted.ged"
      xdotool key --clearmodifiers Return
      for _ in $(seq 100); do [ -s "$home/extracted.ged" ] && break; sleep 0.1; done
      sleep 1
      shot "$suite-extracted"
      if cmp "$original" "$home/extracted.ged"; then
        say "$suite: the extracted GEDCOM file is the original, byte for byte"
      else
        say "$suite: the extracted GEDCOM file differs from the original"
        failed=1
      fi
    else
      shot "$suite-nodialog"
      say "$suite: Extract GEDCOM opened no file dialog"
      failed=1
    fi
    close_viewer
  done
done
[ $failed = 0 ] && say "recipient check: passed" || say "recipient check: FAILED"
exit $failed
