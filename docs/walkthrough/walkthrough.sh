#!/usr/bin/env bash
# The newcomer's walk-through, recorded under Xvfb with the openbox window
# manager at 1280x800, with the installed package: from the desktop
# entry's command to a printed timetable of the example school, then of the
# clerk's own school (新建学校…, 从Excel导入… of the office's workbook,
# 生成课程表, 打印). Every step is a click or a key, as a clerk would give
# it; the screenshots and the time of each step go to OUT (default
# docs/walkthrough). Needs: xvfb, openbox, xdotool, imagemagick,
# python3-openpyxl, and wug installed (apt-get install ./wug_*.deb).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out="${1:-$here}"
home=$(mktemp -d)
export DISPLAY=:57
Xvfb $DISPLAY -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
sleep 1
openbox >/dev/null 2>&1 &
sleep 1
/usr/bin/python3 "$here/make_clerk_workbook.py" "$home/clerk.xlsx" >/dev/null
times="$out/times.txt"
: >"$times"
start=$(date +%s.%N)
step() { # NAME: a screenshot once the screen has settled, and the time
  sleep "${2:-1}"
  import -window root "$out/$1.png"
  printf '%-28s %6.1f s\n' "$1" "$(echo "$(date +%s.%N) - $start" | bc)" >>"$times"
}
click() { xdotool mousemove "$1" "$2" click 1; }
# Waits for the message box titled "wug" (the save question, the import's
# question) to show.
wait_box() {
  for _ in $(seq 1 180); do
    xdotool search --onlyvisible --name '^wug$' >/dev/null 2>&1 && return 0
    sleep 1
  done
  return 1
}
run_wug() { (cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" wug >/dev/null 2>&1 &); }

# --- The example school, from the menu entry to paper.
run_wug
step 01-start-page 3
click 480 398                     # 打开示例学校
step 02-example-folder
xdotool key Return                # 确定: ~/课程表/示例学校
step 03-example-opened 2
click 36 67                       # 生成课程表
step 04-generating 3
wait_box
step 05-save-question 0.5
xdotool key Return                # 是 (a complete timetable offers 是 first)
step 06-saved
click 203 67                      # 查询班级课程表
sleep 1
click 1108 75                     # 年级
sleep 0.7
click 1100 97                     # 初一
step 07-grade-pages
xdotool key ctrl+p
step 08-print-dialog 1.5
xdotool key Return                # 打印 (to ~/课程表.pdf)
step 09-example-printed 3
test -s "$home/课程表.pdf"
example_done=$(echo "$(date +%s.%N) - $start" | bc)

# --- The clerk's own school.
xdotool mousemove 40 27 click 1   # 生成课程表 menu
sleep 0.7
click 80 71                       # 新建学校…
step 10-new-school 1.2
xdotool key Return                # 新建: ~/课程表/新学校, four classes a grade
step 11-new-school-opened 2
xdotool mousemove 181 27 click 1  # 数据维护 menu
sleep 0.7
step 12-data-menu 0.3
xdotool key Up Up Return          # 从Excel导入…
step 13-file-dialog 1.5
xdotool type --delay 20 "$home/clerk.xlsx"
xdotool key Return
wait_box
step 14-import-changes 0.5
xdotool key alt+y                 # 是: write the changes
sleep 1
step 15-imported 0.5
xdotool key Return                # the message that it was imported
step 16-school-with-data 2
click 36 67                       # 生成课程表
wait_box
step 17-own-save-question 0.5
xdotool key Return
step 18-own-saved
click 203 67                      # 查询班级课程表
sleep 1
click 1108 75
sleep 0.7
click 1100 97                     # 初一
step 19-own-grade-pages
xdotool key ctrl+p
sleep 1.5
step 20-own-print-dialog 0.3
xdotool key Return
step 21-own-printed 3
own_done=$(echo "$(date +%s.%N) - $start" | bc)
printf 'example school printed after %.0f s; own school printed %.0f s later\n' \
  "$example_done" "$(echo "$own_done - $example_done" | bc)" >>"$times"
cat "$times"
