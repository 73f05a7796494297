#!/bin/sh
# Runs a program's command line the way a user at a terminal without a
# display does:   command_line.sh PROGRAM NAME
# "--help" prints the usage on standard output and ends with 0; "--version"
# prints "NAME 1.07"; an unknown option ends with 2 and the usage on standard
# error only. None of them may need a display or open a window.
set -u
program=$1
name=$2
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0
fail() { echo "$name $*"; failed=1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out" 2>"$err"; }

run --help
status=$?
[ $status -eq 0 ] || fail "--help: status $status: $(cat "$err")"
head -n 1 "$out" | grep -q "^usage: $name" || fail "--help: no usage on stdout: $(cat "$out")"
grep -q -- "--version" "$out" || fail "--help: the usage does not name --version"
[ -s "$err" ] && fail "--help: wrote to stderr: $(cat "$err")"

run --version
status=$?
[ $status -eq 0 ] || fail "--version: status $status: $(cat "$err")"
[ "$(cat "$out")" = "$name 1.07" ] || fail "--version: printed '$(cat "$out")'"

for option in -x --frobnicate -platform; do
  run "$option"
  status=$?
  [ $status -eq 2 ] || fail "$option: status $status"
  [ -s "$out" ] && fail "$option: wrote to stdout: $(cat "$out")"
  grep -q -- "$option" "$err" || fail "$option: the refusal does not name the option"
  grep -q "^usage: $name" "$err" || fail "$option: no usage on stderr: $(cat "$err")"
done
# A wrong option is refused before any question is answered, and the first
# of two is the one named.
for line in "-x --version" "--version -x" "-x --help" "-x -y"; do
  # shellcheck disable=SC2086
  run $line
  status=$?
  [ $status -eq 2 ] || fail "$line: status $status"
  [ -s "$out" ] && fail "$line: wrote to stdout: $(cat "$out")"
  grep -q -- "unknown option -x" "$err" || fail "$line: the refusal does not name -x: $(cat "$err")"
done
exit $failed
