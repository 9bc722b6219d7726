#!/usr/bin/env python3
"""Write the bundled example data folders of wug.

    python3 examples/make_examples.py

writes examples/school/database/ (a full school of 54 classes) and
examples/small/database/ (8 classes, for quick runs and tests).  Each folder
holds the eight school and constraint files in exactly the form the
maintenance forms store them: GBK, no byte-order mark, CR LF line ends.

The data are invented.  The script is deterministic (fixed random seed), so
running it again gives byte-identical files.  Before writing anything it
checks by arithmetic that the data can be timetabled under the placement
rules (lessons per class, teacher loads, daily limit of older teachers,
physical education and music limits); after writing it reads every file back
and checks it again.
"""

import math
import os
import random
import sys

SEED = 20260901

# Years in which a generation run is expected; the age rule is checked for
# every one of them (age = calendar year - year of birth).
RUN_YEARS = range(2026, 2032)

# ---------------------------------------------------------------------------
# Vocabulary
# ---------------------------------------------------------------------------

GRADES = ["初一", "初二", "初三", "高一", "高二", "高三"]
SUBJECTS = ["政治", "语文", "数学", "英语", "物理", "化学", "生物",
            "历史", "地理", "体育", "音乐", "美术", "微机", "劳技"]
# The lesson count file has one more line, for the empty 15th subject.
DAYS = ["星期一", "星期二", "星期三", "星期四", "星期五"]
PERIODS = ["第一节", "第二节", "第三节", "第四节", "第五节", "第六节", "第七节"]
SLOTS_PER_WEEK = len(DAYS) * len(PERIODS)
MIN_FREE = 6        # free periods every class keeps at least

# Weekly lessons; columns 初一 初二 初三 高一 高二(理) 高二(文) 高三(理) 高三(文).
#
# A run places the subjects one after another in the order above, and a
# lesson that finds no period is only retried after taking back the lesson
# placed just before it.  So the data keep plenty of room: 28 or 29 lessons
# a class (6 or 7 free periods, shown as 自习), only 语文, 数学 and 英语,
# which come early, have five lessons (five or more are spread one a day),
# and the subjects placed last (体育 and after) have teachers with light
# loads.
LESSONS = {
    "政治": [2, 2, 2, 2, 2, 3, 1, 3],
    "语文": [5, 5, 5, 5, 5, 5, 5, 5],
    "数学": [5, 5, 5, 5, 5, 5, 5, 5],
    "英语": [5, 5, 5, 5, 5, 5, 5, 5],
    "物理": [0, 2, 3, 3, 4, 1, 4, 0],
    "化学": [0, 0, 3, 2, 3, 1, 4, 0],
    "生物": [2, 2, 0, 2, 2, 0, 3, 0],
    "历史": [2, 2, 2, 1, 0, 3, 0, 4],
    "地理": [2, 1, 0, 1, 0, 3, 0, 4],
    "体育": [3, 3, 3, 2, 2, 2, 2, 2],
    "音乐": [1, 1, 1, 1, 0, 0, 0, 0],
    "美术": [1, 0, 0, 0, 0, 0, 0, 0],
    "微机": [0, 1, 0, 0, 1, 1, 0, 0],
    "劳技": [1, 0, 0, 0, 0, 0, 0, 0],
}

# ---------------------------------------------------------------------------
# Constraints (shared by both folders; the PE and music limits are per school)
# ---------------------------------------------------------------------------

# Subjects that may not be placed in the first period of any day.
NOT_FIRST_PERIOD = {"体育"}
SUBJECT_LEVEL = 1

# Women teachers are not given the last period on Friday; men have no rule.
WOMEN_FORBIDDEN = {(5, 7)}          # (day, period)
SEX_LEVEL = 1

# Self-study periods: the last period on Tuesday and on Thursday.
SELF_STUDY = {(2, 7), (4, 7)}
SELF_STUDY_LEVEL = 1

AGE_LEVEL = 1
FEMALE_AGE, FEMALE_LESSON_LIMIT = 55, 4
MALE_AGE, MALE_LESSON_LIMIT = 58, 4
PE_LEVEL = 1
MUSIC_LEVEL = 1

