#!/usr/bin/env bash
# wug and FET side by side on one school: makes it with bench/make_school.py,
# runs `wug-cli generate` on one copy and FET's `fet-cl` (Debian package fet,
# needed by nothing else) on the school written by bench/to_fet.py, each
# under /usr/bin/time, then reads FET's timetable back (to_fet.py --verify)
# into a third copy and runs `wug-cli check` on it. Prints one line:
#
#     NAME wug RESULT SECONDS MiB fet RESULT SECONDS MiB [PLACED/ALL] check RESULT
#
#     bench/fet_side.sh [-b BUILD_DIR] [-t SECONDS] [-o OUT] NAME -- MAKE_SCHOOL_OPTION...
#
# The time limit (default 60) is `generate --time-limit` and
# `fet-cl --timelimitseconds`. The school and every log are kept in OUT/NAME.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
limit=60
out="${TMPDIR:-/tmp}/wug-fet"
while getopts "b:t:o:" option; do
  case $option in
    b) build=$OPTARG ;;
    t) limit=$OPTARG ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
name=$1
shift
[ "${1:-}" = "--" ] && shift
cli="$build/src/cli/wug-cli"
dir="$out/$name"
rm -rf "$dir"
mkdir -p "$dir"
python3 "$root/bench/make_school.py" "$@" --cli "$cli" --out "$dir/school" > "$dir/make.log"
# Seconds and MiB of a /usr/bin/time -v log.
measured() {
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i] }
              /Maximum resident set size/ { m = $2 / 1024 }
              END { printf "%.2f %.0f", s, m }' "$1"
}

cp -r "$dir/school" "$dir/wug"
rc=0
/usr/bin/time -v -o "$dir/wug.time" "$cli" generate --data "$dir/wug" --seed 1 --time-limit "$limit" \
  --quiet --yes > "$dir/wug.log" 2>&1 || rc=$?
case $rc in 0) wug=timetable ;; 1) wug=refused ;; 3) wug=out-of-time ;; *) wug="rc$rc" ;; esac

# wug takes the teachers' ages in this year (the age rule), so FET must too.
year=$(date +%Y)
python3 "$root/bench/to_fet.py" "$dir/school" "$dir/$name.fet" --year "$year" > /dev/null
/usr/bin/time -v -o "$dir/fet.time" fet-cl --inputfile="$dir/$name.fet" --timelimitseconds="$limit" \
  --outputdir="$dir/fetout" > "$dir/fet.log" 2>&1 || true
activities="$dir/fetout/timetables/$name/${name}_activities.xml"
placed=""
check=-
if grep -q "Simulation successful" "$dir/fet.log" && [ -f "$activities" ]; then
  fet=timetable
  cp -r "$dir/school" "$dir/fetcheck"
  if python3 "$root/bench/to_fet.py" "$dir/school" "$dir/$name.fet" --year "$year" --verify "$activities" \
       --course "$dir/fetcheck/COURSE.txt" > "$dir/verify.log" 2>&1 \
     && "$cli" check --data "$dir/fetcheck" > "$dir/check.log" 2>&1; then
    check=passes
  else
    check=FAILS
  fi
else
  fet=none
  all=$(grep -c "<Activity>" "$dir/$name.fet" || true)
  # FET's best partial timetable says "Only N out of ALL activities placed!".
  most=$(cat "$dir/fetout/timetables/$name-highest/${name}_soft_conflicts.txt" 2>/dev/null \
         | grep -o "Only [0-9]* out of" | grep -o "[0-9]*" || true)
  placed=" ${most:-?}/$all"
fi
echo "$name wug $wug $(measured "$dir/wug.time") fet $fet $(measured "$dir/fet.time")$placed check $check"
