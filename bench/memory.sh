#!/usr/bin/env bash
# Memory against time of one command: runs it and, every INTERVAL seconds
# (default 1) while it runs, prints a line "seconds cpu_seconds MiB": the
# wall time since the start, the processor time the command has taken and
# its resident memory. The command's own output goes to OUT.log.
#
#     bench/memory.sh [-i INTERVAL] OUT COMMAND [ARGUMENT...]
#
# e.g. bench/memory.sh /tmp/deep build/src/cli/wug-cli check --deep --data DIR --time-limit 0
# The lines go to stdout and to OUT; the last one is "exit STATUS".
set -euo pipefail
interval=1
while getopts "i:" option; do
  case $option in
    i) interval=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
out=$1
shift
: >"$out"
"$@" >"$out.log" 2>&1 &
pid=$!
start=$EPOCHREALTIME
ticks=$(getconf CLK_TCK)
while kill -0 "$pid" 2>/dev/null; do
  # VmRSS in kB; utime and stime (fields 14 and 15) in clock ticks.
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  cpu=$(awk -v t="$ticks" '{ print ($14 + $15) / t }' "/proc/$pid/stat" 2>/dev/null || true)
  if [ -n "$rss" ] && [ -n "$cpu" ]; then
    awk -v s="$start" -v e="$EPOCHREALTIME" -v c="$cpu" -v r="$rss" \
      'BEGIN { printf "%.0f %.1f %.1f\n", e - s, c, r / 1024 }' | tee -a "$out"
  fi
  sleep "$interval"
done
status=0
wait "$pid" || status=$?
echo "exit $status" | tee -a "$out"
