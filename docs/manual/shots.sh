#!/usr/bin/env bash
# Takes the manual's pictures (img/) with the program itself: the window's
# own tour (wug --screenshots, offscreen) for the class, teacher and print
# pages, the print dialog with 按编号, the adjustment's marks, a refusal's
# words and the holding area, the check report, the about box, the help
# window and the damaged-file question; the rest (the 调代课 form with an
# absence among them) under Xvfb with the
# openbox window manager at 1366x768, clicked and typed with xdotool, on
# copies of the example schools and a new school made from the office's
# workbook of docs/walkthrough. The tour's pictures of the main screens
# also go to docs/screenshots (the README's). Every picture is to be
# looked at before it is used.
# Needs: xvfb, openbox, xdotool, imagemagick, python3-openpyxl.
#
#   docs/manual/shots.sh [BUILD] [OUT]    # BUILD default build/, OUT default docs/manual/img
#
# The X server takes the first free display from :6 on (WUG_SHOTS_DISPLAY
# names one); it and its window manager are the script's own and end with
# it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
out="${2:-$here/img}"
wug="$build/src/shell/wug"
cli="$build/src/cli/wug-cli"
work=$(mktemp -d)
mkdir -p "$out" "$work/home"
display=${WUG_SHOTS_DISPLAY:-}
if [ -z "$display" ]; then
  n=6
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  display=:$n
fi
export DISPLAY=$display
Xvfb $DISPLAY -screen 0 1366x768x24 >/dev/null 2>&1 &
xvfb=$!
wug_pid=
openbox_pid=
trap '[ -n "$wug_pid" ] && kill $wug_pid 2>/dev/null; [ -n "$openbox_pid" ] && kill $openbox_pid 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 1

run_wug() { # ARGS...: the program with a home that has never seen it
  (cd "$work" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$wug" "$@" >/dev/null 2>&1) &
  wug_pid=$!
  sleep 4
}
stop_wug() { kill $wug_pid; wait $wug_pid 2>/dev/null || true; wug_pid=; sleep 1; }
screen() { import -window root "$1"; }
frame() { import -frame -window "$(xdotool getactivewindow)" "$out/$1"; }
click() { xdotool mousemove "$1" "$2" click "${3:-1}"; }
# A command of a menu by the mnemonics: the menu's letter, the entry's.
menu_key() { xdotool key "alt+$1"; sleep 0.8; xdotool key "$2"; sleep 2; }
form_at() { menu_key d "$1"; }

# --- The window's own tour: pages and print preview.
# The school named as the pages' foot shows it.
mkdir -p "$work/tour"
cp -r "$source_dir/examples/school" "$work/tour/示例学校"
QT_QPA_PLATFORM=offscreen "$wug" --data "$work/tour/示例学校/database" --screenshots "$work/tour-out" >/dev/null 2>&1
for picture in class-page teacher-page print-preview print-dialog adjust-marks adjust-reason \
               adjust-holding check-report about help-window damaged-question; do
  cp "$work/tour-out/$picture.png" "$out/"
done
# The README's pictures of the main screens, when the manual's own are taken.
if [ "$out" = "$here/img" ]; then
  for picture in main-window live-log run-log class-page teacher-page adjust-marks print-preview \
                 check-report; do
    cp "$work/tour-out/$picture.png" "$source_dir/docs/screenshots/"
  done
fi

# --- The start page and a new school, its data imported.
run_wug
screen "$out/start-page.png"
click 510 320                               # 新建学校…
sleep 1.5
frame new-school.png
xdotool key Return                          # 新建: four classes a grade
sleep 2
/usr/bin/python3 "$source_dir/docs/walkthrough/make_clerk_workbook.py" "$work/home/jiaowu.xlsx" >/dev/null
xdotool key alt+d                           # 数据维护
sleep 0.8
screen "$out/data-menu.png"
xdotool key i                               # 从Excel导入…
sleep 1.5
xdotool type --delay 20 "$work/home/jiaowu.xlsx"
xdotool key Return
sleep 4
frame import-changes.png
xdotool key alt+y                           # 是: written
sleep 2
xdotool key Return
stop_wug

# --- The example school with a timetable and a backup: forms, backups,
# a run, the adjustment and a lock.
mkdir -p "$work/示例学校"
cp -r "$source_dir/examples/school/database" "$work/示例学校/"
"$cli" generate --data "$work/示例学校/database" --seed 3 --yes --quiet >/dev/null 2>&1
run_wug "$work/示例学校"
screen "$out/main-window.png"
form_at b; frame form-class-counts.png;   xdotool key Escape; sleep 1
form_at j; frame form-teachers.png;       xdotool key Escape; sleep 1
form_at k; frame form-lesson-counts.png;  xdotool key Escape; sleep 1
form_at r; frame form-assignments.png;    xdotool key Escape; sleep 1
form_at z; frame form-self-study.png;     xdotool key Escape; sleep 1
form_at m                                   # 科目课次约束, 体育 chosen
eval "$(xdotool getwindowgeometry --shell "$(xdotool getactivewindow)")"
click $((X + 36)) $((Y + 1)); sleep 0.8
for _ in $(seq 9); do xdotool key Down; done
xdotool key Return; sleep 0.8
frame form-subject-periods.png;             xdotool key Escape; sleep 1
form_at x                                   # 性别约束, 女 chosen
eval "$(xdotool getwindowgeometry --shell "$(xdotool getactivewindow)")"
click $((X + 312)) $((Y - 1)); sleep 0.8
frame form-gender.png;                      xdotool key Escape; sleep 1
form_at q; frame form-other-limits.png;   xdotool key Escape; sleep 1
form_at t; frame form-teacher-times.png;  xdotool key Escape; sleep 1

click 88 67                                 # 生成课程表 (toolbar, after 检查数据)
sleep 3
screen "$out/live-log.png"
for _ in $(seq 1 150); do
  xdotool search --onlyvisible --name '^wug$' >/dev/null 2>&1 && break
  sleep 1
done
sleep 0.7
screen "$out/save-question.png"
xdotool key Return                          # 是
sleep 2
menu_key g b                                # 查看备份…
frame backups.png
xdotool key Escape; sleep 0.8

click 197 67                                # 调整课程表 (toolbar)
sleep 1.5
click 1195 75; sleep 0.7; click 1185 119    # 年级: 初二
sleep 0.8
click 1255 75; sleep 0.7; click 1245 233    # 班级: 7班 (星期三第四节锁定)
sleep 1.5
screen "$out/adjust-page.png"
click 533 447 3                             # 右键: 锁定这节课
sleep 0.8
screen "$work/lock.png"
convert "$work/lock.png" -crop 700x420+380+110 +repage "$out/lock-menu.png"
xdotool key Escape; sleep 0.5

# The 调代课 form on today's date: teacher 029 (初一(1)班's 数学, timetabled
# every day with seed 3) away all week from today, 病假. Taken on a school
# day; on a weekend the form says that the day has no school.
from=$(date +%F); to=$(date -d '+6 days' +%F)
printf '<qjdj>\r\n\t%s\t%s\t029\t1-7\t\xb2\xa1\xbc\xd9\t\r\n</qjdj>\r\n' "$from" "$to" \
  > "$work/示例学校/database/QJDJ.txt"
menu_key a d                                # 调整课程表 > 调代课…
sleep 1
frame cover-desk.png
xdotool key Escape; sleep 0.8
stop_wug
ls "$out"
