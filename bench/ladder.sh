#!/usr/bin/env bash
# A ladder of school sizes: for every rung (a list of class counts) makes
# schools with bench/make_school.py seeds FIRST … FIRST+N-1, all with the
# same options, runs `wug-cli check` and `wug-cli generate` on each, and
# prints one line per school, then a summary line per rung and one for all.
#
#     bench/ladder.sh [-b BUILD_DIR] [-t SECONDS] [-o OUT] [-j JOBS] [-r RUNS] [-n N] [-s FIRST]
#                     [-c CLASSES]... [-- MAKE_SCHOOL_OPTION...]
#
# Without -c the rungs are 30, 54, 90 and 120 classes (as in the benchmark
# set), without options after "--" the schools are made with --edge
# --level 3; N defaults to 5, FIRST to 1, the time limit to 20 s, JOBS
# (schools made at a time) to 1, RUNS (schools run at a time) to JOBS. A
# school is OUT/cTOTAL-sSEED; its line starts with its name and
# make_school.py's options, so that it can be made again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=bench/school_runs.sh
source "$root/bench/school_runs.sh"
build="$root/build"
limit=20
jobs=1
runs=""
seeds=5
first=1
rungs=()
out="${TMPDIR:-/tmp}/wug-ladder"
while getopts "b:t:o:j:r:n:s:c:" option; do
  case $option in
    b) build=$OPTARG ;;
    t) limit=$OPTARG ;;
    o) out=$OPTARG ;;
    j) jobs=$OPTARG ;;
    r) runs=$OPTARG ;;
    n) seeds=$OPTARG ;;
    s) first=$OPTARG ;;
    c) rungs+=("$OPTARG") ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ ${#rungs[@]} -gt 0 ] || rungs=("5,5,5,5,5,5" "8,8,8,10,10,10" "14,14,14,16,16,16" "20,20,20,20,20,20")
[ $# -gt 0 ] || set -- --edge --level 3
common=("$@")
cli="$build/src/cli/wug-cli"
mkdir -p "$out"

total_of() { # CLASSES: the number of classes
  local sum=0 n
  for n in ${1//,/ }; do sum=$((sum + n)); done
  echo "$sum"
}

# Sets `name`, `seed` and `options` for school I (0, 1, …: the rungs in
# turn, N seeds each).
school_of() {
  local classes=${rungs[$(($1 / seeds))]}
  seed=$((first + $1 % seeds))
  name="c$(total_of "$classes")-s$seed"
  options=(--classes "$classes" "${common[@]}" --seed "$seed")
}

make_one() {
  local name seed options
  school_of "$1"
  rm -rf "${out:?}/$name" "$out/$name.made"
  python3 "$root/bench/make_school.py" "${options[@]}" --out "$out/$name" >"$out/$name.make" 2>&1 \
    && : >"$out/$name.made"
}

run_one() {
  local name seed options
  school_of "$1"
  if [ ! -e "$out/$name.made" ]; then
    echo "$name: ${options[*]}: not made: $(tail -n 1 "$out/$name.make")"
    return
  fi
  echo "$name: ${options[*]} $(school_run "$cli" "$out/$name" "$seed" "$limit")"
}

count=$((${#rungs[@]} * seeds))
in_order "$jobs" 0 "$count" make_one
in_order "${runs:-$jobs}" 0 "$count" run_one | tee "$out/results.txt"
for classes in "${rungs[@]}"; do
  total=$(total_of "$classes")
  echo "$total classes: $(grep "^c$total-s" "$out/results.txt" | summary)"
done
echo "all: $(summary <"$out/results.txt")"
