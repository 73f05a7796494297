#!/bin/sh
# The stub unpacks the viewer it carries once into the user's cache, checks
# it at every start and redoes it when damaged, and refuses a damaged stub
# or a start without a desktop with words for the recipient:
#   carried_viewer.sh QMSE KEY_HEADER
set -u
stub=$1
key=$(sed -n 's/^#define QM_PAYLOAD_KEY "\(.*\)"/\1/p' "$2")
[ -n "$key" ] || { echo "no cache key in $2"; exit 1; }
work=$(mktemp -d /tmp/qmcarried.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
# Without a display: only --help and --version get past the launcher.
run() { env -u DISPLAY -u WAYLAND_DISPLAY XDG_CACHE_HOME="$work/cache" "$@"; }
cached="$work/cache/quillomar/$key"

out=$(run "$stub" --version) || fail "qmse --version failed: $out"
[ "$out" = "qmse 1.07" ] || fail "qmse --version said: $out"
[ -x "$cached/bin/qmse-viewer" ] || fail "no viewer unpacked into $cached"
[ -f "$cached/lib/libQt6Widgets.so.6" ] || fail "no Qt unpacked into $cached"
[ -f "$cached/help/recipient.html" ] || fail "no help page unpacked"
ls "$cached/fonts/LiberationSans-Regular.ttf" "$cached/fonts/LiberationSans-Bold.ttf" >/dev/null ||
  fail "the fonts are not unpacked"
[ -z "$(find "$work/cache/quillomar" -mindepth 1 -maxdepth 1 -name '.*')" ] || fail "a temporary folder was left"
cp "$cached/lib/libQt6Core.so.6" "$work/core"

# A whole cache is used as it is: a second start unpacks nothing.
before=$(stat -c '%i %Y' "$cached" "$cached/lib/libQt6Core.so.6" "$cached/bin/qmse-viewer")
out=$(run "$stub" --version) || fail "a second qmse --version failed: $out"
[ "$(stat -c '%i %Y' "$cached" "$cached/lib/libQt6Core.so.6" "$cached/bin/qmse-viewer")" = "$before" ] ||
  fail "a second start unpacked the viewer again"

# A symbolic link in the cache's place, even to a whole copy, is not what
# was unpacked: it is discarded and the viewer unpacked anew.
cp -a "$cached" "$work/elsewhere"
rm -rf "$cached"
ln -s "$work/elsewhere" "$cached"
out=$(run "$stub" --version) || fail "qmse --version over a linked cache failed: $out"
[ -d "$cached" ] && [ ! -L "$cached" ] || fail "a link in the cache's place was followed"
[ -x "$cached/bin/qmse-viewer" ] || fail "no viewer unpacked in place of a link"

# A cut library and a changed one are both noticed and unpacked again.
for damage in cut changed; do
  case $damage in
  cut) truncate -s 1000 "$cached/lib/libQt6Core.so.6" ;;
  changed) printf 'X' | dd of="$cached/lib/libQt6Core.so.6" bs=1 seek=5000 conv=notrunc 2>/dev/null ;;
  esac
  out=$(run "$stub" --version) || fail "qmse --version over a $damage cache failed: $out"
  cmp -s "$work/core" "$cached/lib/libQt6Core.so.6" || fail "a $damage library was not unpacked again"
done
rm "$cached/bin/qmse-viewer"
run "$stub" --version >/dev/null || fail "qmse --version over a cache without the viewer failed"
[ -x "$cached/bin/qmse-viewer" ] || fail "a missing viewer was not unpacked again"

# What a start ended while it unpacked left behind goes with the next unpacking.
sh -c 'exit 0' &
dead=$!
wait $dead
rm -rf "$cached"
mkdir -p "$work/cache/quillomar/.$key.$dead.abcdef/lib"
run "$stub" --version >/dev/null || fail "qmse --version beside a left-over folder failed"
[ -x "$cached/bin/qmse-viewer" ] || fail "not unpacked beside a left-over folder"
[ ! -e "$work/cache/quillomar/.$key.$dead.abcdef" ] || fail "the left-over folder was kept"

# No desktop: the recipient is told, and nothing else runs.
err=$(run "$stub" 2>&1 >/dev/null) && fail "qmse without a display did not fail"
echo "$err" | grep -q "start it on a desktop" || fail "qmse without a display said: $err"
err=$(DISPLAY=:54321 XDG_CACHE_HOME="$work/cache" "$stub" 2>&1 >/dev/null) && fail "qmse on a display nobody serves did not fail"
echo "$err" | grep -q "cannot reach the display :54321" || fail "qmse on a display nobody serves said: $err"

# A stub damaged in the middle of what it carries unpacks nothing.
size=$(stat -c %s "$stub")
cp "$stub" "$work/damaged"
printf '\377\377\377\377\377\377\377\377' | dd of="$work/damaged" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
rm -rf "$work/cache"
err=$(run "$work/damaged" --version 2>&1) && fail "a damaged stub started: $err"
echo "$err" | grep -q "is damaged" || fail "a damaged stub said: $err"
[ ! -e "$cached" ] || fail "a damaged stub left a cache"
[ -z "$(find "$work/cache/quillomar" -mindepth 1 -maxdepth 1 2>/dev/null)" ] || fail "a damaged stub left files"

# The cache is HOME's .cache when XDG_CACHE_HOME is unset, empty or not an
# absolute path (which the desktop's rules say to ignore).
for xdg in unset empty relative; do
  rm -rf "$work/home" "$work/relative"
  mkdir -p "$work/home"
  case $xdg in
  unset) out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CACHE_HOME HOME="$work/home" "$stub" --version) ;;
  empty) out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CACHE_HOME= HOME="$work/home" "$stub" --version) ;;
  relative) out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CACHE_HOME=relative HOME="$work/home" "$stub" --version) ;;
  esac
  [ "$out" = "qmse 1.07" ] || fail "qmse --version with XDG_CACHE_HOME $xdg said: $out"
  [ -x "$work/home/.cache/quillomar/$key/bin/qmse-viewer" ] || fail "with XDG_CACHE_HOME $xdg the viewer is not in HOME's .cache"
  [ ! -e "$work/relative" ] || fail "a relative XDG_CACHE_HOME was used"
done

# With no folder to unpack into.
err=$(env -u DISPLAY -u XDG_CACHE_HOME -u HOME "$stub" --version 2>&1) && fail "qmse without HOME started"
echo "$err" | grep -q "HOME is not set" || fail "qmse without HOME said: $err"
echo "ok"
