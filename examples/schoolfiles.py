"""The data files of a wug school, as the maintenance forms store them.

Shared by examples/make_examples.py and bench/make_school.py: the school
vocabulary, invented Chinese names, the texts of the eight files (GBK, no
byte-order mark, CR LF line ends, BJSWH.txt without a line end after its
closing tag, grid files with their Level section first) and a reader that
takes a written folder apart again, checking the layout as it goes.

A school is a dict:

    classes      [6 class counts, 初一 … 高三]
    liberal      [liberal-arts list text of 高二, of 高三], e.g. "9,10"
    lessons      {subject: [8 weekly counts, columns of COLUMNS]}
    teachers     [(number, name, year of birth, sex)]
    assignments  [(number, name, grade name, "3班", subject, weekly lessons)]
    subject_level, allowed      {subject: set of (day, period) it may use}
    sex_level, forbidden        {"男": set of (day, period), "女": …}
    study_level, self_study     set of (day, period)
    other        {name: value} for the ten values of QTYS.txt (OTHER_FIELDS)

and, only where the school has them, the three optional rule files:

    blocked_level, blocked      {teacher number: set of (day, period) he may
                                 not teach in} (JSSJYS.txt)
    fixed        [(grade name, class, day, period, subject, teacher number)]
                                (GDKC.txt)
    doubles_level, doubles, breaks
                 {subject: [8 double lessons a week, columns of COLUMNS]} in
                 file order, [periods after which no double runs] (LTYS.txt)
    day_caps_level, day_caps, teacher_day_caps
                 (most lessons a day, most in a row) of every teacher, and
                 [(teacher number, day, row)] of single teachers, 0 for no
                 cap (JSRKL.txt)
    exclusive_level, exclusive
                 [(teacher number, teacher number)] who never teach at the
                 same period, in file order (JSHC.txt)
"""

import os

GRADES = ["初一", "初二", "初三", "高一", "高二", "高三"]
COLUMNS = ["初一", "初二", "初三", "高一", "高二(理)", "高二(文)", "高三(理)", "高三(文)"]
SUBJECTS = ["政治", "语文", "数学", "英语", "物理", "化学", "生物",
            "历史", "地理", "体育", "音乐", "美术", "微机", "劳技"]
# The lesson count file has one more line, for the empty 15th subject.
DAYS = ["星期一", "星期二", "星期三", "星期四", "星期五"]
PERIODS = ["第一节", "第二节", "第三节", "第四节", "第五节", "第六节", "第七节"]
SLOTS = [(d, p) for d in range(1, 6) for p in range(1, 8)]
SEXES = ["男", "女"]

# The values of QTYS.txt in file order.
OTHER_FIELDS = ["age_level", "pe_level", "music_level",
                "female_age", "female_lessons", "male_age", "male_lessons",
                "pe_school", "pe_grade", "music_school"]

FILES = ["BJSWH.txt", "KSWH.txt", "JSDAWH.txt", "JSRKWH.txt",
         "KMKCYS.txt", "XBYS.txt", "ZCKYS.txt", "QTYS.txt"]
# Written only for a school that has them (the key of its dict).
OPTIONAL_FILES = {"JSSJYS.txt": "blocked", "GDKC.txt": "fixed", "LTYS.txt": "doubles",
                  "JSRKL.txt": "day_caps", "JSHC.txt": "exclusive"}

# ---------------------------------------------------------------------------
# Classes
# ---------------------------------------------------------------------------


def liberal_numbers(text):
    return {int(x) for x in text.split(",") if x.strip().isdigit()}


def is_liberal(school, grade, cls):
    return grade >= 5 and cls in liberal_numbers(school["liberal"][grade - 5])


def column(grade, liberal):
    """Column of the lesson count file for a grade and stream."""
    if grade <= 4:
        return grade - 1
    return 4 + 2 * (grade - 5) + (1 if liberal else 0)


def classes_of(school):
    for g, n in enumerate(school["classes"], start=1):
        for c in range(1, n + 1):
            yield g, c


