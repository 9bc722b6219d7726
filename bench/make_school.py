#!/usr/bin/env python3
"""Make the data folder of an invented school for wug, of any size and
tightness.

    python3 bench/make_school.py --classes 8,8,8,10,10,10 --out DIR
        [--liberal SHARE] [--cap N] [--level L] [--periods L] [--sex L]
        [--age L] [--pe L] [--music L] [--lessons L] [--blocked L]
        [--fixed L] [--doubles L] [--day-caps DAY,ROW] [--exclusive N] [--edge]
        [--infeasible KIND] [--seed S] [--year Y]
        [--pinned [--free N] [--swap N] [--cli WUG_CLI]]

writes the eight school and constraint files into DIR, in exactly the form
the maintenance forms store them.  The school looks like a Chinese middle
school: teachers of 语文, 数学 and 英语 take two or three classes of one
grade, the other subjects are dealt out over the junior (初一-初三) or the
senior grades (高一-高三) in nearly equal loads up to the cap, a light
subject goes to a teacher of a kindred one, and now and then two teachers
share a class's subject.  Some teachers are old enough for the age rule and
are given lighter loads.

Tightness levels (0 to 3, `--level` for all, the others for one family):

    periods  subject periods: 0 none; 1 体育 not in the first period, 音乐 and
             美术 in the afternoon (periods 5-7); 2 体育 neither in period 1
             nor 5, 微机 and 劳技 also in the afternoon; 3 体育 only in periods
             2, 3, 6, 7, the afternoon subjects not on Friday's last period
    sex      periods women/men may not teach: 0 none; 1 women not Friday's
             last period; 2 nor Wednesday's; 3 nor Monday's, and men not
             Monday's first period
    age      the age rule (women over 50, men over 55: at most 3 lessons a
             day): 0 off; 1 on, older teachers on loads of at most 12; 2 more
             of them, up to 14; 3 more still, up to 15
    pe       at most so many classes with 体育 at a time, in the school and
             in one grade: 0 off; 1 room for 1.5 times the average need;
             2 1.25 times; 3 1.1 times
    music    the same for 音乐
    lessons  lessons a class has a week: 0 29 or fewer; 1 30 or 31; 2 32;
             3 34

`--doubles L` (1 to 3) writes a double lesson table, LTYS.txt, at level L:
语文 keeps its one double, and each column with classes gets one to three
more subjects (more at higher levels) with one or two doubles a week, the
实验 of 物理, 化学 and 生物 most often, 美术, 体育, 地理 or 历史 now and then,
with a 大课间 after 第二节; every count is one `wug-cli check` accepts.  0
(the default) writes no file, and the other files are the same as without
the option.

`--day-caps DAY,ROW` writes the teacher day caps, JSRKL.txt, at level 1:
every teacher at most DAY lessons a day and ROW in a row within the
morning or the afternoon (0: no cap).  Without it no file is written, and
the other files are the same as without the option.

`--exclusive N` writes JSHC.txt with N pairs of teachers who never teach at
the same period (教师互斥): teachers outside the age rule and without fixed
lessons, each in one pair at most, whose lessons together fit into the
periods their subjects, sex and blocked periods leave them.  0 (the
default) writes no file, and the other files are the same as without the
option.

`--edge` takes every margin to its least whole value: the PE and music
limits at the rounded-up average need, older teachers up to 15 lessons,
teachers of subjects kept to a few periods filled to exactly the periods
they may teach.

`--infeasible KIND` makes the school impossible by a hair and tells on
stdout what and why:

    teacher-periods  a teacher of an afternoon subject gets one lesson more
                     than the periods her subject and her sex leave her
    age-load         a teacher under the age rule gets one lesson more than
                     his daily limit allows in a week
    pe-capacity      the 体育 periods times the school limit give room for
                     fewer lessons than the school has: as few short as
                     allowing or forbidding up to six more periods permits,
                     mostly one or two

`--pinned` makes a school packed by its teachers' time: `wug-cli generate`
(`--cli`, default build/src/cli/wug-cli) times the school made as above,
and every teacher is then blocked (JSSJYS.txt) in every period he is free
in that timetable, so that a timetable exists by construction and every
teacher has just the periods he teaches in.  `--free N` gives N teachers one
blocked period back each, `--swap N` gives N teachers one blocked period
back and blocks one they teach in (the timetable made no longer fits; a
school with a swap may have none).

Python 3 standard library only; the same arguments give the same files
(with `--pinned`, the same wug-cli too).
Before writing, the data are checked by arithmetic (class weeks, every
class and subject assigned, loads, the periods a teacher's subjects and sex
leave, older teachers' daily limit, PE and music room, the periods a class's
lessons may use by subject and teacher's sex, spread subjects and the 语文
double lesson, or the double lesson table's doubles); after writing, the folder is read back and must give the
same school.
"""

import argparse
import copy
import math
import os
import random
import sys

sys.dont_write_bytecode = True
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples"))
import schoolfiles as sf  # noqa: E402

SUBJECTS = sf.SUBJECTS
ALL_SLOTS = frozenset(sf.SLOTS)
MAIN = ("语文", "数学", "英语")

# Year the ages are taken in; the age rule is checked for it and the years
# after it, since a school keeps its teachers' records for some years.
REFERENCE_YEAR = 2026
YEARS_AHEAD = 5

# ---------------------------------------------------------------------------
# Weekly lessons
# ---------------------------------------------------------------------------

# Level 1; columns 初一 初二 初三 高一 高二(理) 高二(文) 高三(理) 高三(文).
BASE_LESSONS = {
    "政治": [2, 2, 2, 2, 1, 3, 1, 3],
    "语文": [6, 6, 6, 5, 5, 6, 6, 6],
    "数学": [5, 5, 5, 5, 6, 5, 6, 6],
    "英语": [5, 5, 5, 5, 5, 5, 5, 5],
    "物理": [0, 2, 3, 3, 4, 1, 5, 0],
    "化学": [0, 0, 3, 2, 3, 1, 4, 0],
    "生物": [2, 2, 0, 2, 3, 1, 2, 0],
    "历史": [2, 2, 2, 1, 0, 3, 0, 4],
    "地理": [2, 1, 0, 1, 0, 3, 0, 4],
    "体育": [3, 3, 3, 2, 2, 2, 2, 2],
    "音乐": [1, 1, 1, 1, 0, 0, 0, 0],
    "美术": [1, 1, 0, 0, 0, 0, 0, 0],
    "微机": [1, 0, 0, 1, 1, 1, 0, 0],
    "劳技": [1, 0, 0, 0, 0, 0, 0, 0],
}
WEEK_TARGET = {0: 29, 2: 32, 3: 34}     # level 1 keeps the table as it is
MOST_OF_ONE_SUBJECT = 7
# A fuller week gives one more lesson to these subjects in turn (only to
# subjects the column already has); a lighter one takes from the last.
ADD_ORDER = {
    "junior": ["数学", "英语", "物理", "语文", "化学", "生物", "政治"],
    "science": ["数学", "物理", "英语", "化学", "生物", "语文"],
    "liberal": ["数学", "英语", "政治", "历史", "地理", "语文"],
}
COLUMN_KIND = ["junior", "junior", "junior", "science", "science", "liberal", "science", "liberal"]
DROP_ORDER = ["劳技", "微机", "美术", "生物", "地理", "政治", "历史"]


def lesson_table(level):
    table = copy.deepcopy(BASE_LESSONS)
    target = WEEK_TARGET.get(level)
    if target is None:
        return table
    for col in range(8):
        total = lambda: sum(table[s][col] for s in SUBJECTS)
        order = [s for s in ADD_ORDER[COLUMN_KIND[col]] if table[s][col] > 0]
        while total() < target:
            grown = False
            for s in order:
                if total() < target and table[s][col] < MOST_OF_ONE_SUBJECT:
                    table[s][col] += 1
                    grown = True
            if not grown:
                raise ValueError("cannot fill the week of %s" % sf.COLUMNS[col])
        for s in DROP_ORDER:
            if total() > target and table[s][col] > 0:
                table[s][col] -= 1
    return table


# ---------------------------------------------------------------------------
# Constraints
# ---------------------------------------------------------------------------

def periods_where(test):
    return {(d, p) for d, p in sf.SLOTS if test(d, p)}


def subject_periods(level):
    allowed = {s: set(ALL_SLOTS) for s in SUBJECTS}
    afternoon = ["音乐", "美术"] + (["微机", "劳技"] if level >= 2 else [])
    if level >= 1:
        pe_off = {1} | ({5} if level >= 2 else set()) | ({4} if level >= 3 else set())
        allowed["体育"] = periods_where(lambda d, p: p not in pe_off)
        for s in afternoon:
            allowed[s] = periods_where(lambda d, p: p >= 5 and not (level >= 3 and (d, p) == (5, 7)))
    return allowed


def sex_periods(level):
    forbidden = {"男": set(), "女": set()}
    if level >= 1:
        forbidden["女"].add((5, 7))
    if level >= 2:
        forbidden["女"].add((3, 7))
    if level >= 3:
        forbidden["女"].add((1, 7))
        forbidden["男"].add((1, 1))
    return forbidden


SELF_STUDY = {(2, 7), (4, 7)}           # last period on Tuesday and Thursday

FEMALE_AGE, MALE_AGE, AGE_LESSONS = 50, 55, 4    # the 4th lesson of a day is refused
RETIRE = {"女": 55, "男": 60}
YOUNGEST = 23
OLDER_SHARE = {0: 0.0, 1: 0.1, 2: 0.15, 3: 0.2}
OLDER_LOAD = {0: 0, 1: 12, 2: 14, 3: 15}
ROOM_FACTOR = {0: 1.5, 1: 1.5, 2: 1.25, 3: 1.1}


def age_limit(sex):
    return MALE_AGE if sex == "男" else FEMALE_AGE


def day_limit(school, sex):
    other = school["other"]
    return (other["male_lessons"] if sex == "男" else other["female_lessons"]) - 1


def is_limited(school, sex, born, year):
    other = school["other"]
    if other["age_level"] < 1:
        return False
    age = year - born
    limit = other["male_age"] if sex == "男" else other["female_age"]
    return age > 0 and age > limit


# ---------------------------------------------------------------------------
# Rooms: the periods a subject, a teacher or a class may use
# ---------------------------------------------------------------------------

def allowed_of(school, subject):
    if school["subject_level"] < 1:
        return ALL_SLOTS
    return school["allowed"].get(subject, ALL_SLOTS)


def free_for(school, sex):
    if school["sex_level"] < 1 or sex not in school["forbidden"]:
        return ALL_SLOTS
    return ALL_SLOTS - school["forbidden"][sex]


