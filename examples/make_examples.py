#!/usr/bin/env python3
"""Write the bundled example data folders of wug.

    python3 examples/make_examples.py [--out DIR]

writes examples/school/database/ (a full school of 54 classes, with
teachers' blocked periods and fixed lessons) and examples/small/database/
(8 classes, for quick runs and tests), or the same two folders under DIR.
Each folder holds the eight school and constraint files (the school also
JSSJYS.txt, GDKC.txt, LTYS.txt and JSHC.txt) in exactly the form the maintenance forms store them: GBK, no
byte-order mark, CR LF line ends (examples/schoolfiles.py writes them).

The school is made by the school generator of the benchmarks
(bench/make_school.py) with the settings below: the constraints a school
commonly has, at tightness level 1.  The small school is laid out here so
that a run finishes it at once.  The data are invented.  The script is
deterministic (fixed random seeds), so running it again gives
byte-identical files.  Before writing anything it checks by arithmetic that
the data can be timetabled under the placement rules (lessons per class,
teacher loads, the periods a teacher's subjects and sex leave, daily limit
of older teachers, physical education and music limits); after writing it
reads every folder back and checks it again.
"""

import argparse
import math
import os
import random
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "bench"))
import schoolfiles as sf  # noqa: E402
import make_school  # noqa: E402

SEED = 20260901

# Years in which a generation run is expected; the age rule is checked for
# every one of them (age = calendar year - year of birth).
RUN_YEARS = range(2026, 2032)

# ---------------------------------------------------------------------------
# The school: 54 classes, teachers of 12 to 18 lessons, the constraints at
# level 1 (体育 not in the first period, 音乐 and 美术 in the afternoon,
# women not in Friday's last period, the age rule with older teachers on
# lighter loads, limits on 体育 and 音乐 at the same time), and the two
# optional rules: teachers' blocked periods at level 1 (the weekly 教研活动
# half-day of every subject group, a few part-timers and 班主任 duties) and
# a handful of fixed lessons.
# ---------------------------------------------------------------------------

SCHOOL = {
    "classes": [8, 8, 8, 10, 10, 10],
    "liberal": 0.2,
    "cap": 18,
    "levels": {f: 1 for f in make_school.FAMILIES} | {"blocked": 1},
    "fixed": 8,
    "seed": SEED,
    "year": min(RUN_YEARS),
}

# ---------------------------------------------------------------------------
# The small school
# ---------------------------------------------------------------------------

