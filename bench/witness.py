#!/usr/bin/env python3
"""Looks for a timetable of a school with a general answer-set solver, to
tell whether a benchmark school can be timetabled at all.

    python3 bench/witness.py DIR [--year Y] [--time-limit S] [--course FILE]

DIR is a data folder.  The placement rules are written as an answer-set
program (every assignment's lessons in periods its subject and its
teacher's sex allow, no class or teacher twice in a period, older teachers'
daily limit, 体育 and 音乐 at the same time, a subject of 5 or more lessons
spread over the days as a run spreads it, one 语文 double lesson per class
that never spans periods 4 and 5, no teacher in periods 4 and 5 of one day
in one class; where the school has them, no teacher in a period JSSJYS.txt
blocks for him, unless its Level is 0, and every lesson of GDKC.txt in its
period, one of the lessons of its assignment) and handed to gringo and
clasp (Debian packages gringo and clasp).  Prints "timetable found" (checked again here, rule by rule, and
written to FILE with --course), "no timetable" (the solver proved that none
exists) or "unknown" (time limit), and exits 0, 1 or 2.
"""

import argparse
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import schoolfiles as sf  # noqa: E402
import make_school as ms  # noqa: E402

PROGRAM = r"""
slot(D,P) :- D = 1..5, P = 1..7.
N { x(A,D,P) : ok(A,D,P) } N :- asg(A,C,T,S,N).
:- cls(C), slot(D,P), 2 { x(A,D,P) : asg(A,C,T,S,N) }.
:- teacher(T), slot(D,P), 2 { x(A,D,P) : asg(A,C,T,S,N) }.
:- daylimit(T,L), D = 1..5, L+1 { x(A,D,P) : asg(A,C,T,S,N), slot(D,P) }.
:- limit(S,M), slot(D,P), M+1 { x(A,D,P) : asg(A,C,T,S,N) }.
:- gradelimit(S,M), grade(G), slot(D,P), M+1 { x(A,D,P) : asg(A,C,T,S,N), ingrade(C,G) }.
count(C,S,D,K) :- spread(C,S,Lo,Hi), D = 1..5, K = #count { A,P : x(A,D,P), asg(A,C,T,S,N) }.
:- spread(C,S,Lo,Hi), count(C,S,D,K), K < Lo.
:- spread(C,S,Lo,Hi), count(C,S,D,K), K > Hi.
:- once(C,S), 2 #count { D : count(C,S,D,2) }.
double(C) :- x(A,D,P), x(A,D,P+1), asg(A,C,T,S,N), chinese(S), P != 4, P < 7.
:- needdouble(C), not double(C).
:- x(A1,D,4), x(A2,D,5), asg(A1,C,T,S1,N1), asg(A2,C,T,S2,N2).
#show x/3.
"""

# Only for a school with fixed lessons, so that the program of a school
# without them stays as it was.
FIXED_PROGRAM = r"""
at(C,T,S,D,P) :- x(A,D,P), asg(A,C,T,S,N).
:- fixed(C,T,S,D,P), not at(C,T,S,D,P).
"""