def room(school, subjects, sex=None):
    """Periods a teacher of that sex (the less free one when None) may give
    lessons of any of the subjects in."""
    if sex is None:
        return min(room(school, subjects, x) for x in sf.SEXES)
    union = set()
    for s in subjects:
        union |= allowed_of(school, s)
    return len(union & free_for(school, sex))


def placeable(groups, day_cap=7):
    """Most lessons of the groups [(lessons, allowed periods)] that fit into
    one week at one lesson a period and at most day_cap lessons a day (a
    small maximum flow: groups -> periods -> days)."""
    arcs = []
    for i, (n, periods) in enumerate(groups):
        arcs.append(("source", ("group", i), n))
        for d, p in periods:
            arcs.append((("group", i), (d, p), 1))
    for d, p in sf.SLOTS:
        arcs.append(((d, p), ("day", d), 1))
    for d in range(1, 6):
        arcs.append((("day", d), "sink", day_cap))
    return max_flow(arcs, "source", "sink")[0]


def blocked_of(school, number):
    """Periods the teacher of that number may not teach in (JSSJYS.txt)."""
    if number is None or school.get("blocked_level", 0) < 1:
        return frozenset()
    return school["blocked"].get(number, frozenset())


def periods_for(school, subject, sex, number=None):
    return (allowed_of(school, subject) & free_for(school, sex)) - blocked_of(school, number)


def max_flow(arcs, source, sink):
    """Maximum flow over arcs [(from, to, capacity)]; returns the flow and
    the nodes still reachable from the source in the residual graph."""
    cap, adj = {}, {}
    for u, v, c in arcs:
        if (u, v) not in cap:
            adj.setdefault(u, []).append(v)
            adj.setdefault(v, []).append(u)
            cap[(u, v)] = 0
            cap.setdefault((v, u), 0)
        cap[(u, v)] += c
    flow = 0
    while True:
        back, queue, i = {source: None}, [source], 0
        while i < len(queue) and sink not in back:
            u = queue[i]
            i += 1
            for v in adj.get(u, []):
                if v not in back and cap[(u, v)] > 0:
                    back[v] = u
                    queue.append(v)
        if sink not in back:
            return flow, set(back)
        path, v = [], sink
        while back[v] is not None:
            path.append((back[v], v))
            v = back[v]
        push = min(cap[e] for e in path)
        for u, v in path:
            cap[(u, v)] -= push
            cap[(v, u)] += push
        flow += push


# Periods tested together by the supply check: the k with the fewest
# teachers free, k up to this many, while fewer than twice as many teachers
# as classes are free in them.
CRITICAL_PERIODS = 8


def simultaneous_room(school, subject, limit, grade=None):
    """Lessons of `subject` (in one grade) that fit with at most `limit`
    classes at a time, each teacher in the periods the subject and the
    teacher's sex allow, one class a period."""
    sex_of = {t[0]: t[3] for t in school["teachers"]}
    given = {}
    for number, _, g, _, s, n in school["assignments"]:
        if s == subject and (grade is None or sf.GRADES.index(g) + 1 == grade):
            given[number] = given.get(number, 0) + n
    arcs = []
    for number, n in given.items():
        arcs.append(("src", ("t", number), n))
        for slot in periods_for(school, subject, sex_of[number], number):
            arcs.append((("t", number), ("p", slot), 1))
    for slot in allowed_of(school, subject):
        arcs.append((("p", slot), "sink", limit))
    return max_flow(arcs, "src", "sink")[0], sum(given.values())


def fit_simultaneity(school, keep_pe=False):
    """Raises the 体育 and 音乐 limits until their teachers' periods hold
    every lesson they can hold at all (the sex rule can leave fewer periods
    than the subject's; a teacher short of periods is another matter)."""
    other = school["other"]

    def raise_limit(key, subject, grade=None):
        most = simultaneous_room(school, subject, 10 ** 6, grade)[0]
        while simultaneous_room(school, subject, other[key], grade)[0] < most:
            other[key] += 1

    if other["music_level"] >= 1:
        raise_limit("music_school", "音乐")
    if other["pe_level"] >= 1 and not keep_pe:
        raise_limit("pe_school", "体育")
        for g in range(1, 7):
            raise_limit("pe_grade", "体育", g)


def critical_sets(supply, classes):
    order = sorted(sf.SLOTS, key=lambda slot: supply[slot])
    for k in range(1, CRITICAL_PERIODS + 1):
        if supply[order[k - 1]] >= 2 * classes:
            break
        yield order[:k]


def period_shortfall(school, rows, spare, sex_of, load_of, chosen):
    """Lessons the classes cannot have in the chosen periods from their own
    teachers: each class needs all but its free periods there, a teacher
    gives one lesson a period and a class at most the lessons it has of him
    that may go there.  rows {class: [(teacher, subject, lessons)]}.
    Returns the shortfall and the classes that come short."""
    chosen = set(chosen)
    arcs, need = [], 0
    for c, mine in rows.items():
        demand = max(0, len(chosen) - spare[c])
        if demand == 0:
            continue
        need += demand
        arcs.append(("source", ("class", c), demand))
        give = {}
        for t, subject, n in mine:
            give[t] = give.get(t, 0) + min(n, len(chosen & periods_for(school, subject, sex_of[t], t)))
        for t, n in give.items():
            if n > 0:
                arcs.append((("class", c), ("teacher", t), n))
    teachers = {t for c in rows for t, _, _ in rows[c]}
    for t in teachers:
        room_t = set().union(*(periods_for(school, s, sex_of[t], t)
                               for c in rows for t2, s, _ in rows[c] if t2 == t)) & chosen
        arcs.append((("teacher", t), "sink", min(load_of[t], len(room_t))))
    flow, reach = max_flow(arcs, "source", "sink")
    return need - flow, [c for kind, c in (n for n in reach if isinstance(n, tuple)) if kind == "class"]


# ---------------------------------------------------------------------------
# Teachers' jobs
# ---------------------------------------------------------------------------

THREE_CLASS_CHANCE = 0.4     # a 语文/数学/英语 teacher takes three classes when they fit
SPLIT_CHANCE = 0.3           # a class cut by a share boundary is split between two teachers
FULL_LOAD = 12               # what a teacher of 语文, 数学 or 英语 is given at least, where it fits
LIGHT_LOAD = 10              # a job below this goes to the teacher of a kindred subject
KINDRED = {
    "政治": ["历史", "地理"], "历史": ["政治", "地理"], "地理": ["历史", "生物"],
    "生物": ["地理", "化学"], "化学": ["物理", "生物"], "物理": ["化学", "数学"],
    "语文": ["历史", "政治"], "数学": ["物理", "微机"], "英语": ["政治"],
    "体育": ["劳技"], "音乐": ["美术"], "美术": ["音乐", "劳技"],
    "微机": ["劳技", "物理", "数学"], "劳技": ["微机", "美术", "体育"],
}
SECTIONS = [(1, 2, 3), (4, 5, 6)]


def job_load(job, subject=None):
    return sum(n for s, items in job["parts"].items() if subject in (None, s) for _, _, n in items)


def load_of_items(items):
    return sum(n for _, _, n in items)


def items_of(school, subject, grades):
    out = []
    for g in grades:
        for c in range(1, school["classes"][g - 1] + 1):
            n = sf.lessons_of(school, subject, g, c)
            if n > 0:
                out.append((g, c, n))
    return out


def can_split(subject, n, first):
    if n < 3 or not 1 <= first <= n - 1:
        return False
    # The 语文 double lesson needs two lessons of one teacher.
    return subject != "语文" or (first >= 2 and n - first >= 2)


def deal_classes(items, limit, rng):
    """Classes of one grade to teachers of 语文, 数学 or 英语, two or three
    classes each where they fit under the limit."""
    groups, i = [], 0
    while i < len(items):
        left = len(items) - i
        fit = 0
        while fit < min(3, left) and load_of_items(items[i:i + fit + 1]) <= limit:
            fit += 1
        fit = max(fit, 1)
        # Three classes where two would make a light week, or now and then.
        light = load_of_items(items[i:i + 2]) < FULL_LOAD
        if fit >= 3 and left != 4 and (left == 3 or light or rng.random() < THREE_CLASS_CHANCE):
            k = 3
        else:
            k = min(fit, 2)
        groups.append(items[i:i + k])
        i += k
    if len(groups) > 1 and len(groups[-1]) == 1 \
            and load_of_items(groups[-2]) + load_of_items(groups[-1]) <= limit:
        groups[-2] += groups.pop()
    return groups


def cut(items, shares, subject, rng):
    """The items in `shares` runs of nearly equal lessons, in order; a class
    that a boundary cuts goes whole to one side or, sometimes, is split."""
    total = load_of_items(items)
    bounds = [round(total * k / shares) for k in range(1, shares)] + [total]
    runs = [[] for _ in range(shares)]
    k = done = 0
    for g, c, n in items:
        while done >= bounds[k] and k < shares - 1:
            k += 1
        if k < shares - 1 and done + n > bounds[k]:
            first = bounds[k] - done
            if can_split(subject, n, first) and rng.random() < SPLIT_CHANCE:
                runs[k].append((g, c, first))
                runs[k + 1].append((g, c, n - first))
                done += n
                k += 1
                continue
            if done + n / 2 > bounds[k]:
                k += 1
        runs[k].append((g, c, n))
        done += n
    return [r for r in runs if r]


def fill(items, limit, subject):
    """The items in runs of exactly `limit` lessons (the last one less),
    splitting a class where a run is full."""
    runs, run, load = [], [], 0
    for g, c, n in items:
        while n > 0:
            take = min(n, limit - load)
            run.append((g, c, take))
            load += take
            n -= take
            if load == limit:
                runs.append(run)
                run, load = [], 0
    if run:
        runs.append(run)
    return runs


def plan_jobs(school, cap, edge, rng):
    jobs = []
    for subject in SUBJECTS:
        limit = min(cap, room(school, [subject]))
        if subject in MAIN:
            for g in range(1, 7):
                items = items_of(school, subject, [g])
                for group in deal_classes(items, limit, rng):
                    jobs.append({"parts": {subject: group}})
            continue
        for grades in SECTIONS:
            items = items_of(school, subject, grades)
            if not items:
                continue
            if edge and limit < cap:
                runs = fill(items, limit, subject)
            else:
                if max(n for _, _, n in items) > limit:
                    raise ValueError("a class has more %s lessons than a teacher may give" % subject)
                shares = math.ceil(load_of_items(items) / limit)
                while True:
                    runs = cut(items, shares, subject, rng)
                    if max(load_of_items(r) for r in runs) <= limit:
                        break
                    shares += 1
            for run in runs:
                jobs.append({"parts": {subject: run}})
    merge_light(school, jobs, cap)
    return jobs


