#!/usr/bin/env bash
# Writes the fixed set of benchmark schools, one data folder per school
# (OUT/NAME holds the eight files), and their names in order in
# OUT/schools.txt. The seeds are fixed, so the set is always the same.
#
#   bench/make_schools.sh [OUT]      (default: ${TMPDIR:-/tmp}/wug-schools)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-${TMPDIR:-/tmp}/wug-schools}
mkdir -p "$out"
: > "$out/schools.txt"

school() { # NAME ARGS...
  local name=$1
  shift
  rm -rf "${out:?}/$name"
  python3 "$here/make_school.py" --out "$out/$name" "$@"
  echo "$name" >> "$out/schools.txt"
}

# Rising size and tightness.
school c30-l1 --classes 5,5,5,5,5,5 --level 1 --seed 30
school c54-l2 --classes 8,8,8,10,10,10 --level 2 --seed 54
school c90-l2 --classes 14,14,14,16,16,16 --level 2 --seed 90
school c120-l3 --classes 20,20,20,20,20,20 --level 3 --seed 120
# At the edge: level 3 with every margin at its least whole value.
school edge-54 --classes 8,8,8,10,10,10 --level 3 --edge --seed 541
school edge-90 --classes 14,14,14,16,16,16 --level 3 --edge --seed 901
# The two edge schools made impossible by a hair: a music teacher one
# period short, and room for one 体育 lesson fewer than the school has.
school hair-54-teacher --classes 8,8,8,10,10,10 --level 3 --edge --seed 541 --infeasible teacher-periods
school hair-90-pe --classes 14,14,14,16,16,16 --level 3 --edge --seed 901 --infeasible pe-capacity
