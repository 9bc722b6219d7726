#!/usr/bin/env bash
# Random schools against the generator: for seeds FIRST … FIRST+N-1 makes a
# school with bench/make_school.py (class counts 1 to 20 a grade, every
# constraint family at a random level, now and then --edge, a random
# liberal-arts share and load cap, all drawn from the seed), runs
# `wug-cli check` and `wug-cli generate`, and prints one line per school.
# Every school the generator makes passes its own checks, so a line with
# "gen=1" is a school the run did not finish (or one it refused) and is
# worth a look; the schools stay in OUT.
#
#     bench/random_schools.sh [-b BUILD_DIR] [-t SECONDS] [-o OUT] N [FIRST]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
limit=20
out="${TMPDIR:-/tmp}/wug-random-schools"
while getopts "b:t:o:" option; do
  case $option in
    b) build=$OPTARG ;;
    t) limit=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
count=${1:?how many schools}
first=${2:-1}
cli="$build/src/cli/wug-cli"
mkdir -p "$out"
for ((seed = first; seed < first + count; seed++)); do
  RANDOM=$seed
  classes=""
  for _ in 1 2 3 4 5 6; do classes="$classes,$((RANDOM % 20 + 1))"; done
  classes=${classes#,}
  level=$((RANDOM % 4))
  edge=""
  [ $((RANDOM % 3)) = 0 ] && edge="--edge"
  liberal=0.$((RANDOM % 5))
  cap=$((14 + RANDOM % 5))
  families="--periods $((RANDOM % 4)) --sex $((RANDOM % 4)) --age $((RANDOM % 4))"
  families="$families --pe $((RANDOM % 4)) --music $((RANDOM % 4)) --lessons $((RANDOM % 4))"
  school="$out/s$seed"
  rm -rf "$school"
  what="s$seed classes=$classes level=$level $edge cap=$cap liberal=$liberal $families"
  # shellcheck disable=SC2086
  if ! python3 "$root/bench/make_school.py" --classes "$classes" --out "$school" --liberal "$liberal" \
      --cap "$cap" --level "$level" $families $edge --seed "$seed" >"$school.make" 2>&1; then
    echo "$what: not made: $(tail -n 1 "$school.make")"
    continue
  fi
  check=0
  "$cli" check --data "$school" >"$school.check" 2>&1 || check=$?
  generate=0
  "$cli" generate --data "$school" --seed "$seed" --pause-ms 0 --yes --quiet --time-limit "$limit" \
    >"$school.log" 2>&1 || generate=$?
  echo "$what check=$check gen=$generate $(tail -n 1 "$school.log")"
done