def lessons_of(school, subject, grade, cls):
    return school["lessons"][subject][column(grade, is_liberal(school, grade, cls))]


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
# File texts (exactly as the maintenance forms store them; "\n" becomes
# CR LF when written)
# ---------------------------------------------------------------------------

def text_bjswh(school):
    lines = ["<jsda>"] + ["%d" % n for n in school["classes"]] + list(school["liberal"])
    return "\n".join(lines) + "\n</jsda>"          # no line end after the tag


def text_kswh(school):
    out = "<ksinfo>\n"
    for s in SUBJECTS:
        out += "\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t\n" % tuple(school["lessons"][s])
    out += "\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t\n" % tuple([0] * 8)
    return out + "</ksinfo>\n"


def text_jsdawh(school):
    out = "<techerinfo>\n"
    for number, name, born, sex in school["teachers"]:
        out += "\t%s\t%s\t%s\t%s\t\n" % (number, name, born, sex)
    return out + "</techerinfo>\n"


def text_jsrkwh(school):
    out = "<techerkc>\n"
    for row in school["assignments"]:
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

def text_kmkcys(school):
    out = "<kmks>\n" + level_section(school["subject_level"])
    for s in SUBJECTS:
        allowed = school["allowed"][s]
        out += grid_section(s, lambda d, p: "允许" if (d, p) in allowed else "")
    return out + "</kmks>\n"


def text_xbys(school):
    out = "<xbys>\n" + level_section(school["sex_level"])
    for sex in SEXES:
        forbidden = school["forbidden"][sex]
        out += grid_section(sex, lambda d, p: "禁止" if (d, p) in forbidden else "")
    return out + "</xbys>\n"


def text_zckys(school):
    out = "<zxkys>\n" + level_section(school["study_level"])
    out += grid_section("zxk", lambda d, p: "自习课" if (d, p) in school["self_study"] else "")
    return out + "</zxkys>\n"


def text_qtys(school):
    values = [school["other"][f] for f in OTHER_FIELDS]
    return "<qtys>\n" + "".join("%d\n" % v for v in values) + "</qtys>\n"


def text_jssjys(school):
    """One section per teacher with blocked periods, in number order."""
    out = "<jssjys>\n" + level_section(school["blocked_level"])
    for number in sorted(school["blocked"]):
        blocked = school["blocked"][number]
        out += grid_section(number, lambda d, p: "禁止" if (d, p) in blocked else "")
    return out + "</jssjys>\n"


def text_gdkc(school):
    out = "<gdkc>\n"
    for grade, cls, day, period, subject, number in school["fixed"]:
        out += "\t%s\t%d\t%d\t%d\t%s\t%s\t\n" % (grade, cls, day, period, subject, number)
    return out + "</gdkc>\n"


def text_ltys(school):
    """The level, a line per subject with doubles (its eight counts, each
    followed by a tab), then the breaks on one line."""
    out = "<ltys>\n" + level_section(school["doubles_level"]) + "<count>\n"
    for subject, counts in school["doubles"].items():
        out += "\t%s\t" % subject + "".join("%d\t" % n for n in counts) + "\n"
    out += "</count>\n<break>\n"
    if school["breaks"]:
        out += "\t" + "".join("%d\t" % p for p in school["breaks"]) + "\n"
    return out + "</break>\n</ltys>\n"


def text_jsrkl(school):
    """The level, the school's two caps, then a line per teacher with caps
    of his own."""
    day, row = school["day_caps"]
    out = "<jsrkl>\n" + level_section(school["day_caps_level"])
    out += "\t每天最多\t%d\t\n\t连续最多\t%d\t\n" % (day, row)
    for number, day, row in school.get("teacher_day_caps", []):
        out += "\t%s\t%d\t%d\t\n" % (number, day, row)
    return out + "</jsrkl>\n"


def text_jshc(school):
    """The level, then a line per pair of teacher numbers."""
    out = "<jshc>\n" + level_section(school["exclusive_level"])
    for first, second in school["exclusive"]:
        out += "\t%s\t%s\t\n" % (first, second)
    return out + "</jshc>\n"