# Teachers who may come under the age rule during RUN_YEARS are only given
# light loads; everybody else is born late enough to stay clear of it.
HEAVY_FEMALE_BORN_FROM = max(RUN_YEARS) - FEMALE_AGE     # 1976
HEAVY_MALE_BORN_FROM = max(RUN_YEARS) - MALE_AGE         # 1973
LIGHT_LOAD = 10
SUBJECTS_FOR_OLDER = {"政治", "物理", "化学", "生物", "历史", "地理"}

# ---------------------------------------------------------------------------
# Schools
# ---------------------------------------------------------------------------

# Teacher plan: per subject, groups of grades that share teachers, and the
# most lessons a week one teacher of that subject is given.  Within a group
# the classes are dealt out in order, a whole class+subject to one teacher,
# in as few equal shares as the load cap allows (one cap, or one per group).
PER_GRADE = [[1], [2], [3], [4], [5], [6]]

SCHOOL = {
    "folder": "school",
    "classes": [8, 8, 8, 10, 10, 10],
    "liberal": ["9,10", "9,10"],
    "plan": {
        "政治": (PER_GRADE, 16),
        "语文": (PER_GRADE, 12),
        "数学": (PER_GRADE, 12),
        "英语": (PER_GRADE, 12),
        "物理": (PER_GRADE, 16),
        "化学": (PER_GRADE, 16),
        "生物": (PER_GRADE, 16),
        "历史": ([[1], [2], [3], [4], [5, 6]], 16),
        "地理": ([[1], [2], [3], [4], [5, 6]], 16),
        "体育": ([[1, 2, 3], [4, 5, 6]], [10, 8]),
        "音乐": ([[1, 2, 3, 4, 5, 6]], 10),
        "美术": ([[1, 2, 3, 4, 5, 6]], 10),
        "微机": ([[1, 2, 3, 4, 5, 6]], 10),
        "劳技": ([[1, 2, 3, 4, 5, 6]], 12),
    },
    "pe_school_max": 8,
    "pe_grade_max": 3,
    "music_school_max": 3,
}

ALL_GRADES = [[1, 2, 3, 4, 5, 6]]
SMALL = {
    "folder": "small",
    "classes": [1, 1, 1, 1, 2, 2],
    "liberal": ["2", "2"],
    "plan": {
        "政治": (ALL_GRADES, 12),
        "语文": (ALL_GRADES, 12),
        "数学": (ALL_GRADES, 12),
        "英语": (ALL_GRADES, 12),
        "物理": (ALL_GRADES, 12),
        "化学": (ALL_GRADES, 16),
        "生物": (ALL_GRADES, 16),
        "历史": (ALL_GRADES, 12),
        "地理": (ALL_GRADES, 16),
        "体育": (ALL_GRADES, 8),
        "音乐": (ALL_GRADES, 16),
        "美术": (ALL_GRADES, 16),
        "微机": (ALL_GRADES, 16),
        "劳技": (ALL_GRADES, 16),
    },
    # 美术 and 劳技 have too few lessons for a teacher of their own here:
    # the music teacher also teaches art, the computer teacher 劳技.
    "share": {"美术": "音乐", "劳技": "微机"},
    "pe_school_max": 2,
    "pe_grade_max": 1,
    "music_school_max": 1,
}

# ---------------------------------------------------------------------------
# Names
# ---------------------------------------------------------------------------

SURNAMES = ("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹"
            "彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢姜崔钟谭陆汪范金"
            "石廖贾夏韦方白邹孟熊秦邱江尹薛段雷侯龙史陶黎贺顾毛郝龚邵万钱"
            "严武戴莫孔向汤常温康施文牛樊葛邢安齐易乔伍庞颜倪庄聂章鲁岳翟")
MALE_GIVEN = ("伟强磊军勇杰涛斌超明刚平辉鹏华飞鑫波宇浩凯健俊帆旭宁龙林峰"
              "建国志斌海东文亮永春晓光新利清成兵德宏立松")