# Weekly lessons; columns 初一 初二 初三 高一 高二(理) 高二(文) 高三(理) 高三(文).
#
# A run places the subjects one after another in the order of the subject
# list, and a lesson that finds no period is only retried after taking back
# the lesson placed just before it.  So the small school keeps plenty of
# room: 28 or 29 lessons a class, only 语文, 数学 and 英语, which come
# early, have five lessons (five or more are spread one a day), and the
# subjects placed last (体育 and after) have teachers with light loads.
SMALL_LESSONS = {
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

SMALL_CAP = 16
FEMALE_AGE, MALE_AGE, AGE_LESSON_LIMIT = 55, 58, 4

# Teachers who may come under the age rule during RUN_YEARS are only given
# light loads; everybody else is born late enough to stay clear of it.
HEAVY_FEMALE_BORN_FROM = max(RUN_YEARS) - FEMALE_AGE     # 1976
HEAVY_MALE_BORN_FROM = max(RUN_YEARS) - MALE_AGE         # 1973
LIGHT_LOAD = 10
SUBJECTS_FOR_OLDER = {"政治", "物理", "化学", "生物", "历史", "地理"}

# Teacher plan: per subject the most lessons a week one teacher is given;
# the classes of all grades are dealt out in order, a whole class+subject to
# one teacher, in as few equal shares as the cap allows.
SMALL = {
    "classes": [1, 1, 1, 1, 2, 2],
    "liberal": ["2", "2"],
    "caps": {"政治": 12, "语文": 12, "数学": 12, "英语": 12, "物理": 12,
             "化学": 16, "生物": 16, "历史": 12, "地理": 16, "体育": 8,
             "音乐": 16, "美术": 16, "微机": 16, "劳技": 16},
    # 美术 and 劳技 have too few lessons for a teacher of their own here:
    # the music teacher also teaches art, the computer teacher 劳技.
    "share": {"美术": "音乐", "劳技": "微机"},
    "other": {"age_level": 1, "pe_level": 1, "music_level": 1,
              "female_age": FEMALE_AGE, "female_lessons": AGE_LESSON_LIMIT,
              "male_age": MALE_AGE, "male_lessons": AGE_LESSON_LIMIT,
              "pe_school": 2, "pe_grade": 1, "music_school": 1},
}


def small_frame():
    every = set(sf.SLOTS)
    return {
        "classes": list(SMALL["classes"]),
        "liberal": list(SMALL["liberal"]),
        "lessons": {s: list(row) for s, row in SMALL_LESSONS.items()},
        "subject_level": 1,
        "allowed": {s: {(d, p) for d, p in every if not (s == "体育" and p == 1)}
                    for s in sf.SUBJECTS},
        "sex_level": 1,
        "forbidden": {"男": set(), "女": {(5, 7)}},     # women not Friday's last period
        "study_level": 1,
        "self_study": {(2, 7), (4, 7)},                 # Tuesday's and Thursday's last period
        "other": dict(SMALL["other"]),
    }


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


def plan_small(school):
    """List of teacher jobs: dict(subject, items=[(grade, class, lessons)])."""
    jobs = []
    for subject in sf.SUBJECTS:
        cap = SMALL["caps"][subject]
        items = []
        for g, c in sf.classes_of(school):
            n = sf.lessons_of(school, subject, g, c)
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
    for subject, host in SMALL["share"].items():
        mine = [j for j in jobs if j["subject"] == subject]
        hosts = [j for j in jobs if j["subject"] == host]
        for j in mine:
            jobs.remove(j)
            light = min(hosts, key=lambda h: sum(n for _, _, n in h["items"]))
            light.setdefault("extra", []).append({"subject": subject, "items": j["items"]})
    return jobs


def job_for_young(job):
    """A job that should not go to a teacher under the age rule: a large
    load, a subject of five or more lessons a week in some class (spread over
    the days), or a subject placed late in a run."""
    parts = [job] + job.get("extra", [])
    if sum(n for p in parts for _, _, n in p["items"]) > LIGHT_LOAD:
        return True
    if any(p["subject"] not in SUBJECTS_FOR_OLDER for p in parts):
        return True
    return any(n >= 5 for p in parts for _, _, n in p["items"])


def build_small(rng):
    school = small_frame()
    used_names = set()
    school["teachers"], school["assignments"] = [], []
    for i, job in enumerate(plan_small(school), start=1):
        number = "%03d" % i
        sex = "女" if rng.random() < sf.FEMALE_SHARE[job["subject"]] else "男"
        if job_for_young(job):
            born = rng.randint(HEAVY_FEMALE_BORN_FROM if sex == "女" else HEAVY_MALE_BORN_FROM, 2000)
        else:
            # Light jobs go mostly to the older staff.
            born = rng.randint(1960, 1990)
        name = sf.make_name(rng, sex, used_names)
        school["teachers"].append((number, name, born, sex))
        for part in [job] + job.get("extra", []):
            for g, c, n in part["items"]:
                school["assignments"].append((number, name, sf.GRADES[g - 1], "%d班" % c,
                                              part["subject"], n))
    return school


# ---------------------------------------------------------------------------


def check(school, cap):
    problems, figures = make_school.check_school(school, cap, RUN_YEARS)
    assert not problems, "\n".join(text for _, text in problems)
    return figures


def add_doubles(school):
    """The double lesson table of the school: 物理 and 化学 have their 实验
    as a double lesson a week in the science columns of 高中 where they have
    lessons enough, 语文 keeps its double in every column, and no double runs
    across the 大课间 after 第二节."""
    columns = len(sf.COLUMNS)
    lessons = school["lessons"]
    science = {sf.COLUMNS.index(c) for c in ("高一", "高二(理)", "高三(理)")}
    school["doubles_level"] = 1
    school["doubles"] = {"语文": [1 if lessons["语文"][col] >= 2 else 0 for col in range(columns)]}
    for subject in ("物理", "化学"):
        school["doubles"][subject] = [1 if col in science and lessons[subject][col] >= 2 else 0
                                      for col in range(columns)]
    school["breaks"] = [2]
    problems = make_school.double_problems(school)
    assert not problems, problems


def add_day_caps(school):
    """The teacher day caps of the school: every teacher at most 5 lessons a
    day and 3 in a row within the morning or the afternoon."""
    school["day_caps_level"] = 1
    school["day_caps"] = (5, 3)


def add_exclusive(school):
    """Two pairs of teachers who never teach at the same period (教师互斥,
    JSHC.txt): a couple with one child to fetch and a 年级组长 with the
    deputy, as the bench generator picks them (outside the age rule,
    without fixed lessons, their lessons fitting together)."""
    make_school.plan_exclusive(school, 2, RUN_YEARS, random.Random("%d/exclusive" % SEED))
    problems = make_school.exclusive_problems(school)
    assert not problems, problems


def main():
    parser = argparse.ArgumentParser(description="Write the bundled example data folders.")
    parser.add_argument("--out", default=HERE,
                        help="folder to write school/database and small/database into "
                             "(default: the examples folder itself)")
    out = parser.parse_args().out
    made = []
    school, _, _ = make_school.make_school(
        SCHOOL["classes"], SCHOOL["liberal"], SCHOOL["cap"], SCHOOL["levels"],
        seed=SCHOOL["seed"], year=SCHOOL["year"], fixed_count=SCHOOL["fixed"])
    add_doubles(school)
    add_day_caps(school)
    add_exclusive(school)
    made.append(("school", school, SCHOOL["cap"]))
    small = build_small(random.Random(SEED + 1))
    made.append(("small", small, SMALL_CAP))
    for folder, school, cap in made:
        figures = check(school, cap)
        path = os.path.join(out, folder, "database")
        sf.write_school(path, school)
        again = sf.read_school(path)
        assert again == school, path + " does not read back as written"
        check(again, cap)
        print("%s:" % folder)
        for line in make_school.describe(figures, school):
            print("  " + line)
        print("  written and checked: %s" % path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