TEXTS = {
    "BJSWH.txt": text_bjswh, "KSWH.txt": text_kswh,
    "JSDAWH.txt": text_jsdawh, "JSRKWH.txt": text_jsrkwh,
    "KMKCYS.txt": text_kmkcys, "XBYS.txt": text_xbys,
    "ZCKYS.txt": text_zckys, "QTYS.txt": text_qtys,
    "JSSJYS.txt": text_jssjys, "GDKC.txt": text_gdkc, "LTYS.txt": text_ltys,
    "JSRKL.txt": text_jsrkl,
    "JSHC.txt": text_jshc,
}


def write_file(path, text):
    # Text mode on the system's own platform turns every "\n" into CR LF.
    data = text.replace("\n", "\r\n").encode("gbk")
    with open(path, "wb") as f:
        f.write(data)


def write_school(folder, school):
    os.makedirs(folder, exist_ok=True)
    for name in FILES:
        write_file(os.path.join(folder, name), TEXTS[name](school))
    for name, key in OPTIONAL_FILES.items():
        path = os.path.join(folder, name)
        if key in school:
            write_file(path, TEXTS[name](school))
        elif os.path.exists(path):
            os.remove(path)     # a school without the rule has no file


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
    assert parts[0] == "" and parts[-1] == "", line
    return parts[1:-1]


def read_grids(path, outer, word):
    """The level and the sections {name: set of marked (day, period)} of a
    grid file, in file order."""
    text, lines = read_lines(path)
    assert lines[0] == "<%s>" % outer and lines[-2] == "</%s>" % outer, path
    assert lines[-1] == "" and lines[1] == "<Level>" and lines[3] == "</Level>", path
    level = int(lines[2])
    sections, i = {}, 4
    while i < len(lines) - 2:
        tag = lines[i][1:-1]
        assert lines[i] == "<%s>" % tag and lines[i + 8] == "</%s>" % tag, (path, tag)
        marked = set()
        for p in range(1, 8):
            row = lines[i + p].split("\t")
            assert len(row) == 8 and row[0] == "" and row[1] == PERIODS[p - 1] and row[-1] == "", row
            for d in range(1, 6):
                assert row[1 + d] in ("", word), row
                if row[1 + d] == word:
                    marked.add((d, p))
        sections[tag] = marked
        i += 9
    return level, sections