FEMALE_GIVEN = ("芳娜敏静丽艳娟霞秀英玲燕红婷雪慧颖琳洁倩丹萍莉晶欣怡佳悦蕾"
                "梅兰凤华琴云莹月冬霞素玉萍桂青")

# Share of women among the teachers of a subject.
FEMALE_SHARE = {"语文": 0.7, "英语": 0.75, "音乐": 0.75, "美术": 0.6,
                "政治": 0.6, "历史": 0.55, "地理": 0.5, "生物": 0.6,
                "数学": 0.45, "物理": 0.3, "化学": 0.45, "体育": 0.25,
                "微机": 0.4, "劳技": 0.4}


def make_name(rng, sex, used):
    given = FEMALE_GIVEN if sex == "女" else MALE_GIVEN
    while True:
        name = rng.choice(SURNAMES) + rng.choice(given)
        if rng.random() < 0.6:
            name += rng.choice(given)
        if name not in used and name[-1] != name[-2]:
            used.add(name)
            return name


# ---------------------------------------------------------------------------
# Building the data
# ---------------------------------------------------------------------------

def is_liberal(school, grade, cls):
    if grade < 5:
        return False
    return str(cls) in school["liberal"][grade - 5].split(",")


def lesson_count(subject, grade, liberal):
    """Weekly lessons of a subject for a class of that grade and stream."""
    row = LESSONS[subject]
    if grade <= 4:
        return row[grade - 1]
    col = 4 + 2 * (grade - 5) + (1 if liberal else 0)
    return row[col]


def classes_of(school):
    for g, n in enumerate(school["classes"], start=1):
        for c in range(1, n + 1):
            yield g, c


def class_total(school, grade, cls):
    lib = is_liberal(school, grade, cls)
    return sum(lesson_count(s, grade, lib) for s in SUBJECTS)


def split_even(items, shares):
    """Cut the list of (grade, class, lessons) into `shares` runs of nearly
    equal lesson sums, keeping the order."""
    total = sum(n for _, _, n in items)
    target = total / shares
    runs = [[] for _ in range(shares)]
    done = 0
    for item in items:
        k = min(shares - 1, int((done + item[2] / 2) / target))
        runs[k].append(item)
        done += item[2]
    return [r for r in runs if r]


def plan_teachers(school):
    """List of teacher jobs: dict(subject, items=[(grade, class, lessons)])."""
    jobs = []
    for subject in SUBJECTS:
        groups, caps = school["plan"][subject]
        if isinstance(caps, int):
            caps = [caps] * len(groups)
        for group, cap in zip(groups, caps):
            items = []
            for g in group:
                for c in range(1, school["classes"][g - 1] + 1):
                    n = lesson_count(subject, g, is_liberal(school, g, c))
                    if n > 0:
                        items.append((g, c, n))
            if not items:
                continue
            total = sum(n for _, _, n in items)
            shares = math.ceil(total / cap)
            while True:
                runs = split_even(items, shares)
                if max(sum(n for _, _, n in r) for r in runs) <= cap:
                    break
                shares += 1
            for run in runs:
                jobs.append({"subject": subject, "items": run})
    # A subject that shares the teachers of another one.
    for subject, host in school.get("share", {}).items():
        mine = [j for j in jobs if j["subject"] == subject]
        hosts = [j for j in jobs if j["subject"] == host]
        for j in mine:
            jobs.remove(j)
            light = min(hosts, key=lambda h: sum(n for _, _, n in h["items"]))
            light.setdefault("extra", []).append(
                {"subject": subject, "items": j["items"]})
    return jobs


def job_load(job):
    load = sum(n for _, _, n in job["items"])
    for extra in job.get("extra", []):
        load += sum(n for _, _, n in extra["items"])
    return load


def job_for_young(job):
    """A job that should not go to a teacher under the age rule: a large
    load, a subject of five or more lessons a week in some class (spread over
    the days), or a subject placed late in a run, when the classes are
    nearly full and a refused period is hard to replace."""
    if job_load(job) > LIGHT_LOAD:
        return True
    parts = [job] + job.get("extra", [])
    if any(p["subject"] not in SUBJECTS_FOR_OLDER for p in parts):
        return True
    return any(n >= 5 for p in parts for _, _, n in p["items"])


