#!/usr/bin/env python3
"""Writes a school as a FET data file (.fet XML), to time FET's command-line
generator (fet-cl, Debian package fet) on the same school as wug.

    python3 bench/to_fet.py DIR OUT.fet [--year Y] [--verify ACTIVITIES_XML [--course FILE]]

DIR is a data folder. With --verify, the timetable FET wrote for OUT.fet
(its NAME_activities.xml) is checked against the school's rules with
bench/witness.py's own check, the lessons fixed in GDKC.txt, the pairs of
JSHC.txt and the caps of JSRKL.txt too, and with --course written as
COURSE.txt is written, for `wug-cli check`. The rules go over as FET's own
constraints, all of weight 100 %:

    the days and periods        5 days of 7 hours; a class is a group of a
                                year (the grade), its students set
    every assignment            an activity split into its weekly lessons
    the subject periods         activities preferred time slots, per subject
    the sex rule, JSSJYS.txt    teacher not available times
    older teachers              teacher max hours daily
    体育 and 音乐 at one time     activities max simultaneous in selected
                                time slots (every slot), school and grade
    the 语文 double lesson       one lesson of duration 2 in the class's
                                largest 语文 assignment, starting in period
                                1, 2, 3, 5 or 6
    the spread of a subject of  the class's lessons of it in groups that
    5 or more lessons           must fall on different days (min days
                                between activities, 1)
    periods 4 and 5             a teacher's lessons in a class occupy at
                                most one of the two on a day
    GDKC.txt                    a lesson of its assignment locked in its
                                period
    JSHC.txt (教师互斥)          the lessons of both teachers of a pair not
                                overlapping (activities not overlapping)
    JSRKL.txt (教师日课量)       teacher max hours daily (the lower of the
                                day cap and the age rule's limit) and teacher
                                max hours continuously, each teacher with his
                                own line's caps or the school's; with a row
                                cap the day has a FET break between periods
                                4 and 5 (an eighth hour, 午休, that nothing
                                takes), so that a row ends at lunch as in wug

The spread is stricter in FET than in a wug run where a class's subject is
shared by two teachers: which of its lessons fall on a day of two is then
fixed in advance. So a timetable FET finds is one for wug, not always the
other way round. Periods of self-study are not a placement rule (as in a
run) and are left out.
"""

import argparse
import os
import sys
from xml.sax.saxutils import escape

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import schoolfiles as sf  # noqa: E402
import make_school as ms  # noqa: E402
import witness  # noqa: E402

DAY_NAMES = ["1", "2", "3", "4", "5"]
HOUR_NAMES = ["1", "2", "3", "4", "5", "6", "7"]
# The lunch break, a FET hour of its own between periods 4 and 5 where a
# teacher's lessons in a row are capped; nothing is placed in it.
LUNCH = "午休"
DOUBLE_STARTS = (1, 2, 3, 5, 6)


def element(tag, value):
    return "<%s>%s</%s>" % (tag, escape(str(value)), tag)


def constraint(tag, *fields):
    """A constraint of weight 100 %, its fields as (tag, value) or text."""
    out = ["<%s>" % tag, element("Weight_Percentage", 100)]
    for f in fields:
        out.append(f if isinstance(f, str) else element(*f))
    out += [element("Active", "true"), "<Comments></Comments>", "</%s>" % tag]
    return "\n".join(out)


def slots_xml(slots, outer, day_tag, hour_tag):
    return "".join("<%s>%s%s</%s>" % (outer, element(day_tag, DAY_NAMES[d - 1]),
                                      element(hour_tag, HOUR_NAMES[p - 1]), outer)
                   for d, p in sorted(slots))


def class_name(g, c):
    return "%s%d班" % (sf.GRADES[g - 1], c)


class Activities:
    """The lessons of every assignment as FET activities, one an entry:
    [id, teacher, subject, class (g, c), duration, group id]."""

    def __init__(self):
        self.rows = []

    def add(self, teacher, subject, gc, durations):
        first = len(self.rows) + 1
        group = first if len(durations) > 1 else 0
        ids = []
        for duration in durations:
            ids.append(len(self.rows) + 1)
            self.rows.append([ids[-1], teacher, subject, gc, duration, group, sum(durations)])
        return ids

    def xml(self):
        out = []
        for i, teacher, subject, (g, c), duration, group, total in self.rows:
            out.append("<Activity>" + element("Teacher", teacher) + element("Subject", subject)
                       + element("Students", class_name(g, c)) + element("Duration", duration)
                       + element("Total_Duration", total) + element("Id", i)
                       + element("Activity_Group_Id", group) + element("Active", "true")
                       + "<Comments></Comments></Activity>")
        return "\n".join(out)


