# shellcheck shell=bash
# Shared by bench/random_schools.sh and bench/ladder.sh (sourced, not run):
# one run of a made school, jobs in parallel with their output in order,
# and the summary of the runs' lines.

# Runs `wug-cli check` and `wug-cli generate` on the school in DIR, the run
# under /usr/bin/time, and prints what came of it as words for the line:
#     check=C gen=G result=R time=SECONDS/PEAK_MiB | the run's last line
# R is one of
#     complete    a complete timetable (exit status 0)
#     refused     the check failed, or the run refused before placing
#     proved      the complete search proved that there is no timetable
#     undecided   the time limit ran out
#     other:WHY   the run ended otherwise, WHY as the completion stage
#                 said it (empty when the stage did not say)
# The run's log is kept whole (no --quiet) in DIR.log: only it tells a
# proof from a time-out. Writing it costs about a millisecond a run.
#     school_run CLI DIR SEED LIMIT
school_run() {
  local cli=$1 school=$2 seed=$3 limit=$4
  local check=0 generate=0 start end result
  "$cli" check --data "$school" >"$school.check" 2>&1 || check=$?
  start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$school.time" "$cli" generate --data "$school" --seed "$seed" --pause-ms 0 \
    --yes --time-limit "$limit" >"$school.log" 2>&1 || generate=$?
  end=$EPOCHREALTIME
  if [ "$generate" = 0 ] && [ "$check" = 0 ]; then
    result=complete
  elif [ "$check" != 0 ] || grep -q "^拒绝排课" "$school.log"; then
    result=refused
  elif grep -q "完整搜索已证明" "$school.log"; then
    result=proved
  elif grep -q "超过排课时限" "$school.log"; then
    result=undecided
  else
    # The reason the completion stage gave, as in "补排未完成(有课无处可排)".
    result="other:$(sed -n 's/^补排未完成(\([^)]*\)).*/\1/p' "$school.log" | tail -n 1)"
  fi
  # Wall time to the millisecond (the %e of /usr/bin/time has hundredths
  # only); the peak resident memory from /usr/bin/time, in MiB.
  local wall peak
  wall=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')
  peak=$(awk 'END { printf "%.0f", $1 / 1024 }' "$school.time")
  echo "check=$check gen=$generate result=$result time=${wall}s/${peak}MiB | $(tail -n 1 "$school.log")"
}

# Runs COMMAND... I for I = FIRST … FIRST+COUNT-1, JOBS of them at a time,
# and prints each one's output whole, in the order of I, as soon as it and
# every one before it have finished.
#     in_order JOBS FIRST COUNT COMMAND...
in_order() {
  # The names are odd so as not to hide the caller's variables from COMMAND.
  local io_jobs=$1 io_next=$2 io_end=$(($2 + $3)) io_running=0 io_i io_spool
  shift 3
  io_spool=$(mktemp -d)
  io_flush() {
    while [ -e "$io_spool/$io_next.done" ]; do
      cat "$io_spool/$io_next"
      io_next=$((io_next + 1))
    done
  }
  for ((io_i = io_next; io_i < io_end; io_i++)); do
    { "$@" "$io_i" >"$io_spool/$io_i" 2>&1 || true; : >"$io_spool/$io_i.done"; } &
    io_running=$((io_running + 1))
    if [ "$io_running" -ge "$io_jobs" ]; then
      wait -n || true
      io_running=$((io_running - 1))
    fi
    io_flush
  done
  while [ "$io_next" -lt "$io_end" ]; do
    wait -n || true
    io_flush
  done
  rm -rf "$io_spool"
}

# Reads the lines printed for the schools and prints the one-line summary:
# how many schools, how each run ended, and the median and worst wall time
# and the worst peak memory over the runs.
#     summary < LINES
summary() {
  awk '
    / not made: / { unmade++; schools++; next }
    / result=/ {
      schools++
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^result=/) { split(substr($i, 8), r, ":"); ends[r[1]]++ }
        if ($i ~ /^time=/) {
          split(substr($i, 6), t, "/")
          wall[++runs] = t[1] + 0
          if (t[2] + 0 > peak) peak = t[2] + 0
        }
      }
    }
    END {
      # Insertion sort: a few hundred runs at most.
      for (i = 2; i <= runs; i++) {
        v = wall[i]
        for (j = i - 1; j >= 1 && wall[j] > v; j--) wall[j + 1] = wall[j]
        wall[j + 1] = v
      }
      median = runs == 0 ? 0 : runs % 2 ? wall[(runs + 1) / 2] : (wall[runs / 2] + wall[runs / 2 + 1]) / 2
      printf "schools %d, completed %d, refused %d, proved impossible %d, undecided %d", \
        schools, ends["complete"], ends["refused"], ends["proved"], ends["undecided"]
      if (ends["other"]) printf ", ended otherwise %d", ends["other"]
      if (unmade) printf ", not made %d", unmade
      printf "; time median %.3f s, worst %.3f s; worst peak %d MiB\n", median, wall[runs], peak
    }'
}