def build_school(school, rng):
    jobs = plan_teachers(school)
    used_names = set()
    teachers = []          # (number, name, birth year, sex)
    assignments = []       # (number, name, grade name, class text, subject, n)
    for i, job in enumerate(jobs, start=1):
        number = "%03d" % i
        sex = "女" if rng.random() < FEMALE_SHARE[job["subject"]] else "男"
        if job_for_young(job):
            born = rng.randint(HEAVY_FEMALE_BORN_FROM if sex == "女"
                               else HEAVY_MALE_BORN_FROM, 2000)
        else:
            # Light jobs go mostly to the older staff.
            born = rng.randint(1960, 1990)
        name = make_name(rng, sex, used_names)
        teachers.append((number, name, born, sex))
        for part in [job] + job.get("extra", []):
            for g, c, n in part["items"]:
                assignments.append((number, name, GRADES[g - 1], "%d班" % c,
                                    part["subject"], n))
    return teachers, assignments


# ---------------------------------------------------------------------------
# Checks
# ---------------------------------------------------------------------------

def age_limited(sex, born, year):
    if sex == "男":
        return year - born > MALE_AGE
    return year - born > FEMALE_AGE


def day_limit(sex):
    """Most lessons a limited teacher may have on one day."""
    return (MALE_LESSON_LIMIT if sex == "男" else FEMALE_LESSON_LIMIT) - 1