def job_fits(school, job, cap):
    """The job is within the cap, and a teacher of either sex finds periods
    for all of it."""
    if job_load(job) > cap:
        return False
    return all(placeable([(load_of_items(items), periods_for(school, s, sex))
                          for s, items in job["parts"].items()]) == job_load(job)
               for sex in sf.SEXES)


def merge_light(school, jobs, cap):
    """A job of few lessons goes to the lightest teacher of a kindred
    subject who has room for it."""
    for job in sorted(jobs, key=job_load):
        if not any(j is job for j in jobs) or job_load(job) >= LIGHT_LOAD or len(job["parts"]) > 1:
            continue
        (subject,) = job["parts"]
        best = None
        for other in jobs:
            if other is job or not set(other["parts"]) & set(KINDRED[subject]):
                continue
            merged = {"parts": dict(other["parts"])}
            merged["parts"][subject] = merged["parts"].get(subject, []) + job["parts"][subject]
            if job_fits(school, merged, cap) and (best is None or job_load(other) < job_load(best)):
                best = other
        if best is not None:
            best["parts"][subject] = best["parts"].get(subject, []) + job["parts"][subject]
            del jobs[next(i for i, j in enumerate(jobs) if j is job)]


def day_need(job):
    """Lessons an older teacher must give on some day, at least: one in each
    class of a subject spread over the week (5 or more lessons), one more
    where such a class has a 语文 double lesson or a sixth lesson."""
    spread = [(s, n) for s, items in job["parts"].items() for _, _, n in items if n >= 5]
    return len(spread) + (1 if any(n >= 6 or s == "语文" for s, n in spread) else 0)


def older_fits(school, job, most):
    return job_load(job) <= most and day_need(job) <= AGE_LESSONS - 1


# ---------------------------------------------------------------------------
# The school
# ---------------------------------------------------------------------------

def liberal_text(n, share):
    k = min(n, int(n * share + 0.5))
    return ",".join(str(c) for c in range(n - k + 1, n + 1))


def frame(classes, liberal, levels, edge):
    """Everything but the teachers."""
    school = {
        "classes": list(classes),
        "liberal": [liberal_text(classes[4], liberal), liberal_text(classes[5], liberal)],
        "lessons": lesson_table(levels["lessons"]),
        "subject_level": 1,
        "allowed": subject_periods(levels["periods"]),
        "sex_level": 1 if levels["sex"] >= 1 else 0,
        "forbidden": sex_periods(levels["sex"]),
        "study_level": 1,
        "self_study": set(SELF_STUDY),
    }
    factor = lambda level: 1.0 if edge else ROOM_FACTOR[level]
    pe_slots = len(allowed_of(school, "体育"))
    music_slots = len(allowed_of(school, "音乐"))
    pe_total, pe_grades = subject_totals(school, "体育")
    music_total, _ = subject_totals(school, "音乐")
    school["other"] = {
        "age_level": 1 if levels["age"] >= 1 else 0,
        "pe_level": 1 if levels["pe"] >= 1 else 0,
        "music_level": 1 if levels["music"] >= 1 else 0,
        "female_age": FEMALE_AGE, "female_lessons": AGE_LESSONS,
        "male_age": MALE_AGE, "male_lessons": AGE_LESSONS,
        "pe_school": max(1, math.ceil(factor(levels["pe"]) * pe_total / pe_slots - 1e-9)),
        "pe_grade": max(1, math.ceil(factor(levels["pe"]) * max(pe_grades) / pe_slots - 1e-9)),
        "music_school": max(1, math.ceil(factor(levels["music"]) * music_total / music_slots - 1e-9)),
    }
    return school


def subject_totals(school, subject):
    grades = [0] * 6
    for g, c in sf.classes_of(school):
        grades[g - 1] += sf.lessons_of(school, subject, g, c)
    return sum(grades), grades


def staff(school, jobs, year, rng):
    """Teachers for the jobs: sex, year of birth, name; then the rows of the
    teacher and assignment files."""
    used = set()
    people = []
    age_on = school["other"]["age_level"] >= 1
    for job in jobs:
        main = max(job["parts"], key=lambda s: job_load(job, s))
        sex = job.get("sex") or ("女" if rng.random() < sf.FEMALE_SHARE[main] else "男")
        if not age_on:
            age = rng.randint(YOUNGEST, RETIRE[sex])
        elif job["older"]:
            age = rng.randint(age_limit(sex) + 1, RETIRE[sex])
        elif job["older_fits"]:
            age = rng.randint(YOUNGEST, age_limit(sex))
        else:
            age = rng.randint(YOUNGEST, age_limit(sex) - YEARS_AHEAD)
        people.append([sex, year - age, sf.make_name(rng, sex, used)])
    balance_sexes(school, jobs, people, rng, used)
    school["teachers"], school["assignments"] = [], []
    for i, (job, (sex, born, name)) in enumerate(zip(jobs, people), start=1):
        number = "%03d" % i
        school["teachers"].append((number, name, born, sex))
        for subject, items in job["parts"].items():
            for g, c, n in items:
                school["assignments"].append((number, name, sf.GRADES[g - 1], "%d班" % c, subject, n))


def balance_sexes(school, jobs, people, rng, used):
    """Where the periods women may not teach leave a class, or the classes
    together, too few lessons there, a woman teacher of such a class becomes
    a man."""
    women_only_off = free_for(school, "男") - free_for(school, "女")
    by_class = {}
    for i, job in enumerate(jobs):
        for s, items in job["parts"].items():
            for g, c, n in items:
                by_class.setdefault((g, c), []).append((i, s, n))
    for rows in by_class.values():
        while True:
            groups = [(n, periods_for(school, s, people[i][0])) for i, s, n in rows]
            if placeable(groups) == sum(n for n, _ in groups):
                break
            women = [(n, i) for i, s, n in rows if people[i][0] == "女" and not jobs[i].get("sex")
                     and not jobs[i]["older"] and allowed_of(school, s) & women_only_off]
            if not women:
                break
            _, i = max(women)
            flip(people, i, rng, used)
    # Then the classes together in the periods few teachers are free in.
    spare = {gc: len(ALL_SLOTS) - sum(sf.lessons_of(school, s, *gc) for s in SUBJECTS) for gc in by_class}
    load_of = {i: job_load(job) for i, job in enumerate(jobs)}
    while True:
        sex_of = {i: person[0] for i, person in enumerate(people)}
        supply = {slot: 0 for slot in sf.SLOTS}
        for i, job in enumerate(jobs):
            for slot in set().union(*(periods_for(school, s, sex_of[i]) for s in job["parts"])):
                supply[slot] += 1
        for chosen in critical_sets(supply, len(by_class)):
            short, classes = period_shortfall(school, by_class, spare, sex_of, load_of, chosen)
            if short > 0:
                break
        else:
            return
        off = set(chosen) & women_only_off
        women = [(n, i) for c in classes for i, s, n in by_class[c]
                 if people[i][0] == "女" and not jobs[i].get("sex") and not jobs[i]["older"]
                 and allowed_of(school, s) & off]
        if not women:
            return
        _, i = max(women)
        flip(people, i, rng, used)


def flip(people, i, rng, used):
    used.discard(people[i][2])
    people[i][0] = "男"
    people[i][2] = sf.make_name(rng, "男", used)


def mark_older(school, jobs, levels, edge, rng):
    """Which jobs go to teachers under the age rule: about OLDER_SHARE of
    all teachers, drawn from the jobs light enough for them."""
    most = 15 if edge and levels["age"] >= 1 else OLDER_LOAD[levels["age"]]
    for job in jobs:
        job["older_fits"] = levels["age"] >= 1 and older_fits(school, job, most)
    fitting = sum(1 for job in jobs if job["older_fits"])
    chance = min(1.0, OLDER_SHARE[levels["age"]] * len(jobs) / max(1, fitting))
    for job in jobs:
        job["older"] = job["older_fits"] and rng.random() < chance


# ---------------------------------------------------------------------------
# Infeasible by a hair
# ---------------------------------------------------------------------------

def move_lessons(school, jobs, job, subject, amount, cap):
    """Gives `job` `amount` more lessons of `subject` (fewer when negative),
    taken from or given to the other teachers of that subject, splitting a
    class where needed."""
    others = [j for j in jobs if j is not job and subject in j["parts"]]
    while amount > 0:
        donors = [j for j in others if job_load(j, subject) > 1]
        if not donors:
            raise ValueError("not enough %s lessons to move" % subject)
        donor = max(donors, key=job_load)
        g, c, n = donor["parts"][subject].pop()
        take = min(n, amount)
        if subject == "语文" and 0 < n - take < 2:
            take = n
        if n > take:
            donor["parts"][subject].append((g, c, n - take))
        add_item(job, subject, (g, c, take))
        amount -= take
    while amount < 0:
        g, c, n = job["parts"][subject].pop()
        give = min(n, -amount)
        if n > give:
            job["parts"][subject].append((g, c, n - give))
        # Colleagues under the age rule are given nothing more.
        takers = [j for j in others if not j.get("older")]
        if not takers:
            raise ValueError("no colleague to take %s lessons" % subject)
        taker = min(takers, key=job_load)
        add_item(taker, subject, (g, c, give))
        amount += give
    for j in jobs:
        j["parts"] = {s: items for s, items in j["parts"].items() if items}


def add_item(job, subject, item):
    g, c, n = item
    items = job["parts"].setdefault(subject, [])
    for i, (g2, c2, n2) in enumerate(items):
        if (g2, c2) == (g, c):
            items[i] = (g, c, n2 + n)
            return
    items.append(item)