def day_groups(double, singles):
    """Groups of the lessons (ids) of a class's subject that must fall on
    different days, so that the days hold n // 5 to ceil(n / 5) of them: with a
    double lesson (counting two), it and 4 singles, then each further 4
    singles with it again; without one, 5 singles at a time."""
    if double is None:
        return [singles[i:i + 5] for i in range(0, len(singles), 5)]
    groups = [[double] + singles[:4]]
    for i in range(4, len(singles), 4):
        groups.append([double] + singles[i:i + 4])
    return groups


def has_lunch(school):
    """Whether some teacher's lessons in a row are capped below a morning's
    four, so that the day needs its lunch break."""
    return any(0 < ms.caps_of(school, t[0])[1] < 4 for t in school["teachers"])


def hour_names(school):
    return HOUR_NAMES[:4] + [LUNCH] + HOUR_NAMES[4:] if has_lunch(school) else HOUR_NAMES


def build(school, year):
    teachers = {t[0]: t for t in school["teachers"]}
    acts = Activities()
    time = [constraint("ConstraintBasicCompulsoryTime")]

    # Assignments by class and subject; the double lesson goes to the
    # class's largest 语文 share.
    by_class_subject = {}
    for number, _, grade, cls, subject, n in school["assignments"]:
        gc = (sf.GRADES.index(grade) + 1, int(cls[:-1]))
        by_class_subject.setdefault((gc, subject), []).append((number, n))
    singles_of = {}   # (gc, subject, teacher) -> [ids of single lessons]
    pools = {}        # (gc, subject) -> (double id or None, [single ids])
    for (gc, subject), shares in by_class_subject.items():
        double_share = None
        if subject == "语文" and sf.lessons_of(school, subject, *gc) >= 2:
            double_share = max(range(len(shares)), key=lambda i: shares[i][1])
            assert shares[double_share][1] >= 2, (gc, shares)
        double, singles = None, []
        for i, (number, n) in enumerate(shares):
            durations = [2] + [1] * (n - 2) if i == double_share else [1] * n
            ids = acts.add(number, subject, gc, durations)
            if i == double_share:
                double, ids = ids[0], ids[1:]
                time.append(constraint("ConstraintActivityPreferredStartingTimes", ("Activity_Id", double),
                                       ("Number_of_Preferred_Starting_Times", 5 * len(DOUBLE_STARTS)),
                                       slots_xml([(d, p) for d in range(1, 6) for p in DOUBLE_STARTS],
                                                 "Preferred_Starting_Time", "Preferred_Starting_Day",
                                                 "Preferred_Starting_Hour")))
            singles_of[(gc, subject, number)] = ids
            singles += ids
        pools[(gc, subject)] = (double, singles)

    # Spread over the days.
    group_of = {}
    for (gc, subject), (double, singles) in pools.items():
        if sf.lessons_of(school, subject, *gc) < 5:
            continue
        for k, group in enumerate(day_groups(double, singles)):
            for i in group:
                group_of.setdefault(i, (gc, subject, k))
            if len(group) > 1:
                time.append(constraint("ConstraintMinDaysBetweenActivities",
                                       ("Consecutive_If_Same_Day", "false"),
                                       ("Number_of_Activities", len(group)),
                                       "".join(element("Activity_Id", i) for i in group),
                                       ("MinDays", 1)))

    # Subject periods.
    if school["subject_level"] >= 1:
        for subject in sf.SUBJECTS:
            allowed = ms.allowed_of(school, subject)
            if len(allowed) < 35:
                time.append(constraint("ConstraintActivitiesPreferredTimeSlots", ("Teacher_Name", ""),
                                       ("Students_Name", ""), ("Subject_Name", subject),
                                       ("Activity_Tag_Name", ""), ("Duration", ""),
                                       ("Number_of_Preferred_Time_Slots", len(allowed)),
                                       slots_xml(allowed, "Preferred_Time_Slot", "Preferred_Day",
                                                 "Preferred_Hour")))

    # The teachers' own periods and daily limit.
    for number, (_, _, born, sex) in teachers.items():
        unavailable = (ms.ALL_SLOTS - ms.free_for(school, sex)) | ms.blocked_of(school, number)
        if unavailable:
            time.append(constraint("ConstraintTeacherNotAvailableTimes", ("Teacher", number),
                                   ("Number_of_Not_Available_Times", len(unavailable)),
                                   slots_xml(unavailable, "Not_Available_Time", "Day", "Hour")))
        day_cap, row_cap = ms.caps_of(school, number)
        most = [ms.day_limit(school, sex)] if ms.is_limited(school, sex, born, year) else []
        most += [day_cap] if 0 < day_cap < 7 else []
        if most:
            time.append(constraint("ConstraintTeacherMaxHoursDaily", ("Teacher_Name", number),
                                   ("Maximum_Hours_Daily", min(most))))
        if 0 < row_cap < 4:
            time.append(constraint("ConstraintTeacherMaxHoursContinuously", ("Teacher_Name", number),
                                   ("Maximum_Hours_Continuously", row_cap)))
    if has_lunch(school):
        time.append(constraint("ConstraintBreakTimes", ("Number_of_Break_Times", 5),
                               "".join("<Break_Time>%s%s</Break_Time>" % (element("Day", d), element("Hour", LUNCH))
                                       for d in DAY_NAMES)))

    # 体育 and 音乐 at one time.
    def at_most(ids, most):
        if ids and most < len(ids):
            time.append(constraint("ConstraintActivitiesMaxSimultaneousInSelectedTimeSlots",
                                   ("Number_of_Activities", len(ids)),
                                   "".join(element("Activity_Id", i) for i in ids),
                                   ("Number_of_Selected_Time_Slots", 35),
                                   slots_xml(sf.SLOTS, "Selected_Time_Slot", "Selected_Day", "Selected_Hour"),
                                   ("Max_Number_of_Simultaneous_Activities", most)))
    other = school["other"]
    of = lambda subject, grade=None: [r[0] for r in acts.rows
                                      if r[2] == subject and grade in (None, r[3][0])]
    if other["pe_level"] >= 1:
        at_most(of("体育"), other["pe_school"])
        for g in range(1, 7):
            at_most(of("体育", g), other["pe_grade"])
    if other["music_level"] >= 1:
        at_most(of("音乐"), other["music_school"])

    # 教师互斥: no lesson of one of a pair overlaps one of the other.
    if school.get("exclusive_level", 0) >= 1:
        for first, second in school.get("exclusive", []):
            ids = [r[0] for r in acts.rows if r[1] in (first, second)]
            if len(ids) > 1:
                time.append(constraint("ConstraintActivitiesNotOverlapping", ("Number_of_Activities", len(ids)),
                                       "".join(element("Activity_Id", i) for i in ids)))

    # Periods 4 and 5: one teacher holds at most one of them in a class.
    by_class_teacher = {}
    for i, number, _, gc, _, _, _ in acts.rows:
        by_class_teacher.setdefault((gc, number), []).append(i)
    for (gc, number), ids in sorted(by_class_teacher.items()):
        for d in range(1, 6):
            time.append(constraint("ConstraintActivitiesOccupyMaxTimeSlotsFromSelection",
                                   ("Number_of_Activities", len(ids)),
                                   "".join(element("Activity_Id", i) for i in ids),
                                   ("Number_of_Selected_Time_Slots", 2),
                                   slots_xml([(d, 4), (d, 5)], "Selected_Time_Slot", "Selected_Day",
                                             "Selected_Hour"),
                                   ("Max_Number_of_Occupied_Time_Slots", 1)))

    # Fixed lessons: a single lesson of the assignment, of a day group that
    # has no fixed lesson on that day yet.
    taken, fixed_days = set(), set()
    for grade, c, d, p, subject, number in school.get("fixed", []):
        gc = (sf.GRADES.index(grade) + 1, c)
        free = [i for i in singles_of.get((gc, subject, number), []) if i not in taken]
        fits = [i for i in free if (group_of.get(i), d) not in fixed_days or i not in group_of]
        if not fits:
            sys.exit("%s%d班 %s of teacher %s on day %d, period %d: no lesson of its assignment "
                     "left to fix there" % (grade, c, subject, number, d, p))
        i = fits[0]
        taken.add(i)
        if i in group_of:
            fixed_days.add((group_of[i], d))
        time.append(constraint("ConstraintActivityPreferredStartingTime", ("Activity_Id", i),
                               ("Preferred_Day", DAY_NAMES[d - 1]), ("Preferred_Hour", HOUR_NAMES[p - 1]),
                               ("Permanently_Locked", "true")))
    return acts, time