def check_school(school, teachers, assignments, out=None):
    """Arithmetic feasibility checks.  Raises AssertionError on failure and
    returns a dict of figures."""
    say = out or (lambda *a: None)
    figures = {}

    # Lessons per class fit into the week and leave room for a run.
    totals = [class_total(school, g, c) for g, c in classes_of(school)]
    assert max(totals) <= SLOTS_PER_WEEK - MIN_FREE, totals
    figures["classes"] = len(totals)
    figures["class_lessons"] = (min(totals), max(totals))

    # 语文 gets one double lesson, so it needs two lessons everywhere.  Five
    # or more lessons are spread one a day: only for the first subjects.
    for g, c in classes_of(school):
        lib = is_liberal(school, g, c)
        assert lesson_count("语文", g, lib) >= 2
        for s in SUBJECTS[SUBJECTS.index("英语") + 1:]:
            assert lesson_count(s, g, lib) < 5, (g, c, s)

    # Every class+subject with lessons is fully assigned, nothing else is.
    given = {}
    for number, _, grade, cls, subject, n in assignments:
        key = (GRADES.index(grade) + 1, int(cls[:-1]), subject)
        assert key[1] <= school["classes"][key[0] - 1], key
        given[key] = given.get(key, 0) + n
    for g, c in classes_of(school):
        lib = is_liberal(school, g, c)
        for s in SUBJECTS:
            need = lesson_count(s, g, lib)
            assert given.get((g, c, s), 0) == need, (g, c, s, need, given.get((g, c, s)))
    assert sum(given.values()) == sum(totals)

    # Teachers: unique numbers and names, loads.
    numbers = [t[0] for t in teachers]
    assert len(set(numbers)) == len(numbers)
    assert len(set(t[1] for t in teachers)) == len(teachers)
    load = {t[0]: 0 for t in teachers}
    per_day_min = {t[0]: 0 for t in teachers}
    for number, _, grade, cls, subject, n in assignments:
        assert number in load
        load[number] += n
        # A subject of 5 or more lessons is spread evenly: at least one
        # lesson in that class every day.
        if n >= 5:
            per_day_min[number] += 1
    assert max(load.values()) <= 16, max(load.values())
    # Teachers of the subjects placed last have light loads.
    for number, _, grade, cls, subject, n in assignments:
        if SUBJECTS.index(subject) >= SUBJECTS.index("体育"):
            assert load[number] <= 10, (number, subject, load[number])
    assert min(load.values()) > 0
    figures["teachers"] = len(teachers)
    figures["load"] = (min(load.values()), max(load.values()))

    # Older teachers under the daily limit, in every expected run year.
    limited = set()
    for number, name, born, sex in teachers:
        assert 1960 <= born <= 2000
        for year in RUN_YEARS:
            if age_limited(sex, born, year):
                limited.add(number)
                cap = day_limit(sex)
                # The week must fit with room to spare, and the lessons that
                # must be given every day (five or more in a class) must
                # leave a free lesson a day.
                assert load[number] <= LIGHT_LOAD, (number, load[number])
                assert load[number] <= (cap - 1) * len(DAYS) + 2, number
                assert per_day_min[number] <= cap - 1, number
    figures["limited"] = len(limited)

    # Physical education: periods where it may go, need per period.
    pe_periods = len(DAYS) * sum(1 for p in PERIODS
                                 if not ("体育" in NOT_FIRST_PERIOD and p == "第一节"))
    mu_periods = len(DAYS) * sum(1 for p in PERIODS
                                 if not ("音乐" in NOT_FIRST_PERIOD and p == "第一节"))
    pe_total = sum(lesson_count("体育", g, is_liberal(school, g, c))
                   for g, c in classes_of(school))
    pe_grade = [sum(lesson_count("体育", g, is_liberal(school, g, c))
                    for c in range(1, school["classes"][g - 1] + 1))
                for g in range(1, 7)]
    mu_total = sum(lesson_count("音乐", g, is_liberal(school, g, c))
                   for g, c in classes_of(school))
    pe_need = pe_total / pe_periods
    pe_grade_need = max(pe_grade) / pe_periods
    mu_need = mu_total / mu_periods
    # Capacity at least one and a half times the need.
    assert 1.5 * pe_need <= school["pe_school_max"], pe_need
    assert 1.5 * pe_grade_need <= school["pe_grade_max"], pe_grade_need
    assert 1.5 * mu_need <= school["music_school_max"], mu_need
    figures["pe"] = (pe_total, pe_periods, pe_need, pe_grade_need)
    figures["music"] = (mu_total, mu_periods, mu_need)

    # Per teacher: no more lessons than the periods the constraints leave.
    female = {t[0] for t in teachers if t[3] == "女"}
    for number in female:
        assert load[number] <= SLOTS_PER_WEEK - len(WOMEN_FORBIDDEN)

    say("  %d classes, %d to %d lessons a week each" %
        (figures["classes"], *figures["class_lessons"]))
    say("  %d teachers, loads %d to %d, %d under the age rule in %d-%d" %
        (len(teachers), *figures["load"], len(limited), min(RUN_YEARS), max(RUN_YEARS)))
    say("  体育 %d lessons over %d periods: %.1f a period (limit %d), "
        "%.1f a period in one grade (limit %d)" %
        (pe_total, pe_periods, pe_need, school["pe_school_max"],
         pe_grade_need, school["pe_grade_max"]))
    say("  音乐 %d lessons over %d periods: %.1f a period (limit %d)" %
        (mu_total, mu_periods, mu_need, school["music_school_max"]))
    return figures


# ---------------------------------------------------------------------------
# File texts (exactly as the maintenance forms store them)
# ---------------------------------------------------------------------------

def text_bjswh(school):
    lines = ["<jsda>"] + ["%d" % n for n in school["classes"]] + school["liberal"]
    return "\n".join(lines) + "\n</jsda>"          # no line end after the tag


def text_kswh():
    out = "<ksinfo>\n"
    for s in SUBJECTS:
        out += "\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t\n" % tuple(LESSONS[s])
    out += "\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t\n" % tuple([0] * 8)
    return out + "</ksinfo>\n"


def text_jsdawh(teachers):
    out = "<techerinfo>\n"
    for number, name, born, sex in teachers:
        out += "\t%s\t%s\t%s\t%s\t\n" % (number, name, born, sex)
    return out + "</techerinfo>\n"


def text_jsrkwh(assignments):
    out = "<techerkc>\n"
    for row in assignments:
        out += "\t%s\t%s\t%s\t%s\t%s\t%s\t\n" % row
    return out + "</techerkc>\n"