def read_school(folder):
    """Reads the eight files of a folder into a school dict, asserting that
    every file has exactly the layout the forms write."""
    path = lambda name: os.path.join(folder, name)
    school = {}

    text, lines = read_lines(path("BJSWH.txt"))
    assert not text.endswith("\r\n") and lines[-1] == "</jsda>" and len(lines) == 10
    assert lines[0] == "<jsda>"
    school["classes"] = [int(x) for x in lines[1:7]]
    school["liberal"] = lines[7:9]

    text, lines = read_lines(path("KSWH.txt"))
    assert lines[0] == "<ksinfo>" and lines[16] == "</ksinfo>" and lines[17] == "" and len(lines) == 18
    rows = [[int(x) for x in fields(l)] for l in lines[1:16]]
    assert all(len(r) == 8 for r in rows) and rows[14] == [0] * 8
    school["lessons"] = dict(zip(SUBJECTS, rows))

    text, lines = read_lines(path("JSDAWH.txt"))
    assert lines[0] == "<techerinfo>" and lines[-2] == "</techerinfo>" and lines[-1] == ""
    school["teachers"] = []
    for l in lines[1:-2]:
        number, name, born, sex = fields(l)
        school["teachers"].append((number, name, int(born), sex))

    text, lines = read_lines(path("JSRKWH.txt"))
    assert lines[0] == "<techerkc>" and lines[-2] == "</techerkc>" and lines[-1] == ""
    school["assignments"] = []
    for l in lines[1:-2]:
        number, name, grade, cls, subject, n = fields(l)
        assert grade in GRADES and cls.endswith("班") and cls[:-1].isdigit(), l
        school["assignments"].append((number, name, grade, cls, subject, int(n)))

    school["subject_level"], allowed = read_grids(path("KMKCYS.txt"), "kmks", "允许")
    assert list(allowed) == SUBJECTS
    school["allowed"] = allowed
    school["sex_level"], forbidden = read_grids(path("XBYS.txt"), "xbys", "禁止")
    assert list(forbidden) == SEXES
    school["forbidden"] = forbidden
    school["study_level"], study = read_grids(path("ZCKYS.txt"), "zxkys", "自习课")
    assert list(study) == ["zxk"]
    school["self_study"] = study["zxk"]

    text, lines = read_lines(path("QTYS.txt"))
    assert len(lines) == 13 and lines[0] == "<qtys>" and lines[11] == "</qtys>" and lines[12] == ""
    school["other"] = dict(zip(OTHER_FIELDS, (int(x) for x in lines[1:11])))

    if os.path.exists(path("JSSJYS.txt")):
        school["blocked_level"], blocked = read_grids(path("JSSJYS.txt"), "jssjys", "禁止")
        assert list(blocked) == sorted(blocked) and all(blocked.values())
        school["blocked"] = blocked
    if os.path.exists(path("GDKC.txt")):
        text, lines = read_lines(path("GDKC.txt"))
        assert lines[0] == "<gdkc>" and lines[-2] == "</gdkc>" and lines[-1] == ""
        school["fixed"] = []
        for l in lines[1:-2]:
            grade, cls, day, period, subject, number = fields(l)
            assert grade in GRADES and cls.isdigit() and subject in SUBJECTS, l
            school["fixed"].append((grade, int(cls), int(day), int(period), subject, number))
    if os.path.exists(path("LTYS.txt")):
        text, lines = read_lines(path("LTYS.txt"))
        assert lines[:2] == ["<ltys>", "<Level>"] and lines[3] == "</Level>", lines[:4]
        assert lines[4] == "<count>" and lines[-3:] == ["</break>", "</ltys>", ""], lines
        school["doubles_level"] = int(lines[2])
        end = lines.index("</count>")
        school["doubles"] = {}
        for l in lines[5:end]:
            subject, *counts = fields(l)
            assert subject in SUBJECTS and subject not in school["doubles"] and len(counts) == 8, l
            school["doubles"][subject] = [int(n) for n in counts]
        assert lines[end + 1] == "<break>" and end + 2 <= len(lines) - 3, lines[end:]
        school["breaks"] = [int(p) for l in lines[end + 2:-3] for p in fields(l)]
    if os.path.exists(path("JSRKL.txt")):
        text, lines = read_lines(path("JSRKL.txt"))
        assert lines[:2] == ["<jsrkl>", "<Level>"] and lines[3] == "</Level>", lines[:4]
        assert lines[-2:] == ["</jsrkl>", ""], lines
        school["day_caps_level"] = int(lines[2])
        assert fields(lines[4])[0] == "每天最多" and fields(lines[5])[0] == "连续最多", lines[4:6]
        school["day_caps"] = (int(fields(lines[4])[1]), int(fields(lines[5])[1]))
        teachers = [fields(l) for l in lines[6:-2]]
        assert all(len(t) == 3 for t in teachers), teachers
        if teachers:
            school["teacher_day_caps"] = [(n, int(d), int(r)) for n, d, r in teachers]
    if os.path.exists(path("JSHC.txt")):
        text, lines = read_lines(path("JSHC.txt"))
        assert lines[:2] == ["<jshc>", "<Level>"] and lines[3] == "</Level>", lines[:4]
        assert lines[-2:] == ["</jshc>", ""], lines
        school["exclusive_level"] = int(lines[2])
        school["exclusive"] = [tuple(fields(l)) for l in lines[4:-2]]
        numbers = {t[0] for t in school["teachers"]}
        assert all(len(p) == 2 and p[0] != p[1] and set(p) <= numbers for p in school["exclusive"]), lines
    return school
