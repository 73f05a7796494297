#!/bin/bash
# bench-sort.sh: the sorts of a whole family file by column kinds against
# GNU sort of the same keys. Writes each kind's keys once, one line of text
# per individual (`qmload --keys`), then PAIRS times: one `qmload FILE
# --sort KIND...` (each kind's seconds of making the keys and of putting the
# list in their order), and for each kind `sort` of its keys in the
# C.UTF-8 locale on one thread, all pinned to one processor. Prints per
# kind the median [least] of the keys, the order, the two together and GNU
# sort, and the ratios order / sort and keys + order / sort pair by pair,
# median [least], then the load average of the run; then the processor
# seconds (user and system) of each whole sort and of GNU sort, and their
# ratio, which other work on a busy machine disturbs less.
#
# usage: tools/bench-sort.sh FILE KEYDIR [PAIRS] [--build DIR] [--cpu N] [--kinds "K K ..."]
#   KEYDIR   where the key files go (one per kind; kept for another run)
#   PAIRS    pairs measured (default 5)
#   --build  the build tree whose bin/ holds qmload (default: build-rel)
#   --cpu    the processor all run on (default 3)
#   --kinds  the column kinds (default "7 10 19 27 28 38 63")
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="$(dirname "$here")/build-rel"
cpu=3
kinds="7 10 19 27 28 38 63"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    -*) echo "bench-sort.sh: unknown argument $1" >&2; exit 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
[ ${#args[@]} -ge 2 ] || { echo "usage: tools/bench-sort.sh FILE KEYDIR [PAIRS] [--build DIR] [--cpu N] [--kinds \"K K ...\"]" >&2; exit 2; }
file=${args[0]}
keydir=${args[1]}
pairs=${args[2]:-5}
[ -f "$file" ] || { echo "bench-sort.sh: no file $file" >&2; exit 1; }
qmload="$build/bin/qmload"
[ -x "$qmload" ] || { echo "bench-sort.sh: $qmload is missing (build it first)" >&2; exit 1; }
mkdir -p "$keydir"
base=$(basename "$file")

keyargs=()
for k in $kinds; do
  [ -s "$keydir/$base.$k" ] || keyargs+=(--keys "$k" "$keydir/$base.$k")
done
[ ${#keyargs[@]} -eq 0 ] || "$qmload" "$file" "${keyargs[@]}" >/dev/null
sortargs=()
for k in $kinds; do sortargs+=(--sort "$k"); done

times=$(mktemp)
trap 'rm -f "$times"' EXIT
cat "$file" "$keydir/$base".* >/dev/null
since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }'; }
read -r load1 _ </proc/loadavg
for r in $(seq 0 "$pairs"); do
  # "sort KIND FIRST SECONDS KEYS ORDER PROCESSOR"
  out=$(taskset -c "$cpu" "$qmload" "$file" "${sortargs[@]}")
  for k in $kinds; do
    t=$EPOCHREALTIME
    # The shell's own timing gives the user and system seconds of sort.
    p=$( { TIMEFORMAT='%3U %3S'; time LC_ALL=C.UTF-8 taskset -c "$cpu" sort --parallel=1 "$keydir/$base.$k" >/dev/null; } 2>&1 )
    g=$(since "$t")
    line=$(printf '%s\n' "$out" | awk -v k="$k" '$1 == "sort" && $2 == k && !done { print $5, $6, ($7 == "" ? 0 : $7); done = 1 }')
    [ "$r" -eq 0 ] || echo "$k $line $g $p" >>"$times"
  done
done
read -r load2 _ </proc/loadavg

# Columns: kind, keys seconds, order seconds, processor seconds of the
# sort, GNU sort seconds, GNU sort's user and system seconds.
awk -v f="$file" -v n="$pairs" -v l1="$load1" -v l2="$load2" '
  function median(a, k,   i, j, t) {
    for (i = 2; i <= k; i++) { t = a[i]; for (j = i - 1; j > 0 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2
  }
  {
    k = $1; c = ++count[k]; if (c == 1) order[++kinds] = k
    K[k, c] = $2; O[k, c] = $3; T[k, c] = $2 + $3; G[k, c] = $5
    RO[k, c] = $5 > 0 ? $3 / $5 : 0; RT[k, c] = $5 > 0 ? ($2 + $3) / $5 : 0
    P[k, c] = $4; GP[k, c] = $6 + $7; RP[k, c] = $6 + $7 > 0 ? $4 / ($6 + $7) : 0
  }
  END {
    printf "%s, %d pairs, load average %s to %s; seconds median [least]\n", f, n, l1, l2
    printf "kind\tkeys\torder\tkeys+order\tGNU sort\torder/sort\t(keys+order)/sort\n"
    for (i = 1; i <= kinds; i++) {
      k = order[i]; c = count[k]
      split("", a); split("", b); split("", d); split("", e); split("", g); split("", h)
      for (j = 1; j <= c; j++) { a[j] = K[k, j]; b[j] = O[k, j]; d[j] = T[k, j]; e[j] = G[k, j]; g[j] = RO[k, j]; h[j] = RT[k, j] }
      printf "%s\t%.3f [%.3f]\t%.3f [%.3f]\t%.3f [%.3f]\t%.3f [%.3f]\t%.2f [%.2f]\t%.2f [%.2f]\n", k,
        median(a, c), a[1], median(b, c), b[1], median(d, c), d[1], median(e, c), e[1], median(g, c), g[1], median(h, c), h[1]
    }
    printf "processor seconds (user and system), median [least]\n"
    printf "kind\tsort\tGNU sort\tsort/GNU sort\n"
    for (i = 1; i <= kinds; i++) {
      k = order[i]; c = count[k]
      split("", a); split("", b); split("", d)
      for (j = 1; j <= c; j++) { a[j] = P[k, j]; b[j] = GP[k, j]; d[j] = RP[k, j] }
      printf "%s\t%.3f [%.3f]\t%.3f [%.3f]\t%.2f [%.2f]\n", k, median(a, c), a[1], median(b, c), b[1], median(d, c), d[1]
    }
  }' "$times"
