#!/usr/bin/env bash
# Random schools against the generator: for seeds FIRST … FIRST+N-1 makes a
# school with bench/make_school.py (class counts 1 to 20 a grade, every
# constraint family at a random level, now and then --edge, a random
# liberal-arts share and load cap, teachers' blocked periods and fixed
# lessons at a random level, all drawn from the seed), runs `wug-cli check`
# and `wug-cli generate`, and prints one line per school, in seed order,
# then a summary line. Every school the generator makes passes its own
# checks, so a line without "result=complete" is a school the run did not
# finish (or one it refused) and is worth a look; the schools stay in OUT.
#
#     bench/random_schools.sh [-b BUILD_DIR] [-t SECONDS] [-o OUT] [-j JOBS] [-r RUNS] N [FIRST]
#
# JOBS schools are made at a time (default 1), then RUNS are run at a time
# (default JOBS): the times of parallel runs are those of a busier machine.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=bench/school_runs.sh
source "$root/bench/school_runs.sh"
build="$root/build"
limit=20
jobs=1
runs=""
out="${TMPDIR:-/tmp}/wug-random-schools"
while getopts "b:t:o:j:r:" option; do
  case $option in
    b) build=$OPTARG ;;
    t) limit=$OPTARG ;;
    o) out=$OPTARG ;;
    j) jobs=$OPTARG ;;
    r) runs=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
count=${1:?how many schools}
first=${2:-1}
cli="$build/src/cli/wug-cli"
mkdir -p "$out"

# Sets `what` (the line's opening) and `options` (make_school.py's options)
# for the seed. Every draw comes from $RANDOM seeded with it; new draws go
# after the old ones, so that a seed keeps its school's earlier settings.
draw() {
  local seed=$1
  RANDOM=$seed
  local classes="" level edge="" liberal cap families blocked fixed rules=""
  for _ in 1 2 3 4 5 6; do classes="$classes,$((RANDOM % 20 + 1))"; done
  classes=${classes#,}
  level=$((RANDOM % 4))
  [ $((RANDOM % 3)) = 0 ] && edge="--edge"
  liberal=0.$((RANDOM % 5))
  cap=$((14 + RANDOM % 5))
  families="--periods $((RANDOM % 4)) --sex $((RANDOM % 4)) --age $((RANDOM % 4))"
  families="$families --pe $((RANDOM % 4)) --music $((RANDOM % 4)) --lessons $((RANDOM % 4))"
  blocked=$((RANDOM % 4))
  fixed=$((RANDOM % 4))
  [ "$blocked" != 0 ] && rules="$rules --blocked $blocked"
  [ "$fixed" != 0 ] && rules="$rules --fixed $fixed"
  what="s$seed classes=$classes level=$level $edge cap=$cap liberal=$liberal $families$rules"
  # shellcheck disable=SC2206
  options=(--classes "$classes" --liberal "$liberal" --cap "$cap" --level "$level" $families $rules $edge
           --seed "$seed")
}

make_one() {
  local what options school="$out/s$1"
  draw "$1"
  rm -rf "$school" "$school.made"
  python3 "$root/bench/make_school.py" "${options[@]}" --out "$school" >"$school.make" 2>&1 \
    && : >"$school.made"
}

run_one() {
  local what options school="$out/s$1"
  draw "$1"
  if [ ! -e "$school.made" ]; then
    echo "$what: not made: $(tail -n 1 "$school.make")"
    return
  fi
  echo "$what $(school_run "$cli" "$school" "$1" "$limit")"
}

in_order "$jobs" "$first" "$count" make_one
in_order "${runs:-$jobs}" "$first" "$count" run_one | tee "$out/results.txt"
summary <"$out/results.txt"
