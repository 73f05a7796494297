#!/bin/sh
# The session ends the programs by signal (SIGTERM at logout or shutdown,
# SIGHUP when the terminal goes, SIGINT for Ctrl+C): each ends as File > Exit
# does, with status 0, its settings written and its temporary files gone.
#   exit_signals.sh QUILLOMAR QMMAKESE SAMPLE
# QMMAKESE builds a self-viewing file of SAMPLE with the qmse beside it.
set -u
viewer=$1 qmmakese=$2 sample=$3
scratch=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
failed=0
fail() { echo "$*"; failed=1; }

export QT_QPA_PLATFORM=offscreen HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" \
  XDG_DATA_HOME="$scratch/data" TMPDIR="$scratch/tmp" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/quillomar" "$XDG_DATA_HOME" "$TMPDIR"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Waits until the program has the family file mapped (it is loaded and the
# window up), for at most a minute on a busy machine.
wait_mapped() {
  tries=0
  until grep -q "$1" "/proc/$pid/maps" 2>/dev/null; do
    tries=$((tries + 1))
    if [ $tries -ge 600 ] || ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    sleep 0.1
  done
}

# Sends the signal and waits for the program's end: a program that does not
# end is killed after a minute, and fails.
end_by() {
  kill "-$1" "$pid"
  # The watchdog's sleep goes with it (and holds no output of the test's,
  # which the test's runner would wait for).
  (sleep 60 & sleeper=$!; trap 'kill $sleeper 2>/dev/null; exit 0' TERM; wait $sleeper
   kill -KILL "$pid" 2>/dev/null) >/dev/null 2>&1 &
  watchdog=$!
  wait "$pid"
  status=$?
  kill "$watchdog" 2>/dev/null
  wait "$watchdog" 2>/dev/null
  pid=
  return $status
}

# Both programs on an X server of their own: qmse starts only where there is
# a display, and the viewer's Internet tab's browser needs one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb=$!
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; kill "$xvfb" 2>/dev/null; rm -rf "$scratch"' EXIT
tries=0
until [ -s "$scratch/display" ] || [ $tries -ge 300 ]; do tries=$((tries + 1)); sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")" QT_QPA_PLATFORM=xcb

"$qmmakese" "$sample" "$scratch/QM-family.run" --from Tester >/dev/null || fail "qmmakese failed"
chmod +x "$scratch/QM-family.run"

# qmse, its welcome help open over the window: the unpacked family file goes.
"$scratch/QM-family.run" &
pid=$!
if wait_mapped "$TMPDIR/twk"; then
  end_by TERM || fail "qmse SIGTERM: status $?"
  ls "$TMPDIR" | grep -q '^twk' && fail "qmse SIGTERM: left $(ls "$TMPDIR")"
  grep -q "^LastID=" "$XDG_CONFIG_HOME/quillomar/QMSE.ini" 2>/dev/null || fail "qmse SIGTERM: no settings written"
else
  fail "qmse never had its file open"
fi

# The viewer, past its first-run questions, with the sample open.
printf '[General]\nFirstTime107=F\nMailingList=F\nGEDAssoc=F\nCheckUpdates=F\n[Help]\nDispInitHelp=F\n' \
  >"$XDG_CONFIG_HOME/quillomar/quillomar.ini"
for signal in HUP INT; do
  # A shell starts a background job with SIGINT ignored: Ctrl+C reaches a
  # program started in the foreground, as here.
  env --default-signal=INT "$viewer" "$sample" &
  pid=$!
  if wait_mapped "$(basename "$sample")"; then
    end_by $signal || fail "quillomar SIG$signal: status $?"
    grep -q "^File1=$sample" "$XDG_CONFIG_HOME/quillomar/quillomar.ini" ||
      fail "quillomar SIG$signal: the recent file was not written"
    grep -q "^LastID=" "$XDG_CONFIG_HOME/quillomar/quillomar.ini" ||
      fail "quillomar SIG$signal: no settings written"
  else
    fail "quillomar never had its file open"
  fi
  sed -i '/^File1=/d;/^LastID=/d' "$XDG_CONFIG_HOME/quillomar/quillomar.ini"
done
exit $failed