def document(school, acts, time, name):
    years = []
    for g, count in enumerate(school["classes"], start=1):
        if count:
            groups = "".join("<Group>%s%s<Comments></Comments></Group>"
                             % (element("Name", class_name(g, c)), element("Number_of_Students", 0))
                             for c in range(1, count + 1))
            years.append("<Year>%s%s<Comments></Comments>%s</Year>"
                         % (element("Name", sf.GRADES[g - 1]), element("Number_of_Students", 0), groups))
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<fet version="6.8.5">',
           element("Institution_Name", name), "<Comments></Comments>",
           "<Days_List>", element("Number_of_Days", 5)]
    out += ["<Day>%s</Day>" % element("Name", d) for d in DAY_NAMES]
    hours = hour_names(school)
    out += ["</Days_List>", "<Hours_List>", element("Number_of_Hours", len(hours))]
    out += ["<Hour>%s</Hour>" % element("Name", h) for h in hours]
    out += ["</Hours_List>", "<Subjects_List>"]
    out += ["<Subject>%s<Comments></Comments></Subject>" % element("Name", s) for s in sf.SUBJECTS]
    out += ["</Subjects_List>", "<Activity_Tags_List></Activity_Tags_List>", "<Teachers_List>"]
    out += ["<Teacher>%s%s<Qualified_Subjects></Qualified_Subjects><Comments></Comments></Teacher>"
            % (element("Name", t[0]), element("Target_Number_of_Hours", 0)) for t in school["teachers"]]
    out += ["</Teachers_List>", "<Students_List>"] + years + ["</Students_List>"]
    out += ["<Activities_List>", acts.xml(), "</Activities_List>",
            "<Buildings_List></Buildings_List>", "<Rooms_List></Rooms_List>",
            "<Time_Constraints_List>"] + time + ["</Time_Constraints_List>",
            "<Space_Constraints_List>", constraint("ConstraintBasicCompulsorySpace"),
            "</Space_Constraints_List>", "</fet>"]
    return "\n".join(out) + "\n"