def make_teacher_periods(school, jobs, cap):
    candidates = [s for s in SUBJECTS if s != "体育" and s not in MAIN
                  and len(allowed_of(school, s)) < len(ALL_SLOTS)
                  and subject_totals(school, s)[0] > 0]
    candidates.sort(key=lambda s: -subject_totals(school, s)[0])
    for subject in candidates:
        holders = [j for j in jobs if subject in j["parts"]]
        job = max(holders, key=lambda j: job_load(j, subject))
        sex = min(sf.SEXES[::-1], key=lambda x: room(school, [subject], x))
        target = room(school, [subject], sex) + 1
        if subject_totals(school, subject)[0] < target:
            continue
        # The teacher keeps this one subject; the rest goes to a colleague.
        rest = {s: items for s, items in job["parts"].items() if s != subject}
        job["parts"] = {subject: job["parts"][subject]}
        if rest:
            jobs.append({"parts": rest, "older": False, "older_fits": False})
        job.update(sex=sex, older=False, older_fits=False)
        move_lessons(school, jobs, job, subject, target - job_load(job), cap)
        job["note"] = lambda t, s=subject, x=sex, r=target - 1: (
            "teacher %s %s (%s) has %d %s lessons a week; %s may only be placed in %d "
            "periods, of which the sex rule leaves a %s teacher %d"
            % (t[0], t[1], x, r + 1, s, s, len(allowed_of(school, s)), x, r))
        return "teacher-periods"
    raise ValueError("no subject kept to a few periods has lessons enough to put one teacher "
                     "over them: a larger school, or --periods 1 or more")


def make_age_load(school, jobs, cap):
    if school["other"]["age_level"] < 1:
        raise ValueError("the age rule is off: use --age 1 or more")
    target = 5 * (AGE_LESSONS - 1) + 1
    if target > cap:
        raise ValueError("an older teacher with %d lessons would be over the cap %d" % (target, cap))
    # A teacher of a subject with a few lessons a class, close to the target.
    single = [j for j in jobs if len(j["parts"]) == 1 and not set(j["parts"]) & set(MAIN)
              and room(school, j["parts"]) >= target and day_need(j) < AGE_LESSONS - 1
              and sum(1 for k in jobs if set(k["parts"]) & set(j["parts"])) > 1]
    if not single:
        raise ValueError("no teacher to put over the age rule's limit")
    job = min(single, key=lambda j: (abs(job_load(j) - target), SUBJECTS.index(next(iter(j["parts"])))))
    (subject,) = job["parts"]
    move_lessons(school, jobs, job, subject, target - job_load(job), cap)
    job.update(older=True, older_fits=True)
    job["note"] = lambda t: (
        "teacher %s %s (%s, born %d) is under the age rule: at most %d lessons a day, "
        "%d a week, but has %d" % (t[0], t[1], t[3], t[2], AGE_LESSONS - 1,
                                   5 * (AGE_LESSONS - 1), target))
    return "age"


PE_CHANGE = 6


def make_pe_capacity(school, jobs, cap):
    other = school["other"]
    if other["pe_level"] < 1:
        raise ValueError("the PE limit is off: use --pe 1 or more")
    total, grades = subject_totals(school, "体育")
    base = sorted(allowed_of(school, "体育"))
    # Fewer periods: drop the last, then the fourth periods of the days;
    # more: allow the first periods, then the fifth.
    drop = [(d, p) for p in (7, 4, 3) for d in (5, 4, 3, 2, 1) if (d, p) in base]
    add = [(d, p) for p in (1, 5, 4) for d in (1, 2, 3, 4, 5) if (d, p) not in base]
    # A school changes a few periods at most.
    options = [set(base) - set(drop[:k]) for k in range(min(len(drop), PE_CHANGE) + 1)]
    options += [set(base) | set(add[:k]) for k in range(1, min(len(add), PE_CHANGE) + 1)]
    pe_jobs = [j for j in jobs if "体育" in j["parts"]]
    best = None
    for slots in options:
        school["allowed"]["体育"] = slots
        if not all(job_fits(school, j, cap) for j in pe_jobs):
            continue
        s = len(slots)
        m = (total - 1) // s
        if m < 1:
            continue
        short = total - m * s
        key = (short, abs(s - len(base)))
        if best is None or key < best[0]:
            best = (key, slots, m)
    if best is None:
        raise ValueError("no 体育 periods to make the room short")
    (short, _), slots, m = best
    school["allowed"]["体育"] = slots
    school["subject_level"] = 1
    other["pe_school"] = m
    other["pe_grade"] = max(other["pe_grade"], math.ceil(max(grades) / len(slots)))
    return "pe", ("体育 has %d lessons a week in %d allowed periods with at most %d classes at a "
                  "time: room for %d, %d short" % (total, len(slots), m, m * len(slots), short))


# ---------------------------------------------------------------------------
# Teachers' blocked periods and fixed lessons
# ---------------------------------------------------------------------------

# Half-days: the morning is periods 1-4, the afternoon 5-7.
MORNING, AFTERNOON = (1, 2, 3, 4), (5, 6, 7)
# Share of teachers with blocked periods of their own at each level, and of
# those the part-timers (a half-day and one period more at most; the others
# have one or two periods of 班主任 duties or meetings).
OWN_BLOCKS_SHARE = {0: 0.0, 1: 0.08, 2: 0.15, 3: 0.25}
PART_TIME_SHARE = 0.4
MOST_OWN_BLOCKS = 5
# Share of a week's lessons that are fixed at each level.
FIXED_SHARE = {0: 0.0, 1: 0.025, 2: 0.05, 3: 0.1}


class Rules:
    """The school's teachers and assignments indexed for the checks that a
    blocked period or a fixed lesson can break: those of one teacher and of
    the classes he teaches."""

    def __init__(self, school, years):
        self.school, self.years = school, list(years)
        self.teachers = {t[0]: (t[1], t[2], t[3]) for t in school["teachers"]}
        self.parts, self.rows_in, self.classes_of = {}, {}, {}
        for number, _, grade, cls, subject, n in school["assignments"]:
            gc = (sf.GRADES.index(grade) + 1, int(cls[:-1]))
            self.parts.setdefault(number, {}).setdefault(subject, []).append(n)
            self.rows_in.setdefault(gc, []).append((number, subject, n))
            self.classes_of.setdefault(number, set()).add(gc)

    def whole_fits(self):
        """The whole school passes every check (the slow way)."""
        return not check_school(self.school, None, self.years)[0]

    def fits(self, numbers):
        """No teacher of `numbers`, nor any of their classes, fails a check."""
        by_teacher, by_class = fixed_index(self.school)
        classes = set()
        for number in numbers:
            classes |= self.classes_of.get(number, set())
            if teacher_problems(self.school, number, self.teachers[number], self.parts[number],
                                by_teacher.get(number, []), self.years):
                return False
        return not any(class_problems(self.school, g, c, self.rows_in[(g, c)], self.teachers,
                                      by_class.get((g, c), []))
                       for g, c in sorted(classes))


def main_subject(school, number):
    lessons = {}
    for n2, _, _, _, subject, n in school["assignments"]:
        if n2 == number:
            lessons[subject] = lessons.get(subject, 0) + n
    return max(SUBJECTS, key=lambda s: (lessons.get(s, 0), -SUBJECTS.index(s)))


def block_teachers(school, level, rules, rng):
    """Blocked periods (JSSJYS.txt): every subject group (the teachers of a
    subject) has its weekly 教研活动 on a half-day of its own where the days
    allow, the larger groups first; some teachers have periods of their own
    blocked, part-timers up to a half-day and a period.  A block that would
    leave a teacher or a class of his without room is not made."""
    school["blocked_level"], school["blocked"] = 1, {}
    blocked = school["blocked"]

    def try_block(numbers, slots, whole=False):
        before = {n: blocked.get(n) for n in numbers}
        for n in numbers:
            blocked[n] = set(blocked.get(n, set())) | set(slots)
        if rules.fits(numbers) and (not whole or rules.whole_fits()):
            made.append(before)
            return True
        undo(before)
        return False

    def undo(before):
        for n, old in before.items():
            if old is None:
                del blocked[n]
            else:
                blocked[n] = old

    made = []

    halves = [(d, half) for half in (AFTERNOON, MORNING) for d in range(1, 6)]
    used = {}
    groups = {s: sorted({t for t, _, _, _, s2, _ in school["assignments"] if s2 == s}) for s in SUBJECTS}
    for subject in sorted(SUBJECTS, key=lambda s: (-len(groups[s]), SUBJECTS.index(s))):
        if not groups[subject]:
            continue
        # Free half-days first; of those the ones the subject is least
        # allowed in (an afternoon subject meets in a morning).
        order = sorted(halves, key=lambda h: (used.get(h, 0), sum(
            1 for p in h[1] if (h[0], p) in allowed_of(school, subject)), rng.random()))
        for d, half in order:
            if try_block(groups[subject], [(d, p) for p in half], whole=True):
                used[(d, half)] = used.get((d, half), 0) + 1
                break
    numbers = [t[0] for t in school["teachers"]]
    for number in rng.sample(numbers, round(OWN_BLOCKS_SHARE[level] * len(numbers))):
        for _ in range(3):
            d = rng.randint(1, 5)
            if rng.random() < PART_TIME_SHARE:
                half = rng.choice((MORNING, AFTERNOON))
                slots = [(d, p) for p in half]
                slots += [(rng.choice([x for x in range(1, 6) if x != d]), rng.randint(1, 7))]
                slots = slots[:rng.randint(3, MOST_OWN_BLOCKS)]
            else:
                slots = [(d, rng.randint(1, 7)) for _ in range(rng.randint(1, 2))]
            if try_block([number], slots):
                break
    # The periods few teachers are free in, over the whole school: the last
    # teachers' own blocks are taken back until it passes.
    while not rules.whole_fits() and len(made) > 0:
        undo(made.pop())
    for number in [n for n, slots in blocked.items() if not slots]:
        del blocked[number]


def fix_lessons(school, level, rules, rng, count=None):
    """Fixed lessons (GDKC.txt): about FIXED_SHARE of the week's lessons (or
    `count`), at most one a class in each round over the classes, one a day
    for a teacher and one for a teacher in a class, never in a self-study
    period, within the 体育 and 音乐 limits, each in a period its subject and
    its teacher may have; one that would leave a teacher or a class without
    room is not made."""
    total = sum(n for *_, n in school["assignments"])
    target = round(FIXED_SHARE[level] * total) if count is None else count
    school["fixed"] = []
    fixed = school["fixed"]
    classes = sorted(rules.rows_in)
    for _ in range(20):
        if len(fixed) >= target:
            break
        rng.shuffle(classes)
        for g, c in classes:
            if len(fixed) >= target:
                break
            number, subject, n = rng.choice(rules.rows_in[(g, c)])
            grade = sf.GRADES[g - 1]
            if any((x[0], x[1], x[5]) == (grade, c, number) for x in fixed):
                continue
            sex = rules.teachers[number][2]
            # A day of his already, or of another fixed lesson of the
            # subject in the class: the even spread may leave it no room.
            days = {x[2] for x in fixed if x[5] == number or (x[0], x[1], x[4]) == (grade, c, subject)}
            busy = {(x[2], x[3]) for x in fixed if (x[0], x[1]) == (grade, c)}
            slots = sorted(periods_for(school, subject, sex, number) - school["self_study"] - busy)
            slots = [(d, p) for d, p in slots if d not in days]
            if not slots:
                continue
            d, p = rng.choice(slots)
            fixed.append((grade, c, d, p, subject, number))
            if fixed_problems(school, rules.teachers) or not rules.fits([number]):
                fixed.pop()
    while fixed and not rules.whole_fits():
        fixed.pop()


