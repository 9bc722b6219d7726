#!/usr/bin/python3
"""Time wug-cli import on a clerk's workbook of a large school.

    /usr/bin/python3 bench/import_bench.py [-b BUILD_DIR] [-n RUNS]
        [--teachers N] [--assignments N] [-k DIR]

makes a school of 60 classes with bench/make_school.py, writes a workbook
(python3-openpyxl) with a sheet 教师 of N teachers (default 300) and a sheet
任课 of N assignments (default 1500), numbers typed as text in part, and
runs, RUNS times each (default 5),

    wug-cli import --data DIR --xlsx FILE --no     (read, check, change list)
    wug-cli import --data COPY --xlsx FILE --yes   (the same, then the files written)

on a fresh copy of the school each time. It prints the median and worst
wall time of the whole process; the goal is under 1 s. With -k DIR the
school and the workbook stay in DIR.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import openpyxl

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GRADES = ["初一", "初二", "初三", "高一", "高二", "高三"]
SUBJECTS = ["政治", "语文", "数学", "英语", "物理", "化学", "生物", "历史", "地理",
            "体育", "音乐", "美术", "微机", "劳技"]
SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈"
GIVEN = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰萍红鹏辉建林"


def make_book(path, teachers, assignments):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "教师"
    sheet.append(["教师编号", "姓名", "出生年份", "性别"])
    for i in range(teachers):
        name = SURNAMES[i % len(SURNAMES)] + GIVEN[(i // len(SURNAMES)) % len(GIVEN)] \
            + GIVEN[(i * 7) % len(GIVEN)]
        year = 1965 + i % 35
        sheet.append(["T%03d" % (i + 1), name, str(year) if i % 2 else year,
                      "女" if i % 3 == 0 else "男"])
    sheet = book.create_sheet("任课")
    sheet.append(["教师编号", "教师姓名", "年级", "班级", "科目", "周课时"])
    for k in range(assignments):
        teacher = k % teachers
        grade = (k // teachers) % 6
        class_no = 1 + (k * 7 + teacher) % 10
        subject = SUBJECTS[(k // 6) % len(SUBJECTS)]
        lessons = 1 + k % 5
        sheet.append(["T%03d" % (teacher + 1), "", GRADES[grade],
                      "%d班" % class_no if k % 2 else class_no, subject,
                      str(lessons) if k % 3 else lessons])
    book.save(path)


def timed(command):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    seconds = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("failed (%d): %s\n%s%s" % (result.returncode, " ".join(command),
                                            result.stdout.decode(), result.stderr.decode()))
    return seconds, result.stdout.decode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-b", "--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("-n", "--runs", type=int, default=5)
    parser.add_argument("--teachers", type=int, default=300)
    parser.add_argument("--assignments", type=int, default=1500)
    parser.add_argument("-k", "--keep")
    args = parser.parse_args()
    cli = os.path.join(args.build, "src", "cli", "wug-cli")
    if not os.access(cli, os.X_OK):
        sys.exit("no wug-cli in %s: build it first" % args.build)

    work = args.keep or tempfile.mkdtemp(prefix="wug-import-")
    os.makedirs(work, exist_ok=True)
    school = os.path.join(work, "school")
    subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_school.py"),
                    "--classes", "10,10,10,10,10,10", "--out", school], check=True,
                   stdout=subprocess.DEVNULL)
    book = os.path.join(work, "教师任课.xlsx")
    make_book(book, args.teachers, args.assignments)

    rows = []
    for answer in ("--no", "--yes"):
        times = []
        for _ in range(args.runs):
            copy = os.path.join(work, "copy")
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(school, copy)
            seconds, out = timed([cli, "import", "--data", copy, "--xlsx", book, answer])
            times.append(seconds)
        rows.append((answer, statistics.median(times), max(times), out))
    print("workbook: %d teachers, %d assignments, %d bytes" %
          (args.teachers, args.assignments, os.path.getsize(book)))
    for answer, median, worst, out in rows:
        summary = [line for line in out.splitlines() if line.startswith(("教师(", "任课(", "已写入", "未写入"))]
        print("import %-5s median %.3f s, worst %.3f s  (%s)" % (answer, median, worst, "; ".join(summary)))
    if not args.keep:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