def verify(school, acts, path, year):
    """Checks FET's timetable (Id, Day, Hour of every activity) against the
    rules; raises AssertionError at the first fault."""
    import xml.etree.ElementTree as ET
    at = {}
    for a in ET.parse(path).getroot().iter("Activity"):
        at[int(a.findtext("Id"))] = (DAY_NAMES.index(a.findtext("Day")) + 1,
                                     HOUR_NAMES.index(a.findtext("Hour")) + 1)
    _, rows = witness.facts(school, year)
    # The lessons of each (teacher, class, subject), spread over its
    # assignment rows in order.
    left = {}
    for a, gc, number, subject, n in rows:
        left.setdefault((number, gc, subject), []).extend([a] * n)
    placed = []
    for i, number, subject, gc, duration, _, _ in acts.rows:
        assert i in at, "activity %d not placed" % i
        d, p = at[i]
        for k in range(duration):
            placed.append((left[(number, gc, subject)].pop(), d, p + k))
    grid = witness.verify(school, rows, placed, year)
    busy = {(number, d, p) for (_, d, p), (number, _) in grid.items()}
    for first, second in school.get("exclusive", []) if school.get("exclusive_level", 0) >= 1 else []:
        assert not any((first, d, p) in busy and (second, d, p) in busy for d, p in sf.SLOTS), (first, second)
    for number, *_ in school["teachers"]:
        day_cap, row_cap = ms.caps_of(school, number)
        for d in range(1, 6):
            taught = [(number, d, p) in busy for p in range(1, 8)]
            assert day_cap <= 0 or sum(taught) <= day_cap, (number, d)
            for half in (taught[:4], taught[4:]):
                run = 0
                for t in half:
                    run = run + 1 if t else 0
                    assert row_cap <= 0 or run <= row_cap, (number, d)
    return grid


def main():
    p = argparse.ArgumentParser(description="Write a school as a FET data file.")
    p.add_argument("folder")
    p.add_argument("out")
    p.add_argument("--year", type=int, default=ms.REFERENCE_YEAR, help="year the ages are taken in")
    p.add_argument("--verify", metavar="ACTIVITIES_XML", help="check FET's timetable for OUT.fet")
    p.add_argument("--course", help="with --verify, write FET's timetable here as COURSE.txt is written")
    args = p.parse_args()
    school = sf.read_school(args.folder)
    acts, time = build(school, args.year)
    if args.verify:
        grid = verify(school, acts, args.verify, args.year)
        if args.course:
            witness.write_course(school, grid, args.course)
        print("%s: FET's timetable keeps every rule" % args.verify)
        return 0
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(document(school, acts, time, os.path.basename(os.path.normpath(args.folder))))
    print("%s: %d activities, %d time constraints" % (args.out, len(acts.rows), len(time)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