def grid_section(name, word_of):
    """A grid section: word_of(day, period) gives the cell word or ""."""
    out = "<%s>\n" % name
    for p, label in enumerate(PERIODS, start=1):
        out += "\t" + label + "\t"
        for d in range(1, len(DAYS) + 1):
            out += word_of(d, p) + "\t"
        out += "\n"
    return out + "</%s>\n" % name


def level_section(level):
    return "<Level>\n%d\n</Level>\n" % level


# A store from a form writes its section and then the level, each to the
# front of the file, so a stored file starts with its Level section.

def text_kmkcys():
    out = "<kmks>\n" + level_section(SUBJECT_LEVEL)
    for s in SUBJECTS:
        first_forbidden = s in NOT_FIRST_PERIOD
        out += grid_section(s, lambda d, p: "" if (first_forbidden and p == 1) else "允许")
    return out + "</kmks>\n"


def text_xbys():
    out = "<xbys>\n" + level_section(SEX_LEVEL)
    out += grid_section("男", lambda d, p: "")
    out += grid_section("女", lambda d, p: "禁止" if (d, p) in WOMEN_FORBIDDEN else "")
    return out + "</xbys>\n"


def text_zckys():
    out = "<zxkys>\n" + level_section(SELF_STUDY_LEVEL)
    out += grid_section("zxk", lambda d, p: "自习课" if (d, p) in SELF_STUDY else "")
    return out + "</zxkys>\n"


def text_qtys(school):
    values = [AGE_LEVEL, PE_LEVEL, MUSIC_LEVEL,
              FEMALE_AGE, FEMALE_LESSON_LIMIT, MALE_AGE, MALE_LESSON_LIMIT,
              school["pe_school_max"], school["pe_grade_max"],
              school["music_school_max"]]
    return "<qtys>\n" + "".join("%d\n" % v for v in values) + "</qtys>\n"


def write_file(path, text):
    # Text mode on the system's own platform turns every "\n" into CR LF.
    data = text.replace("\n", "\r\n").encode("gbk")
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------
# Reading back
# ---------------------------------------------------------------------------

def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    assert not data.startswith(b"\xef\xbb\xbf"), path
    text = data.decode("gbk")
    assert "\n" not in text.replace("\r\n", ""), path + ": bare LF"
    assert "\r" not in text.replace("\r\n", ""), path + ": bare CR"
    return text, text.split("\r\n")


def fields(line):
    parts = line.split("\t")
    return parts[1:-1]


