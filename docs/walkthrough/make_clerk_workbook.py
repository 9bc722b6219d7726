#!/usr/bin/python3
"""Writes the teacher list and 任课表 of a new school the way a school office
keeps them in Excel: a title row above the headers, columns in the office's
own order and with its own names (工号, 教师, 学科, 节数), a note column,
a blank row between the grades, numbers stored as text here and there.

The school is the one 新建学校… makes with its suggested counts: four
classes in every grade, class 4 of 高二 and 高三 liberal arts, and the usual
weekly lessons. Usage: make_clerk_workbook.py OUT.xlsx"""
import random
import sys

import openpyxl

GRADES = ["初一", "初二", "初三", "高一", "高二", "高三"]
SUBJECTS = ["政治", "语文", "数学", "英语", "物理", "化学", "生物", "历史", "地理",
            "体育", "音乐", "美术", "微机", "劳技"]
# Weekly lessons, columns 初一 初二 初三 高一 高二(理) 高二(文) 高三(理) 高三(文),
# as a new school starts with them.
LESSONS = {
    "政治": [2, 2, 2, 2, 2, 3, 2, 4], "语文": [6, 6, 6, 5, 5, 6, 5, 6],
    "数学": [5, 5, 6, 5, 6, 5, 6, 5], "英语": [5, 5, 6, 5, 5, 5, 5, 5],
    "物理": [0, 3, 3, 3, 4, 1, 5, 0], "化学": [0, 0, 3, 3, 4, 1, 4, 0],
    "生物": [2, 2, 0, 2, 3, 1, 4, 0], "历史": [2, 2, 2, 2, 1, 4, 0, 4],
    "地理": [2, 2, 0, 2, 1, 3, 0, 4], "体育": [3, 3, 3, 2, 2, 2, 2, 2],
    "音乐": [1, 1, 1, 1, 0, 0, 0, 0], "美术": [1, 1, 1, 1, 0, 0, 0, 0],
    "微机": [1, 1, 0, 1, 1, 1, 0, 0], "劳技": [1, 1, 0, 1, 0, 0, 0, 0],
}
CLASSES = 4
LIBERAL = 4
MOST_A_WEEK = 16

SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾萧田董潘袁蔡蒋余于杜叶程魏苏吕丁任沈姚卢姜崔钟谭陆汪范金石廖贾夏韦付方白邹孟熊秦邱江尹薛闫段雷侯龙史陶黎贺顾毛郝龚邵万钱严覃武戴莫孔向汤"
GIVEN = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰萍红建文辉力斌宇浩凯晨欣怡然博思雨婷鹏飞云峰琳琴雪梅"


def column(grade, liberal):
    g = GRADES.index(grade)
    if g < 4:
        return g
    return 4 + 2 * (g - 4) + (1 if liberal else 0)


def main():
    out = sys.argv[1]
    rng = random.Random(2027)
    teachers = []   # (工号, 姓名, 性别, 出生年份)
    rows = []       # (grade, class, subject, lessons, teacher index)
    used = set()

    def new_teacher(subject):
        while True:
            name = rng.choice(SURNAMES) + "".join(rng.choice(GIVEN) for _ in range(rng.choice([1, 2])))
            if name not in used:
                used.add(name)
                break
        sex = rng.choice(["男", "女"])
        teachers.append(("%03d" % (len(teachers) + 1), name, sex, rng.randint(1968, 1999), subject))
        return len(teachers) - 1

    for subject in SUBJECTS:
        load = {}
        current = None
        for grade in GRADES:
            for c in range(1, CLASSES + 1):
                liberal = grade in ("高二", "高三") and c == LIBERAL
                n = LESSONS[subject][column(grade, liberal)]
                if n == 0:
                    continue
                if current is None or load[current] + n > MOST_A_WEEK:
                    current = new_teacher(subject)
                    load[current] = 0
                load[current] += n
                rows.append((grade, c, subject, n, current))

    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "教职工"
    sheet.append(["光明中学 2026-2027 学年第一学期 教职工名册"])
    sheet.append([])
    sheet.append(["序号", "教师", "性别", "工号", "出生年份", "任教学科", "备注"])
    for i, (number, name, sex, year, subject) in enumerate(teachers, 1):
        sheet.append([i, name, sex, number, str(year) if i % 3 == 0 else year, subject,
                      "外聘" if i % 17 == 0 else None])

    duty = book.create_sheet("任课安排")
    duty.append(["光明中学 2026-2027 学年第一学期 任课表"])
    duty.append(["年级", "班级", "学科", "节数", "工号", "教师"])
    last_grade = None
    for grade, c, subject, n, t in sorted(rows, key=lambda r: (GRADES.index(r[0]), r[1], SUBJECTS.index(r[2]))):
        if last_grade is not None and grade != last_grade:
            duty.append([])
        last_grade = grade
        number, name = teachers[t][0], teachers[t][1]
        shown_grade = {"初一": "七年级", "初二": "八年级", "初三": "九年级"}.get(grade, grade)
        duty.append([shown_grade, "%d班" % c if c % 2 else c, subject, str(n) if n % 2 else n, number, name])
    book.save(out)
    print("%s: %d teachers, %d assignments" % (out, len(teachers), len(rows)))


if __name__ == "__main__":
    main()