# ---------------------------------------------------------------------------
# Double lessons
# ---------------------------------------------------------------------------

# The subjects a column's classes may have doubles of besides 语文 (kept at
# one where a class has two 语文 lessons or more), with their weights: the
# 实验 of 物理, 化学 and 生物, 美术 and 体育 now and then; a liberal-arts
# column has few lessons of those and takes 地理, 历史 or 体育.
DOUBLE_CHOICES = {
    "junior": [("物理", 3), ("化学", 3), ("生物", 2), ("美术", 1), ("体育", 1)],
    "science": [("物理", 3), ("化学", 3), ("生物", 2), ("体育", 1)],
    "liberal": [("地理", 2), ("历史", 1), ("体育", 1)],
}
# How many of them a column has at each level, and the chance of two
# doubles a week where the lessons allow it.
OTHER_DOUBLES = {1: (1, 2), 2: (1, 3), 3: (2, 3)}
TWO_DOUBLES_CHANCE = {1: 0.15, 2: 0.3, 3: 0.5}
# A 大课间 after 第二节.
DOUBLE_BREAKS = [2]
MOST_DOUBLES = 5
# Most doubles a week of one teacher besides 语文's: three doubles a day fit
# (periods 1-2, 3-4, 5-6) but not with his other lessons; a teacher under
# the age rule has at most one a day with a lesson besides, and none when a
# day with a double and a lesson in each of his classes spread over the
# week would go over his daily limit.
MOST_TEACHER_DOUBLES = 8
MOST_OLDER_DOUBLES = 3


def double_starts(school):
    """The periods p of a day in which a double lesson (p, p + 1) may start:
    not across the midday break after period 4 nor a break of the table."""
    return [p for p in range(1, 7) if p != 4 and p not in school.get("breaks", [])]


def column_classes(school, col):
    return [(g, c) for g, c in sf.classes_of(school)
            if sf.column(g, sf.is_liberal(school, g, c)) == col]


def double_days(school, g, c, subject, rows, fixed_rows, teachers):
    """The days on which one of the class's teachers of the subject with two
    lessons or more has two periods in a row that the subject, his sex and
    blocked periods allow and that no other fixed lesson takes (of the
    class, or his own in another class).  rows [(teacher, subject, n)]."""
    by_teacher, _ = fixed_index(school)
    days = set()
    for t, s, n in rows:
        if s != subject or n < 2:
            continue
        free = set(periods_for(school, subject, teachers[t][2] if t in teachers else None, t))
        free -= {slot for slot, s2, t2 in fixed_rows if (s2, t2) != (subject, t)}
        free -= {slot for slot, _, gc in by_teacher.get(t, []) if gc != (g, c)}
        days |= {d for d in range(1, 6) for p in double_starts(school)
                 if (d, p) in free and (d, p + 1) in free}
    return days