def facts(school, year):
    out = []
    subject_id = {s: i for i, s in enumerate(sf.SUBJECTS)}
    class_id = {gc: i for i, gc in enumerate(sf.classes_of(school))}
    teachers = {t[0]: t for t in school["teachers"]}
    teacher_id = {number: i for i, number in enumerate(teachers)}
    rows = []
    for a, (number, name, grade, cls, subject, n) in enumerate(school["assignments"]):
        g, c = sf.GRADES.index(grade) + 1, int(cls[:-1])
        sex = teachers[number][3]
        rows.append((a, (g, c), number, subject, n))
        out.append("asg(%d,%d,%d,%d,%d)." % (a, class_id[(g, c)], teacher_id[number], subject_id[subject], n))
        for d, p in sorted(ms.periods_for(school, subject, sex, number)):
            out.append("ok(%d,%d,%d)." % (a, d, p))
    for (g, c), i in class_id.items():
        out.append("cls(%d). ingrade(%d,%d)." % (i, i, g))
        n = sf.lessons_of(school, "语文", g, c)
        if n >= 2:
            out.append("needdouble(%d)." % i)
        for s in sf.SUBJECTS:
            n = sf.lessons_of(school, s, g, c)
            if n < 5:
                continue
            if s == "语文" and n == 5:
                # The double lesson's day has 2, one day none.
                out.append("spread(%d,%d,0,2). once(%d,%d)." % (i, subject_id[s], i, subject_id[s]))
            else:
                out.append("spread(%d,%d,%d,%d)." % (i, subject_id[s], n // 5, -(-n // 5)))
    for g in range(1, 7):
        out.append("grade(%d)." % g)
    for number, i in teacher_id.items():
        out.append("teacher(%d)." % i)
        _, _, born, sex = teachers[number]
        if ms.is_limited(school, sex, born, year):
            out.append("daylimit(%d,%d)." % (i, ms.day_limit(school, sex)))
    other = school["other"]
    if other["pe_level"] >= 1:
        out.append("limit(%d,%d). gradelimit(%d,%d)." % (subject_id["体育"], other["pe_school"],
                                                        subject_id["体育"], other["pe_grade"]))
    if other["music_level"] >= 1:
        out.append("limit(%d,%d)." % (subject_id["音乐"], other["music_school"]))
    out.append("chinese(%d)." % subject_id["语文"])
    for grade, c, d, p, subject, number in school.get("fixed", []):
        # A lesson of a class, teacher or subject the school lacks has no
        # assignment to stand in, so there is no timetable.
        gc = (sf.GRADES.index(grade) + 1, c) if grade in sf.GRADES else None
        out.append("fixed(%d,%d,%d,%d,%d)." % (class_id.get(gc, -1), teacher_id.get(number, -1),
                                               subject_id.get(subject, -1), d, p))
    return "\n".join(out) + "\n", rows


def solve(text, seconds):
    gringo = subprocess.Popen(["gringo"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    clasp = subprocess.Popen(["clasp", "--time-limit=%d" % seconds, "--stats=0"],
                             stdin=gringo.stdout, stdout=subprocess.PIPE)
    gringo.stdout.close()
    gringo.stdin.write(text.encode())
    gringo.stdin.close()
    out = clasp.communicate()[0].decode()
    gringo.wait()
    if "UNSATISFIABLE" in out:
        return "no", None
    if "SATISFIABLE" not in out:
        return "unknown", None
    answer = out.split("Answer:")[-1]
    return "yes", [tuple(int(v) for v in m) for m in re.findall(r"x\((\d+),(\d+),(\d+)\)", answer)]


def verify(school, rows, placed, year):
    """Checks a found timetable against the rules again, in plain Python."""
    grid, busy = {}, {}
    for a, d, p in placed:
        _, gc, number, subject, _ = rows[a]
        assert (gc, d, p) not in grid and (number, d, p) not in busy
        grid[(gc, d, p)] = (number, subject)
        busy[(number, d, p)] = gc
    teachers = {t[0]: t for t in school["teachers"]}
    for a, gc, number, subject, n in rows:
        mine = [(d, p) for b, d, p in placed if b == a]
        assert len(mine) == n
        assert set(mine) <= ms.periods_for(school, subject, teachers[number][3], number)
    for grade, c, d, p, subject, number in school.get("fixed", []):
        assert grid.get(((sf.GRADES.index(grade) + 1, c), d, p)) == (number, subject), (grade, c, d, p)
    for number, (_, _, born, sex) in teachers.items():
        if ms.is_limited(school, sex, born, year):
            for d in range(1, 6):
                assert sum(1 for p in range(1, 8) if (number, d, p) in busy) <= ms.day_limit(school, sex)
    other = school["other"]
    for d, p in sf.SLOTS:
        pe = [gc for (gc, d2, p2), (_, s) in grid.items() if (d2, p2) == (d, p) and s == "体育"]
        mu = [gc for (gc, d2, p2), (_, s) in grid.items() if (d2, p2) == (d, p) and s == "音乐"]
        if other["pe_level"] >= 1:
            assert len(pe) <= other["pe_school"]
            assert all(sum(1 for g, _ in pe if g == grade) <= other["pe_grade"] for grade in range(1, 7))
        if other["music_level"] >= 1:
            assert len(mu) <= other["music_school"]
    for g, c in sf.classes_of(school):
        cell = lambda d, p: grid.get(((g, c), d, p), (None, None))
        for s in sf.SUBJECTS:
            n = sf.lessons_of(school, s, g, c)
            days = sorted(sum(1 for p in range(1, 8) if cell(d, p)[1] == s) for d in range(1, 6))
            if n >= 5:
                assert days[-1] - days[0] <= (2 if (s == "语文" and n == 5) else 1), (g, c, s, days)
        if sf.lessons_of(school, "语文", g, c) >= 2:
            assert any(cell(d, p)[1] == "语文" and cell(d, p) == cell(d, p + 1)
                       for d, p in sf.SLOTS if p not in (4, 7))
        for d in range(1, 6):
            assert cell(d, 4)[0] is None or cell(d, 4)[0] != cell(d, 5)[0]
    return grid


def write_course(school, grid, path):
    out = "<course>\n"
    for g, c in sf.classes_of(school):
        out += "<%d#%d>\n" % (g, c)
        for d in range(1, 6):
            for p in range(1, 8):
                number, subject = grid.get(((g, c), d, p), ("", ""))
                out += "\t%s#%s" % (number, subject)
            out += "\t\n"
        out += "</%d#%d>\n" % (g, c)
    sf.write_file(path, out + "</course>\n")


def main():
    p = argparse.ArgumentParser(description="Look for a timetable of a school with gringo and clasp.")
    p.add_argument("folder")
    p.add_argument("--year", type=int, default=ms.REFERENCE_YEAR, help="year the ages are taken in")
    p.add_argument("--time-limit", type=int, default=600)
    p.add_argument("--course", help="write the timetable found here, as COURSE.txt is written")
    args = p.parse_args()
    school = sf.read_school(args.folder)
    text, rows = facts(school, args.year)
    program = PROGRAM + (FIXED_PROGRAM if school.get("fixed") else "")
    verdict, placed = solve(program + text, args.time_limit)
    if verdict == "yes":
        grid = verify(school, rows, placed, args.year)
        if args.course:
            write_course(school, grid, args.course)
        print("%s: timetable found" % args.folder)
        return 0
    print("%s: %s" % (args.folder, "no timetable" if verdict == "no" else "unknown (time limit)"))
    return 1 if verdict == "no" else 2


if __name__ == "__main__":
    sys.exit(main())