def verify_folder(folder, school):
    """Read the written files back and check them against each other."""
    path = lambda name: os.path.join(folder, name)

    text, lines = read_lines(path("BJSWH.txt"))
    assert not text.endswith("\r\n") and lines[-1] == "</jsda>"
    assert lines[0] == "<jsda>" and len(lines) == 10
    counts = [int(x) for x in lines[1:7]]
    liberal = [lines[7].split(","), lines[8].split(",")]
    assert counts == school["classes"]

    text, lines = read_lines(path("KSWH.txt"))
    assert lines[0] == "<ksinfo>" and lines[16] == "</ksinfo>" and lines[17] == ""
    rows = [[int(x) for x in fields(l)] for l in lines[1:16]]
    assert all(len(r) == 8 for r in rows) and rows[14] == [0] * 8
    lessons = dict(zip(SUBJECTS, rows))

    def count(s, g, c):
        lib = g >= 5 and str(c) in liberal[g - 5]
        col = g - 1 if g <= 4 else 4 + 2 * (g - 5) + (1 if lib else 0)
        return lessons[s][col]

    text, lines = read_lines(path("JSDAWH.txt"))
    assert lines[0] == "<techerinfo>" and lines[-2] == "</techerinfo>" and lines[-1] == ""
    teachers = {}
    for l in lines[1:-2]:
        number, name, born, sex = fields(l)
        assert number not in teachers and sex in ("男", "女")
        teachers[number] = (name, int(born), sex)

    text, lines = read_lines(path("JSRKWH.txt"))
    assert lines[0] == "<techerkc>" and lines[-2] == "</techerkc>" and lines[-1] == ""
    given, load = {}, {}
    for l in lines[1:-2]:
        number, name, grade, cls, subject, n = fields(l)
        assert teachers[number][0] == name
        g = GRADES.index(grade) + 1
        assert cls.endswith("班")
        c = int(cls[:-1])
        assert 1 <= c <= counts[g - 1] and subject in SUBJECTS
        given[(g, c, subject)] = given.get((g, c, subject), 0) + int(n)
        load[number] = load.get(number, 0) + int(n)
    for g in range(1, 7):
        for c in range(1, counts[g - 1] + 1):
            assert sum(count(s, g, c) for s in SUBJECTS) <= SLOTS_PER_WEEK
            for s in SUBJECTS:
                assert given.get((g, c, s), 0) == count(s, g, c), (g, c, s)
    assert set(load) == set(teachers)

    # Grid files: frame, Level first, seven rows of five cells per section.
    def grids(name, outer, word):
        text, lines = read_lines(path(name))
        assert lines[0] == "<%s>" % outer and lines[-2] == "</%s>" % outer
        assert lines[-1] == "" and lines[1:4] == ["<Level>", lines[2], "</Level>"]
        level = int(lines[2])
        sections, i = {}, 4
        while i < len(lines) - 2:
            tag = lines[i][1:-1]
            assert lines[i + 8] == "</%s>" % tag, (name, tag)
            cells = []
            for p in range(7):
                row = lines[i + 1 + p].split("\t")
                assert row[0] == "" and row[1] == PERIODS[p] and row[-1] == "", row
                assert len(row) == 8 and all(x in ("", word) for x in row[2:7])
                cells.append(row[2:7])
            sections[tag] = cells
            i += 9
        return level, sections

    level, kmks = grids("KMKCYS.txt", "kmks", "允许")
    assert level >= 1 and list(kmks) == SUBJECTS
    level, xbys = grids("XBYS.txt", "xbys", "禁止")
    assert level >= 1 and list(xbys) == ["男", "女"]
    level, zxk = grids("ZCKYS.txt", "zxkys", "自习课")
    assert level >= 1 and list(zxk) == ["zxk"]

    text, lines = read_lines(path("QTYS.txt"))
    assert len(lines) == 13 and lines[0] == "<qtys>" and lines[11] == "</qtys>"
    assert lines[12] == ""
    q = [int(x) for x in lines[1:11]]
    assert q[0] >= 1 and q[1] >= 1 and q[2] >= 1

    # PE and music against their allowed periods and limits.
    def allowed(s):
        return sum(1 for row in kmks[s] for x in row if x == "允许")
    pe = sum(count("体育", g, c) for g in range(1, 7) for c in range(1, counts[g - 1] + 1))
    mu = sum(count("音乐", g, c) for g in range(1, 7) for c in range(1, counts[g - 1] + 1))
    assert pe <= q[7] * allowed("体育") and mu <= q[9] * allowed("音乐")


# ---------------------------------------------------------------------------

FILES = ["BJSWH.txt", "KSWH.txt", "JSDAWH.txt", "JSRKWH.txt",
         "KMKCYS.txt", "XBYS.txt", "ZCKYS.txt", "QTYS.txt"]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for index, school in enumerate((SCHOOL, SMALL)):
        rng = random.Random(SEED + index)
        print("%s:" % school["folder"])
        teachers, assignments = build_school(school, rng)
        check_school(school, teachers, assignments, out=print)
        folder = os.path.join(here, school["folder"], "database")
        os.makedirs(folder, exist_ok=True)
        texts = {
            "BJSWH.txt": text_bjswh(school),
            "KSWH.txt": text_kswh(),
            "JSDAWH.txt": text_jsdawh(teachers),
            "JSRKWH.txt": text_jsrkwh(assignments),
            "KMKCYS.txt": text_kmkcys(),
            "XBYS.txt": text_xbys(),
            "ZCKYS.txt": text_zckys(),
            "QTYS.txt": text_qtys(school),
        }
        for name in FILES:
            write_file(os.path.join(folder, name), texts[name])
        verify_folder(folder, school)
        print("  written and checked: %s" % os.path.relpath(folder, os.path.dirname(here)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