def class_double_problems(school, g, c, subject, doubles, rows, fixed_rows, teachers):
    """What keeps a class from its doubles of a subject: teachers with two
    lessons, days with two periods in a row, lessons the fixed ones leave."""
    name = "%s%d班 %s" % (sf.GRADES[g - 1], c, subject)
    mine = [(t, n) for t, s, n in rows if s == subject]
    if not mine:
        return []
    if sum(n // 2 for _, n in mine) < doubles:
        return ["%s: %d doubles, its teachers hold two lessons fewer times" % (name, doubles)]
    if len(double_days(school, g, c, subject, rows, fixed_rows, teachers)) < doubles:
        return ["%s: %d doubles, fewer days with two periods in a row" % (name, doubles)]
    fixed = {slot: t for slot, s, t in fixed_rows if s == subject}
    pairs = sum(1 for d in range(1, 6) if any(
        (d, p) in fixed and fixed.get((d, p + 1)) == fixed[(d, p)] for p in double_starts(school)))
    weekly = sf.lessons_of(school, subject, g, c)
    if 2 * max(0, doubles - pairs) > weekly - len(fixed):
        return ["%s: its fixed lessons leave too few lessons for %d doubles" % (name, doubles)]
    return []


def double_problems(school, columns=None):
    """What `wug-cli check` refuses in the double lesson table: a subject
    without lessons, a count of a column with classes above half its weekly
    lessons or above five, and what keeps a class from its doubles."""
    if "doubles" not in school:
        return []
    out = []
    teachers = {t[0]: (t[1], t[2], t[3]) for t in school["teachers"]}
    rows_in = {}
    for number, _, grade, cls, subject, n in school["assignments"]:
        rows_in.setdefault((sf.GRADES.index(grade) + 1, int(cls[:-1])), []).append((number, subject, n))
    _, by_class = fixed_index(school)
    for subject, counts in school["doubles"].items():
        if subject not in SUBJECTS:
            out.append("double lessons of %s, a subject without lessons" % subject)
            continue
        for col, doubles in enumerate(counts):
            classes = column_classes(school, col)
            if doubles <= 0 or not classes or (columns is not None and col not in columns):
                continue
            weekly = school["lessons"][subject][col]
            if 2 * doubles > weekly or doubles > MOST_DOUBLES:
                out.append("%s %s: %d doubles of %d lessons" % (sf.COLUMNS[col], subject, doubles, weekly))
                continue
            for g, c in classes:
                out += class_double_problems(school, g, c, subject, doubles, rows_in.get((g, c), []),
                                             by_class.get((g, c), []), teachers)
    return out


def plan_doubles(school, levels, edge, years, rng):
    """The double lesson table (LTYS.txt) at the level: 语文 kept at one
    double where the lessons allow it, one to three more subjects of each
    column with classes with one or two doubles each, a 大课间 after 第二节.
    A subject spread over the week (five lessons or more) gets none; nor
    one that a teacher under the age rule gives in the column, nor 体育
    where its limit at one time is tight; nor more doubles of a teacher
    than MOST_TEACHER_DOUBLES (MOST_OLDER_DOUBLES under the age rule); a
    count that a class cannot keep is lowered or dropped."""
    level = levels["doubles"]
    school["doubles_level"], school["breaks"] = level, list(DOUBLE_BREAKS)
    table = {s: [0] * 8 for s in SUBJECTS}
    table["语文"] = [1 if n >= 2 else 0 for n in school["lessons"]["语文"]]
    school["doubles"] = table
    teachers = {t[0]: (t[1], t[2], t[3]) for t in school["teachers"]}
    teachers_in, spread = {}, {}
    for number, _, grade, cls, subject, n in school["assignments"]:
        g, c = sf.GRADES.index(grade) + 1, int(cls[:-1])
        teachers_in.setdefault((g, c, subject), set()).add(number)
        if sf.lessons_of(school, subject, g, c) >= 5:
            spread[number] = spread.get(number, 0) + 1
    # How many more doubles each teacher may take.
    room_of = {}
    for n, (_, born, sex) in teachers.items():
        room_of[n] = MOST_TEACHER_DOUBLES
        if any(is_limited(school, sex, born, y) for y in years):
            room_of[n] = MOST_OLDER_DOUBLES if spread.get(n, 0) + 2 <= day_limit(school, sex) else 0
    # 语文 first: dropped only where its teachers or periods cannot give it.
    for col in range(8):
        if table["语文"][col] and double_problems(school, [col]):
            table["语文"][col] = 0
    for col in range(8):
        classes = column_classes(school, col)
        if not classes:
            continue
        choices = []
        for subject, weight in DOUBLE_CHOICES[COLUMN_KIND[col]]:
            weekly = school["lessons"][subject][col]
            if not 2 <= weekly < 5:
                continue
            if subject == "体育" and (edge or levels["pe"] >= 2):
                continue
            choices.append((subject, weight))
        low, high = OTHER_DOUBLES[level]
        want = rng.randint(low, high)
        while choices and want > 0:
            pick = rng.uniform(0, sum(w for _, w in choices))
            i = 0
            while i < len(choices) - 1 and pick > choices[i][1]:
                pick -= choices[i][1]
                i += 1
            subject, _ = choices.pop(i)
            weekly = school["lessons"][subject][col]
            two = weekly >= 4 and rng.random() < TWO_DOUBLES_CHANCE[level]
            # Every teacher of the subject in the column may get them all.
            takers = [t for g, c in classes for t in teachers_in.get((g, c, subject), ())]
            for doubles in ([2, 1] if two else [1]):
                if any(doubles * takers.count(t) > room_of[t] for t in takers):
                    continue
                table[subject][col] = doubles
                if not double_problems(school, [col]):
                    want -= 1
                    for t in takers:
                        room_of[t] -= doubles
                    break
                table[subject][col] = 0
    school["doubles"] = {s: counts for s, counts in table.items() if any(counts)}


# ---------------------------------------------------------------------------
# Checks
# ---------------------------------------------------------------------------

def caps_of(school, number):
    """A teacher's (most lessons a day, most in a row) under JSRKL.txt, his
    own line in place of the school's; (0, 0), no cap, where the school has
    no caps in force."""
    if school.get("day_caps_level", 0) < 1:
        return (0, 0)
    own = {t: (d, r) for t, d, r in school.get("teacher_day_caps", [])}
    return own.get(number, school["day_caps"])


def day_room(day, row):
    """The most lessons one day holds under a day cap and a row cap (0: no
    cap), a row lying within the morning (4 periods) or the afternoon (3)."""
    def half(n):
        return n if row <= 0 else n - n // (row + 1)
    most = half(4) + half(3)
    return most if day <= 0 else min(day, most)


def check_school(school, cap=None, years=(REFERENCE_YEAR,)):
    years = list(years)
    """Arithmetic conditions a timetable needs.  Returns (kind, text) for
    every one that fails, and a dict of figures."""
    problems = []
    bad = lambda kind, text: problems.append((kind, text))
    figures = {}

    for n in school["classes"]:
        if not 0 <= n <= 20:
            bad("classes", "%d classes in a grade (0 to 20)" % n)

    week = [sum(sf.lessons_of(school, s, g, c) for s in SUBJECTS) for g, c in sf.classes_of(school)]
    figures["classes"] = len(week)
    figures["week"] = (min(week), max(week)) if week else (0, 0)
    for (g, c), total in zip(sf.classes_of(school), week):
        if total > len(ALL_SLOTS):
            bad("week", "%s%d班 has %d lessons a week" % (sf.GRADES[g - 1], c, total))

    teachers = {}
    for number, name, born, sex in school["teachers"]:
        if number in teachers:
            bad("teachers", "teacher number %s twice" % number)
        teachers[number] = (name, born, sex)
    if len({t[1] for t in school["teachers"]}) != len(school["teachers"]):
        bad("teachers", "two teachers of one name")
    if len(school["teachers"]) > 1997 or len(school["assignments"]) > 1997:
        bad("lines", "more lines than the teacher or assignment file may hold")

    given, rows_of, load, parts = {}, {}, {}, {}
    for number, name, grade, cls, subject, n in school["assignments"]:
        g, c = sf.GRADES.index(grade) + 1, int(cls[:-1])
        if number not in teachers or teachers[number][0] != name:
            bad("teachers", "assignment of %s %s without its teacher" % (number, name))
        if subject not in SUBJECTS or not 1 <= c <= school["classes"][g - 1] or n < 1:
            bad("assigned", "assignment %s %s %s %s %d" % (number, grade, cls, subject, n))
            continue
        given[(g, c, subject)] = given.get((g, c, subject), 0) + n
        rows_of.setdefault((g, c, subject), []).append(n)
        load[number] = load.get(number, 0) + n
        parts.setdefault(number, {}).setdefault(subject, []).append(n)
    for g, c in sf.classes_of(school):
        for s in SUBJECTS:
            need = sf.lessons_of(school, s, g, c)
            if given.get((g, c, s), 0) != need:
                bad("assigned", "%s%d班 %s: %d lessons, %d assigned"
                    % (sf.GRADES[g - 1], c, s, need, given.get((g, c, s), 0)))
            if s == "语文" and need > 0 and (need < 2 or min(rows_of.get((g, c, s), [2])) < 2):
                bad("double", "%s%d班 语文 has no double lesson for every teacher" % (sf.GRADES[g - 1], c))
    for number in teachers:
        if number not in load:
            bad("teachers", "teacher %s without lessons" % number)
    if load:
        figures["teachers"] = len(teachers)
        figures["load"] = (min(load.values()), max(load.values()))
    if cap is not None:
        for number, n in load.items():
            if n > cap:
                bad("load", "teacher %s has %d lessons, over %d" % (number, n, cap))
    if "day_caps" in school:
        own = {t: (d, r) for t, d, r in school.get("teacher_day_caps", [])}
        for number, n in load.items():
            room = 5 * day_room(*own.get(number, school["day_caps"]))
            if n > room:
                bad("day-caps", "teacher %s has %d lessons, his day caps hold %d" % (number, n, room))

    # A teacher's lessons in the periods the subjects and the teacher's sex
    # allow; under the age rule at most (limit - 1) lessons a day, and one a
    # day in every class of a subject spread over the week.
    # Blocked periods and fixed lessons as the files give them.
    for number in school.get("blocked", {}):
        if number not in teachers:
            bad("blocked", "blocked periods of teacher %s, who does not exist" % number)
    for text in fixed_problems(school, teachers):
        bad("fixed", text)
    by_teacher, by_class = fixed_index(school)

    limited, limited_now = set(), set()
    for number, subjects in parts.items():
        name, born, sex = teachers[number]
        for kind, text in teacher_problems(school, number, teachers[number], subjects,
                                           by_teacher.get(number, []), years):
            bad(kind, text)
        if is_limited(school, sex, born, years[0]):
            limited_now.add(number)
        if any(is_limited(school, sex, born, y) for y in years):
            limited.add(number)
    figures["limited"] = (len(limited_now), len(limited) - len(limited_now), years[-1])

    # 体育 and 音乐 at the same time.
    other = school["other"]
    for subject, level, school_max, grade_max in (
            ("体育", other["pe_level"], other["pe_school"], other["pe_grade"]),
            ("音乐", other["music_level"], other["music_school"], None)):
        total, grades = subject_totals(school, subject)
        slots = len(allowed_of(school, subject))
        figures[subject] = (total, slots, school_max, grade_max, max(grades) if grades else 0)
        if level < 1:
            continue
        kind = "pe" if subject == "体育" else "music"
        if total > school_max * slots:
            bad(kind, "%s: %d lessons, room for %d x %d" % (subject, total, school_max, slots))
        elif simultaneous_room(school, subject, school_max)[0] < \
                simultaneous_room(school, subject, total)[0]:
            bad(kind, "%s: %d lessons, room for %d through the periods its teachers may teach"
                % (subject, total, simultaneous_room(school, subject, school_max)[0]))
        if grade_max is not None:
            for g, n in enumerate(grades, start=1):
                if n > grade_max * slots:
                    bad(kind, "%s %s: %d lessons, room for %d x %d"
                        % (sf.GRADES[g - 1], subject, n, grade_max, slots))
                elif simultaneous_room(school, subject, grade_max, g)[0] < \
                        simultaneous_room(school, subject, n, g)[0]:
                    bad(kind, "%s %s: %d lessons, room for %d through the periods its teachers "
                        "may teach" % (sf.GRADES[g - 1], subject, n,
                                       simultaneous_room(school, subject, grade_max, g)[0]))

    # Teachers enough in the periods few of them may teach in: over the k
    # periods with the fewest teachers free for them (k = 1 … 35), the
    # lessons the classes must have there (all but their free periods)
    # against the lessons the teachers can give there.
    free_of = {}
    for number, subjects in parts.items():
        sex = teachers[number][2]
        free_of[number] = set().union(*(periods_for(school, s, sex, number) for s in subjects))
    spare = [len(ALL_SLOTS) - total for total in week]
    supply = {slot: sum(1 for f in free_of.values() if slot in f) for slot in sf.SLOTS}
    order = sorted(sf.SLOTS, key=lambda slot: supply[slot])
    # (A teacher short of periods is short here too: told once, above.)
    short_teacher = any(kind == "teacher-periods" for kind, _ in problems)
    for k in range(1, len(order) + 1 if not short_teacher else 1):
        chosen = set(order[:k])
        need = sum(max(0, k - f) for f in spare)
        can = sum(min(load[n], len(f & chosen)) for n, f in free_of.items())
        if need > can:
            bad("slot-supply", "the %d periods with the fewest teachers free (%s): the classes "
                "need %d lessons there, the teachers can give %d"
                % (k, " ".join("%s%s" % (sf.DAYS[d - 1][-1], p) for d, p in order[:k]), need, can))
            break
    # The same, class by class with the class's own teachers.
    if not short_teacher and not any(kind == "slot-supply" for kind, _ in problems):
        class_keys = list(sf.classes_of(school))
        rows = {gc: [] for gc in class_keys}
        for number, name, grade, cls, subject, n in school["assignments"]:
            gc = (sf.GRADES.index(grade) + 1, int(cls[:-1]))
            if gc in rows and number in teachers:
                rows[gc].append((number, subject, n))
        spare_of = dict(zip(class_keys, spare))
        sex_of = {n: teachers[n][2] for n in teachers}
        for chosen in critical_sets(supply, len(class_keys)):
            short, classes = period_shortfall(school, rows, spare_of, sex_of, load, chosen)
            if short > 0:
                bad("slot-supply", "periods %s: the classes' own teachers are %d lessons short there "
                    "(e.g. %s%d班)" % (" ".join("%s%s" % (sf.DAYS[d - 1][-1], p) for d, p in chosen),
                                      short, sf.GRADES[classes[0][0] - 1], classes[0][1]))
                break

    # A class's lessons in the periods their subjects and their teachers' sex
    # allow, the spread subjects every day, and a place for the 语文 double
    # lesson.
    rows_in = {}
    for number, name, grade, cls, subject, n in school["assignments"]:
        rows_in.setdefault((sf.GRADES.index(grade) + 1, int(cls[:-1])), []).append((number, subject, n))
    for g, c in sf.classes_of(school):
        for text in class_problems(school, g, c, rows_in.get((g, c), []), teachers,
                                   by_class.get((g, c), [])):
            bad("class-periods", text)
    for text in double_problems(school):
        bad("doubles", text)
    for text in exclusive_problems(school):
        bad("exclusive", text)
    return problems, figures


def pair_groups(school, number, sex_of):
    """The lessons of a teacher by subject with the periods they may use:
    [(lessons, periods)]."""
    groups = {}
    for n, _, _, _, subject, lessons in school["assignments"]:
        if n == number:
            groups[subject] = groups.get(subject, 0) + lessons
    return [(lessons, periods_for(school, subject, sex_of[number], number))
            for subject, lessons in groups.items()]


def exclusive_problems(school):
    """What keeps a pair of 教师互斥 from a timetable: more lessons between
    them than the week has periods, or than the periods they may teach
    them in hold."""
    if "exclusive" not in school or school["exclusive_level"] < 1:
        return []
    sex_of = {number: sex for number, _, _, sex in school["teachers"]}
    out = []
    for first, second in school["exclusive"]:
        groups = pair_groups(school, first, sex_of) + pair_groups(school, second, sex_of)
        total = sum(n for n, _ in groups)
        if total > len(sf.SLOTS) or placeable(groups) < total:
            out.append("%s and %s: %d lessons together do not fit one a period" % (first, second, total))
    return out


# The most lessons a week of a pair of 教师互斥 the generator makes.
PAIR_MOST = 24


def plan_exclusive(school, count, years, rng):
    """`count` pairs of teachers who never teach at the same period: none
    under the age rule in any of `years` or with a fixed lesson, each in
    one pair, their lessons together at most PAIR_MOST and fitting the
    periods they may use."""
    sex_of = {number: sex for number, _, _, sex in school["teachers"]}
    fixed = {number for *_, number in school.get("fixed", [])}
    load = {}
    for number, *_, lessons in school["assignments"]:
        load[number] = load.get(number, 0) + lessons
    free = [number for number, _, born, sex in school["teachers"]
            if load.get(number, 0) > 0 and number not in fixed
            and not any(is_limited(school, sex, born, y) for y in years)]
    rng.shuffle(free)
    pairs, used = [], set()
    for i, first in enumerate(free):
        if len(pairs) == count:
            break
        if first in used:
            continue
        for second in free[i + 1:]:
            if second in used or load[first] + load[second] > PAIR_MOST:
                continue
            groups = pair_groups(school, first, sex_of) + pair_groups(school, second, sex_of)
            if placeable(groups) < load[first] + load[second]:
                continue
            pairs.append(tuple(sorted((first, second))))
            used |= {first, second}
            break
    if len(pairs) < count:
        raise ValueError("only %d pairs of teachers can be kept apart, not %d" % (len(pairs), count))
    school["exclusive_level"] = 1
    school["exclusive"] = pairs


def fixed_index(school):
    """The fixed lessons by teacher {number: [(slot, subject, (g, c))]} and by
    class {(g, c): [(slot, subject, number)]}."""
    by_teacher, by_class = {}, {}
    for grade, c, d, p, subject, number in school.get("fixed", []):
        gc = (sf.GRADES.index(grade) + 1, c)
        by_teacher.setdefault(number, []).append(((d, p), subject, gc))
        by_class.setdefault(gc, []).append(((d, p), subject, number))
    return by_teacher, by_class


def fixed_problems(school, teachers):
    """What `wug-cli check` refuses in the fixed lessons: a class, subject or
    teacher that does not exist, a lesson beyond its assignment, a period
    its rules forbid, a class or a teacher twice in a period."""
    out, count, seen = [], {}, set()
    assigned = {}
    for number, _, grade, cls, subject, n in school["assignments"]:
        key = (number, sf.GRADES.index(grade) + 1, int(cls[:-1]), subject)
        assigned[key] = assigned.get(key, 0) + n
    for grade, c, d, p, subject, number in school.get("fixed", []):
        where = "%s%d班 %s %s%d" % (grade, c, subject, sf.DAYS[d - 1][-1], p)
        g = sf.GRADES.index(grade) + 1 if grade in sf.GRADES else 0
        if not g or not 1 <= c <= school["classes"][g - 1] or subject not in SUBJECTS \
                or number not in teachers or not (1 <= d <= 5 and 1 <= p <= 7):
            out.append("fixed lesson %s of teacher %s: no such class, subject, teacher or period"
                       % (where, number))
            continue
        key = (number, g, c, subject)
        count[key] = count.get(key, 0) + 1
        if count[key] > assigned.get(key, 0):
            out.append("fixed lesson %s: beyond the %d lessons teacher %s has there"
                       % (where, assigned.get(key, 0), number))
        if (d, p) not in periods_for(school, subject, teachers[number][2], number):
            out.append("fixed lesson %s: in a period its subject, teacher's sex or blocked "
                       "periods forbid" % where)
        if is_limited(school, teachers[number][2], teachers[number][1], REFERENCE_YEAR) \
                and sum(1 for _, _, d2, _, _, n2 in school["fixed"] if (n2, d2) == (number, d)) \
                > day_limit(school, teachers[number][2]):
            out.append("fixed lesson %s: over the age rule's lessons a day" % where)
        for who in (("class", g, c), ("teacher", number)):
            if (who, d, p) in seen:
                out.append("fixed lesson %s: the %s already has a lesson then" % (where, who[0]))
            seen.add((who, d, p))
    # 体育 and 音乐 at the same time.
    other = school["other"]
    for subject, level, most in (("体育", other["pe_level"], other["pe_school"]),
                                 ("音乐", other["music_level"], other["music_school"])):
        at = {}
        for grade, c, d, p, s, _ in school.get("fixed", []):
            if s == subject:
                at[(d, p)] = at.get((d, p), 0) + 1
                at[(grade, d, p)] = at.get((grade, d, p), 0) + 1
        if level >= 1 and any(n > (most if len(k) == 2 else other["pe_grade"] if subject == "体育"
                                   else most) for k, n in at.items()):
            out.append("fixed %s lessons over its limit at one time" % subject)
    return out


def teacher_problems(school, number, teacher, subjects, fixed_rows, years):
    """A teacher's lessons in the periods the subjects, the teacher's sex and
    blocked periods allow, each fixed lesson in its period; under the age
    rule at most (limit - 1) lessons a day, and one a day in every class of a
    subject spread over the week.  subjects {subject: [lessons of a class]}."""
    name, born, sex = teacher
    load = sum(sum(ns) for ns in subjects.values())
    taken = {slot for slot, _, _ in fixed_rows}
    groups = []
    for s, ns in subjects.items():
        k = sum(1 for _, s2, _ in fixed_rows if s2 == s)
        groups.append((max(0, sum(ns) - k), periods_for(school, s, sex, number) - taken))
    groups += [(1, {slot}) for slot in taken]
    out = []
    short = load - placeable(groups)
    if short > 0:
        out.append(("teacher-periods", "teacher %s %s (%s): %d lessons a week, %d more than the "
                    "periods the subjects and the sex rule leave" % (number, name, sex, load, short)))
    # Every day at least n // 5 lessons in each class of a subject of n >= 5
    # (语文 of 5 may skip the day after its double lesson's), one a period.
    for d in range(1, 6):
        need = sum(n // 5 for s, ns in subjects.items() for n in ns
                   if n >= 5 and not (s == "语文" and n == 5))
        free = {p for s, ns in subjects.items() if any(n >= 5 for n in ns)
                for dd, p in periods_for(school, s, sex, number) if dd == d}
        if need > len(free):
            out.append(("teacher-days", "teacher %s %s (%s): %d lessons on %s in classes with a "
                        "lesson every day, %d periods free then" % (number, name, sex, need,
                                                                    sf.DAYS[d - 1], len(free))))
    if not any(is_limited(school, sex, born, y) for y in years):
        return out
    per_day = day_limit(school, sex)
    spread = sum(1 for ns in subjects.values() for n in ns if n >= 5)
    if short == 0 and (placeable(groups, per_day) < load or spread > per_day):
        out.append(("age", "teacher %s %s (%s, born %d): %d lessons a week, %d classes with a lesson "
                    "every day, but at most %d lessons a day" % (number, name, sex, born,
                                                                load, spread, per_day)))
    return out


def class_problems(school, g, c, rows, teachers, fixed_rows):
    """A class's lessons in the periods their subjects and their teachers'
    sex and blocked periods allow (its fixed lessons in theirs), the spread
    subjects every day, and a place for the 语文 double lesson.  rows
    [(teacher, subject, lessons)]."""
    out = []
    needs = {s: sf.lessons_of(school, s, g, c) for s in SUBJECTS}
    taken = {slot for slot, _, _ in fixed_rows}
    sex_of = lambda t: teachers[t][2] if t in teachers else None
    groups = []
    for t, s, n in rows:
        k = sum(1 for _, s2, t2 in fixed_rows if (s2, t2) == (s, t))
        groups.append((max(0, n - k), periods_for(school, s, sex_of(t), t) - taken))
    groups += [(1, {slot}) for slot in taken]
    if placeable(groups) < sum(n for n, _ in groups):
        out.append("%s%d班: its lessons need more periods than their subjects "
                   "and their teachers' sex allow" % (sf.GRADES[g - 1], c))
    # Periods in which every teacher of the class's subject is blocked.
    def all_blocked(s):
        mine = [blocked_of(school, t) for t, s2, _ in rows if s2 == s]
        return set.intersection(*map(set, mine)) if mine else set()
    for s, n in needs.items():
        if n >= 5:
            a = allowed_of(school, s) - all_blocked(s)
            per_day = [sum(1 for p in range(1, 8) if (d, p) in a) for d in range(1, 6)]
            if min(per_day) < math.ceil(n / 5):
                out.append("%s%d班 %s cannot be spread over the days" % (sf.GRADES[g - 1], c, s))
    if needs["语文"] >= 2 and "doubles" not in school:
        pairs = lambda a: any((d, p) in a and (d, p + 1) in a for d, p in sf.SLOTS if p not in (4, 7))
        doubles = [allowed_of(school, "语文") - blocked_of(school, t)
                   for t, s, n in rows if s == "语文" and n >= 2]
        if not any(pairs(a) for a in doubles or [allowed_of(school, "语文")]):
            out.append("no two periods in a row for the 语文 double lesson")
    return out


# ---------------------------------------------------------------------------

FAMILIES = ["periods", "sex", "age", "pe", "music", "lessons"]
# The optional rule files: off (no file) unless asked for, whatever --level.
RULE_FAMILIES = ["blocked", "fixed", "doubles"]
KINDS = ["teacher-periods", "age-load", "pe-capacity"]


def make_school(classes, liberal=0.2, cap=16, levels=None, edge=False, infeasible=None,
                seed=1, year=REFERENCE_YEAR, fixed_count=None, day_caps=None, exclusive=0):
    """Returns (school, note, figures): the school dict of schoolfiles, for
    an infeasible one what makes it so (else None), and figures for a
    summary.  fixed_count: so many fixed lessons in place of the level's
    share.  day_caps: (most a day, most in a row) of every teacher."""
    levels = {f: 1 for f in FAMILIES} | {f: 0 for f in RULE_FAMILIES} | (levels or {})
    rng = random.Random(seed)
    school = frame(classes, liberal, levels, edge)
    jobs = plan_jobs(school, cap, edge, rng)
    mark_older(school, jobs, levels, edge, rng)
    kind, note = None, None
    if infeasible == "teacher-periods":
        kind = make_teacher_periods(school, jobs, cap)
    elif infeasible == "age-load":
        kind = make_age_load(school, jobs, cap)
    elif infeasible == "pe-capacity":
        kind, note = make_pe_capacity(school, jobs, cap)
    elif infeasible is not None:
        raise ValueError("unknown kind %s" % infeasible)
    staff(school, jobs, year, rng)
    fit_simultaneity(school, keep_pe=kind == "pe")
    for teacher, job in zip(school["teachers"], jobs):
        if "note" in job:
            note = job["note"](teacher)
    years = range(year, year + YEARS_AHEAD + 1)
    # The optional rules come last and draw from a generator of their own,
    # so that a school without them is the same as before they existed.
    if levels["blocked"] >= 1 or levels["fixed"] >= 1 or fixed_count:
        rules_rng = random.Random("%d/rules" % seed)
        rules = Rules(school, years)
        if levels["blocked"] >= 1:
            block_teachers(school, levels["blocked"], rules, rules_rng)
            fit_simultaneity(school, keep_pe=kind == "pe")
        if levels["fixed"] >= 1 or fixed_count:
            fix_lessons(school, levels["fixed"], rules, rules_rng, fixed_count)
    # The double lessons last of all, around the fixed lessons.
    if levels["doubles"] >= 1:
        plan_doubles(school, levels, edge, years, random.Random("%d/doubles" % seed))
    # The teacher day caps draw nothing: the school is the same with them.
    if day_caps:
        school["day_caps_level"], school["day_caps"] = 1, tuple(day_caps)
    if exclusive > 0:
        plan_exclusive(school, exclusive, years, random.Random("%d/exclusive" % seed))
    problems, figures = check_school(school, cap, years)
    kinds = {k for k, _ in problems}
    if kind is None and problems:
        raise AssertionError("the school cannot be timetabled:\n  " +
                             "\n  ".join(t for _, t in problems))
    if kind is not None and (kinds != {kind} or len(problems) != 1):
        raise AssertionError("not infeasible by exactly one thing (%s):\n  %s"
                             % (kind, "\n  ".join(t for _, t in problems)))
    return school, note, figures


# ---------------------------------------------------------------------------
# Pinned schools: teachers free only where they must teach
# ---------------------------------------------------------------------------

def solve_with_cli(school, cli, seed, limit):
    """A timetable of the school by `wug-cli generate` in a scratch folder:
    {(grade, class, day, period): (teacher number, subject)}."""
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory(prefix="wug-pinned-") as scratch:
        sf.write_school(scratch, school)
        run = subprocess.run([cli, "generate", "--data", scratch, "--seed", str(seed), "--pause-ms", "0",
                              "--yes", "--quiet", "--time-limit", str(limit)],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if run.returncode != 0:
            raise ValueError("no timetable to pin the school to: %s" % run.stdout.decode("utf-8", "replace").strip())
        return read_course(os.path.join(scratch, "COURSE.txt"))


def read_course(path):
    """A saved timetable (COURSE.txt): {(grade, class, day, period): (number, subject)}."""
    _, lines = sf.read_lines(path)
    grid, cls, day = {}, None, 0
    for line in lines:
        if line.startswith("<") and not line.startswith("</") and "#" in line:
            g, c = line[1:-1].split("#")
            cls, day = (int(g), int(c)), 0
        elif line.startswith("\t") and cls is not None:
            day += 1
            for p, cell in enumerate(line.split("\t")[1:8], start=1):
                number, _, subject = cell.partition("#")
                if number:
                    grid[(cls[0], cls[1], day, p)] = (number, subject)
    return grid


def pin_teachers(school, grid, free=0, swap=0, rng=None):
    """Blocks every teacher (JSSJYS.txt) in every period he is free in the
    timetable `grid`, so that the timetable is still one of the school and
    every teacher has just the periods he teaches in. Then `free` teachers
    get one blocked period back each, and `swap` teachers one blocked
    period back and one period they teach in blocked; returns what was
    changed, in words."""
    taught = {}
    for (g, c, d, p), (number, _) in grid.items():
        taught.setdefault(number, set()).add((d, p))
    school["blocked_level"] = 1
    school["blocked"] = {t[0]: set(ALL_SLOTS) - taught.get(t[0], set())
                         for t in school["teachers"] if set(ALL_SLOTS) - taught.get(t[0], set())}
    notes = []
    chosen = rng.sample(sorted(school["blocked"]), min(free + swap, len(school["blocked"])))
    word = lambda slot: sf.DAYS[slot[0] - 1] + sf.PERIODS[slot[1] - 1]
    for i, number in enumerate(chosen):
        blocked = school["blocked"][number]
        if i < free:
            back = rng.choice(sorted(blocked))
            blocked.discard(back)
            notes.append("%s: %s freed" % (number, word(back)))
            continue
        # A swap within one day where it can, so that the teacher's day
        # keeps its number of periods.
        shut = rng.choice(sorted(taught[number]))
        same_day = sorted(slot for slot in blocked if slot[0] == shut[0])
        back = rng.choice(same_day or sorted(blocked))
        blocked.discard(back)
        blocked.add(shut)
        notes.append("%s: %s freed, %s blocked" % (number, word(back), word(shut)))
    for number in [n for n, slots in school["blocked"].items() if not slots]:
        del school["blocked"][number]
    return notes


def describe(figures, school):
    out = []
    out.append("%d classes, %d to %d lessons a week each" % (figures["classes"], *figures["week"]))
    out.append("%d teachers, loads %d to %d, %d under the age rule (%d more by %d)"
               % (figures["teachers"], *figures["load"], *figures["limited"]))
    for subject in ("体育", "音乐"):
        total, slots, school_max, grade_max, grade_most = figures[subject]
        text = "%s %d lessons in %d periods: %.2f a period (limit %d" % (
            subject, total, slots, total / slots, school_max)
        if grade_max is not None:
            text += "; one grade %.2f, limit %d" % (grade_most / slots, grade_max)
        out.append(text + ")")
    out.append("liberal-arts classes: 高二 %s; 高三 %s" % (school["liberal"][0] or "-", school["liberal"][1] or "-"))
    if "blocked" in school:
        sizes = [len(slots) for slots in school["blocked"].values()]
        out.append("blocked periods: %d teachers, %d to %d periods each"
                   % (len(sizes), min(sizes, default=0), max(sizes, default=0)))
    if "doubles" in school:
        lines = ["%s %s" % (s, "".join(str(n) for n in counts)) for s, counts in school["doubles"].items()]
        out.append("double lessons (level %d, breaks after %s): %s"
                   % (school["doubles_level"], ",".join(map(str, school["breaks"])), "; ".join(lines)))
    if "day_caps" in school:
        out.append("teacher day caps: %d a day, %d in a row (0: none)" % school["day_caps"])
    if "exclusive" in school:
        out.append("exclusive teachers (level %d): %s" % (
            school["exclusive_level"], "; ".join("%s-%s" % pair for pair in school["exclusive"])))
    if "fixed" in school:
        total = sum(n for *_, n in school["assignments"])
        out.append("fixed lessons: %d of %d (%.1f %%)"
                   % (len(school["fixed"]), total, 100.0 * len(school["fixed"]) / total))
    return out


def parse_args(argv):
    p = argparse.ArgumentParser(description="Make an invented school's data folder for wug.")
    p.add_argument("--classes", required=True, help="class counts of 初一 … 高三, e.g. 8,8,8,10,10,10")
    p.add_argument("--liberal", type=float, default=0.2, help="share of liberal-arts classes in 高二 and 高三")
    p.add_argument("--cap", type=int, default=16, help="most lessons a week of one teacher")
    p.add_argument("--level", type=int, default=1, choices=range(4), help="tightness of every family")
    for f in FAMILIES:
        p.add_argument("--" + f, type=int, choices=range(4), help="tightness of the %s family" % f)
    p.add_argument("--blocked", type=int, default=0, choices=range(4),
                   help="teachers' blocked periods, JSSJYS.txt (default 0: no file)")
    p.add_argument("--fixed", type=int, default=0, choices=range(4),
                   help="fixed lessons, GDKC.txt (default 0: no file)")
    p.add_argument("--doubles", type=int, default=0, choices=range(4),
                   help="double lessons, LTYS.txt at this level (default 0: no file)")
    p.add_argument("--day-caps", help="teacher day caps, JSRKL.txt: most lessons a day and in a row, e.g. 5,3")
    p.add_argument("--exclusive", type=int, default=0,
                   help="so many pairs of teachers never at the same period, JSHC.txt (default 0: no file)")
    p.add_argument("--edge", action="store_true", help="every margin at its least whole value")
    p.add_argument("--infeasible", choices=KINDS, help="make the school impossible by a hair")
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--year", type=int, default=REFERENCE_YEAR, help="year the ages are taken in")
    p.add_argument("--pinned", action="store_true",
                   help="block every teacher in every period he is free in a timetable of the school")
    p.add_argument("--free", type=int, default=0, help="with --pinned: so many teachers get a blocked period back")
    p.add_argument("--swap", type=int, default=0,
                   help="with --pinned: so many teachers get a blocked period back and a taught one blocked")
    p.add_argument("--cli", default=os.path.join(ROOT, "build", "src", "cli", "wug-cli"),
                   help="with --pinned: the wug-cli that finds the timetable")
    p.add_argument("--out", required=True, help="the data folder to write")
    args = p.parse_args(argv)
    if (args.free or args.swap) and not args.pinned:
        p.error("--free and --swap go with --pinned")
    if args.pinned and args.infeasible:
        p.error("--pinned makes a school with a timetable; --infeasible one without")
    try:
        args.classes = [int(x) for x in args.classes.split(",")]
    except ValueError:
        p.error("--classes takes six numbers")
    if len(args.classes) != 6 or not all(0 <= n <= 20 for n in args.classes) or sum(args.classes) == 0:
        p.error("--classes takes six numbers from 0 to 20")
    if not 0 <= args.liberal <= 1:
        p.error("--liberal takes a share from 0 to 1")
    if not 1 <= args.cap <= 35:
        p.error("--cap takes 1 to 35")
    if args.exclusive < 0:
        p.error("--exclusive takes a number of pairs, 0 or more")
    args.levels = {f: args.level if getattr(args, f) is None else getattr(args, f) for f in FAMILIES}
    args.levels |= {f: getattr(args, f) for f in RULE_FAMILIES}
    if args.day_caps is not None:
        try:
            args.day_caps = [int(x) for x in args.day_caps.split(",")]
        except ValueError:
            p.error("--day-caps takes two numbers")
        if len(args.day_caps) != 2 or not all(0 <= n <= 7 for n in args.day_caps):
            p.error("--day-caps takes two numbers from 0 to 7")
    return args


def write_and_verify(school, folder, cap, year):
    sf.write_school(folder, school)
    again = sf.read_school(folder)
    assert again == school, "the folder does not read back as written"
    return check_school(again, cap, range(year, year + YEARS_AHEAD + 1))


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    try:
        school, note, figures = make_school(args.classes, args.liberal, args.cap, args.levels,
                                            args.edge, args.infeasible, args.seed, args.year,
                                            day_caps=args.day_caps, exclusive=args.exclusive)
    except ValueError as e:
        print("make_school: %s" % e, file=sys.stderr)
        return 2
    pinned = []
    if args.pinned:
        try:
            grid = solve_with_cli(school, args.cli, args.seed, 60)
        except (OSError, ValueError) as e:
            print("make_school: %s" % e, file=sys.stderr)
            return 2
        pinned = pin_teachers(school, grid, args.free, args.swap, random.Random("%d/pinned" % args.seed))
    problems, after = write_and_verify(school, args.out, args.cap, args.year)
    if args.pinned:
        figures = after
    print("%s:" % args.out)
    for line in describe(figures, school):
        print("  " + line)
    if args.pinned:
        print("  pinned: every teacher blocked where the timetable leaves him free%s"
              % "".join("; " + text for text in pinned))
        # The timetable it was pinned to proves the school feasible, also
        # where a check (a necessary condition, stricter at times: the
        # spread over the days) says otherwise.
        for _, text in problems:
            print("  check: %s" % text)
    if note and not args.pinned:
        print("  infeasible (%s): %s" % (args.infeasible, note))
        for _, text in problems:
            print("  check: %s" % text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
