// A whole generation run over the bundled small school, checked against
// every rule a placement has to pass.
#include "RunTestSupport.h"

#include "engine/GenerateRun.h"
#include "foundation/SeededClock.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "support/ScriptedDialog.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace run_test;

// Both the clock given to each run and the audit's age sum use this year, so the two must stay the
// same: a teacher born in 1960 is 66 in CheckTeacherDays. If they drifted apart, the audit would
// judge ages by another year than the one the run was given.
constexpr int kYear = 2026;

// What the saved timetable breaks, one text per fault; empty when sound.
// A timetable that is not complete (the deepest state of a run that gave
// up) must keep every rule, but may lack lessons.
class CTimetableAudit {
public:
    // The course and the assignments are held by reference and must outlive the audit. With
    // complete set, lesson counts must match exactly; without it they are only upper bounds.
    CTimetableAudit(const CCourse& course, const CTecher_Course& assignments, bool complete)
        : m_course(course)
        , m_assignments(assignments)
        , m_complete(complete)
    {
    }

    // Runs the class checks first, then the two that look across classes. Faults, cells and
    // exemptions pile up in members that are not reset, so call this once per audit: a second call
    // would list each fault again and double Cells().
    std::vector<std::string> Faults()
    {
        const CClass_Num& classes = m_course.ClassCounts();
        int classTotal = 0;
        for (int g = 1; g <= classes.GetGradeCount(); ++g) {
            int count = 0;
            classes.GetClassCount(g, count);
            for (int c = 1; c <= count; ++c) {
                ++classTotal;
                const CCourse_Element* e = nullptr;
                if (!m_course.FindTimetable(g, c, e))
                    Fault(g, c, "no timetable");
                else
                    CheckClass(*e);
            }
        }
        // Every class the counts promise has been looked up by now, so a difference here also
        // exposes surplus timetables, which the loop above cannot see. Because the timetables are
        // counted against classTotal, a missing one shows up in both places.
        if (m_complete && m_course.GetCount() != classTotal)
            m_faults.push_back("timetables: " + std::to_string(m_course.GetCount()));
        CheckSlots();
        CheckTeacherDays();
        return m_faults;
    }

    // This and Cells() are results of Faults() and stay 0 until it has run.
    int Doubles() const { return static_cast<int>(m_exempt.size()); }
    int Cells() const { return m_cells; }

private:
    using ClassKey = std::pair<int, int>;

    void Fault(int g, int c, const std::string& text)
    {
        m_faults.push_back(std::to_string(g) + "#" + std::to_string(c) + ": " + text);
    }
    static std::string At(int d, int p) { return " at " + std::to_string(d) + "," + std::to_string(p); }
    // The answer depends on CheckClass having entered the class's double lessons first, which is
    // why it looks for them before it counts subjects.
    bool Exempt(int g, int c, int d, int p) const { return m_exempt.count({{g, c}, {d, p}}) > 0; }

    void CheckClass(const CCourse_Element& e)
    {
        const int g = e.m_nGradeNo, c = e.m_nClassNo;
        const CCourse_Num& lessons = m_course.LessonCounts();
        const bool liberal = m_course.ClassCounts().IsLiberalArtsClass(g, c);

        // The 语文 double lesson: its second period counts as the same lesson of
        // the day for the even spread; every other rule holds for it too.
        int pairs = 0;
        // A pair may start at period 1, 2, 3, 5 or 6, so 语文 at periods 4 and 5 is not taken for a
        // double lesson. Three in a row at periods 1, 2 and 3 count as two pairs, and periods 2
        // and 3 are both exempted.
        for (int d = 1; d <= 5; ++d)
            for (int p : {1, 2, 3, 5, 6})
                if (e.Cell(d, p).Subject == "语文" && e.Cell(d, p + 1).Subject == "语文") {
                    ++pairs;
                    if (e.Cell(d, p).TeacherId != e.Cell(d, p + 1).TeacherId)
                        Fault(g, c, "double lesson of two teachers" + At(d, p));
                    m_exempt.insert({{g, c}, {d, p + 1}});
                }
        // The count stays 0 when the lookup gives nothing. From five lessons a week at most one
        // pair is accepted, below that up to three; a complete timetable with two or more lessons
        // needs at least one. So six lessons call for exactly one pair, four lessons for one to
        // three.
        int chinese = 0;
        lessons.GetLessonCount("语文", g, liberal, chinese);
        if (pairs > (chinese >= 5 ? 1 : 3) || (m_complete && chinese >= 2 && pairs < 1))
            Fault(g, c, std::to_string(pairs) + " 语文 double lessons");

        // Collects the valid names for the cell loop further down. The counting here only looks
        // for listed subjects, so a cell with some other name would otherwise go unnoticed.
        std::set<std::string> known;
        for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
            std::string subject;
            lessons.GetSubjectName(k, subject);
            if (subject.empty())
                continue;
            known.insert(subject);
            // A subject without an entry for this grade needs no lessons, which makes a single
            // cell of it one too many.
            int need = 0;
            if (!lessons.GetLessonCount(subject, g, liberal, need))
                need = 0;
            // Days index these arrays directly, so element 0 is unused and stays 0. The minimum
            // below has to skip it, or it would be 0 for every subject.
            std::array<int, 6> perDay {};
            std::array<int, 6> exemptPerDay {};
            std::map<std::string, int> byTeacher;
            for (int d = 1; d <= 5; ++d)
                for (int p = 1; p <= 7; ++p)
                    if (e.Cell(d, p).Subject == subject) {
                        ++perDay[d];
                        exemptPerDay[d] += Exempt(g, c, d, p);
                        ++byTeacher[e.Cell(d, p).TeacherId];
                    }
            const int have = perDay[1] + perDay[2] + perDay[3] + perDay[4] + perDay[5];
            // A run that gave up may have too few lessons of a subject, but never too many.
            if (m_complete ? have != need : have > need)
                Fault(g, c, subject + ": " + std::to_string(have) + " lessons, not " + std::to_string(need));
            if (need >= 5) { // the last checked lesson of a day saw every day at least as full
                // Five lessons spread 2,1,1,1,0 fail: 2 - 0 - 1 = 1 is more than the least day's
                // 0. Six lessons of 语文 spread 2,1,1,1,1 with the double on Monday pass, since 2 -
                // 1 - 1 = 0 is not above 1. The least day is taken from the full counts, exempt
                // periods included.
                const int least = *std::min_element(perDay.begin() + 1, perDay.end());
                for (int d = 1; d <= 5; ++d)
                    if (perDay[d] - exemptPerDay[d] - 1 > least)
                        Fault(g, c, subject + " piles up on day " + std::to_string(d));
            }
            CheckAssignments(g, c, subject, need, byTeacher);
        }

        for (int d = 1; d <= 5; ++d) {
            for (int p = 1; p <= 7; ++p) {
                const SCourseCell& cell = e.Cell(d, p);
                // Teacher and subject must be both present or both absent. A cell with a subject
                // but no teacher is reported here, then skipped as empty and left out of m_cells.
                if (cell.TeacherId.empty() != cell.Subject.empty())
                    Fault(g, c, "half a lesson" + At(d, p));
                if (cell.TeacherId.empty())
                    continue;
                ++m_cells;
                if (!known.count(cell.Subject))
                    Fault(g, c, "unknown subject " + cell.Subject + At(d, p));
                if (!m_course.SubjectLimits().CanPlace(cell.Subject, d, p, 1))
                    Fault(g, c, cell.Subject + " not allowed" + At(d, p));
                // When the sex of the teacher cannot be read, this rule is passed over for the
                // cell.
                std::string sex;
                if (m_course.Teachers().GetSex(cell.TeacherId, sex)
                    && !m_course.SexLimits().CanPlace(sex, d, p, 1))
                    Fault(g, c, cell.TeacherId + " (" + sex + ") not allowed" + At(d, p));
            }
            // The subjects do not matter here, only that one teacher has both periods in this
            // class. The test for an empty id is needed because two free periods would compare
            // equal.
            const std::string& t4 = e.Cell(d, 4).TeacherId;
            if (!t4.empty() && t4 == e.Cell(d, 5).TeacherId)
                Fault(g, c, t4 + " at periods 4 and 5 of day " + std::to_string(d));
        }
    }

    void CheckAssignments(int g, int c, const std::string& subject, int need,
                          const std::map<std::string, int>& byTeacher)
    {
        // Several assignment rows for the same teacher, class and subject add up, so the teacher
        // is measured against their sum.
        std::map<std::string, int> weekly;
        int total = 0;
        for (int i = 0; i < m_assignments.GetCount(); ++i) {
            const CTecher_Course_Element* a = nullptr;
            m_assignments.GetAssignmentAt(i, a);
            if (a->m_nGradeNo == g && a->m_nClassNo == c && a->m_Subject == subject) {
                weekly[a->m_TeacherId] += a->m_nWeekly;
                total += a->m_nWeekly;
            }
        }
        // Looking up a teacher who has no assignment here creates an entry of 0, so even one
        // lesson given by that teacher is a fault.
        for (const auto& [teacher, count] : byTeacher)
            if (count > weekly[teacher])
                Fault(g, c, teacher + " gives " + std::to_string(count) + " " + subject);
        // Exact shares are demanded only when the assignments add up to the lessons needed. With 3
        // + 3 assigned for 5 lessons no single split is right, so only the upper bound above
        // applies. A teacher with no cell at all passes only if the assigned count is 0.
        if (m_complete && total == need)
            for (const auto& [teacher, count] : weekly)
                if (byTeacher.count(teacher) ? byTeacher.at(teacher) != count : count != 0)
                    Fault(g, c, teacher + " gives " + subject + " not " + std::to_string(count) + " times");
    }

    // No teacher in two classes at once; physical education and music limits.
    void CheckSlots()
    {
        // Goes period by period through all timetables, because these rules compare classes with
        // each other and CheckClass sees one class at a time.
        const COther_Limit& limits = m_course.OtherLimits();
        for (int d = 1; d <= 5; ++d)
            for (int p = 1; p <= 7; ++p) {
                std::map<std::string, int> teachers;
                std::map<int, int> pePerGrade;
                int pe = 0, music = 0;
                for (int i = 0; i < m_course.GetCount(); ++i) {
                    const CCourse_Element* e = m_course.GetTimetableAt(i);
                    const SCourseCell& cell = e->Cell(d, p);
                    // Comparing with exactly 2 reports a clash once per teacher and period, even
                    // if three or more classes share the teacher.
                    if (!cell.TeacherId.empty() && ++teachers[cell.TeacherId] == 2)
                        m_faults.push_back(cell.TeacherId + " in two classes" + At(d, p));
                    if (cell.Subject == "体育") {
                        ++pe;
                        ++pePerGrade[e->m_nGradeNo];
                    }
                    music += cell.Subject == "音乐";
                }
                // The school total and the count of each grade are put to the limit in separate
                // calls, with the other figure at 0, so that each fault text names the number that
                // broke it.
                if (limits.PEViolated(pe, 0, 1))
                    m_faults.push_back(std::to_string(pe) + " classes at 体育" + At(d, p));
                for (const auto& [grade, count] : pePerGrade)
                    if (limits.PEViolated(0, count, 1))
                        m_faults.push_back(std::to_string(count) + " classes of grade "
                                           + std::to_string(grade) + " at 体育" + At(d, p));
                if (limits.MusicViolated(music, 1))
                    m_faults.push_back(std::to_string(music) + " classes at 音乐" + At(d, p));
            }
    }

    // The daily load of older teachers.
    void CheckTeacherDays()
    {
        // Keyed by teacher and day and summed over all classes, since a day's load may be spread
        // over several timetables. A double lesson adds two.
        std::map<std::pair<std::string, int>, int> days; // lessons
        for (int i = 0; i < m_course.GetCount(); ++i) {
            const CCourse_Element* e = m_course.GetTimetableAt(i);
            for (int d = 1; d <= 5; ++d)
                for (int p = 1; p <= 7; ++p)
                    if (!e->Cell(d, p).TeacherId.empty())
                        ++days[{e->Cell(d, p).TeacherId, d}];
        }
        for (const auto& [key, load] : days) {
            std::string sex;
            int birth = 0;
            // A teacher whose sex or birth year is unknown cannot be judged and is skipped. A
            // birth year of kYear or later gives an age of 0 or less and is left out by the test
            // below; any sex other than 男 is measured by the female limit.
            if (!m_course.Teachers().GetSex(key.first, sex) || !m_course.Teachers().GetBirthYear(key.first, birth))
                continue;
            const int age = kYear - birth;
            const COther_Limit& limits = m_course.OtherLimits();
            if (age > 0
                && (sex == "男" ? limits.MaleAgeViolated(age, load, 1)
                                : limits.FemaleAgeViolated(age, load, 1)))
                m_faults.push_back(key.first + " has " + std::to_string(load) + " lessons on day "
                                   + std::to_string(key.second));
        }
    }

    const CCourse& m_course;
    const CTecher_Course& m_assignments;
    const bool m_complete;
    std::vector<std::string> m_faults;
    // Holds the second period of each double lesson, so its size is the number of doubles. The
    // class is part of the key because two classes can have a double at the same time.
    std::set<std::pair<ClassKey, Slot>> m_exempt;
    int m_cells = 0;
};

class ExampleRunTest : public RunTest {
protected:
    // Each call starts afresh: a new clock from the seed, an empty viewer, and a dialog holding a
    // single yes for the question whether to save. The clock is kept in a member because settings
    // only holds a pointer to it.
    SRunResult Generate(std::int64_t seed)
    {
        seeded = std::make_unique<CSeededClock>(seed, kYear);
        settings.clock = seeded.get();
        viewer = CRecordingViewer();
        dialog.Clear();
        dialog.QueueYesNo(true);
        return GenerateRun(settings, settings.Context());
    }

    std::unique_ptr<CSeededClock> seeded;
};

TEST_F(ExampleRunTest, TheSmallSchoolIsTimetabledByEveryRule)
{
    folder.CopyExample("small");
    // A timetable that is already there when the run starts; its bytes must turn up unchanged in
    // COURSE_1.txt after the new one is saved.
    const std::string old = "<course>\r\n</course>\r\n";
    folder.WriteBytes("COURSE.txt", old);

    const SRunResult result = Generate(20260901);
    ASSERT_TRUE(result.complete) << LastText();
    EXPECT_TRUE(result.saved);
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(dialog.Reports().empty());
    EXPECT_EQ(folder.ReadBytes("COURSE_1.txt"), old);

    // Every line is a framed, coloured progress line.
    const auto texts = viewer.Texts();
    const auto colours = viewer.Colours();
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(viewer.lines[i], wug::FormatLogLine(texts[i], colours[i])) << i;
    // The placements, then the optimisation with its exchanges, then the end.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
              (std::vector<std::string> {"优化结束", "排课结束"}));
    EXPECT_EQ(std::vector<int>(colours.end() - 2, colours.end()), (std::vector<int> {33023, 4210816}));
    // If the line is missing, find gives the end and the index equals texts.size(), so the check
    // that follows fails instead of letting the loop misread the log.
    const auto optimising = std::find(texts.begin(), texts.end(), "正在进行优化......") - texts.begin();
    ASSERT_LT(optimising, static_cast<long>(texts.size()) - 2);
    EXPECT_EQ(colours[static_cast<std::size_t>(optimising)], 33023);
    int placed = 0, rolledBack = 0, exchanges = 0;
    for (std::size_t i = 0; i < texts.size() - 2; ++i) {
        // Lines before the optimisation must be placements or rollbacks, lines after it exchanges.
        // Tallying them lets the counters in the result be checked against what was shown.
        if (static_cast<long>(i) < optimising) {
            const bool place = StartsWith(texts[i], "成功 —— ");
            const bool rollback = StartsWith(texts[i], "回滚 —— ");
            EXPECT_TRUE(place || rollback) << texts[i];
            EXPECT_EQ(colours[i], place ? 16711680 : 65280) << texts[i];
            placed += place;
            rolledBack += rollback;
        } else if (static_cast<long>(i) > optimising) {
            EXPECT_TRUE(StartsWith(texts[i], "年级:") && texts[i].find(")<->(") != std::string::npos)
                << texts[i];
            EXPECT_EQ(colours[i], 16711680);
            ++exchanges;
        }
    }
    EXPECT_EQ(result.placed, placed);
    EXPECT_EQ(result.rollbacks, rolledBack);
    EXPECT_EQ(result.exchanges, exchanges);
    EXPECT_EQ(viewer.events.back(), "mode 1");
    EXPECT_EQ(*(viewer.events.end() - 4), "ended");
    EXPECT_EQ(*(viewer.events.end() - 3), "ask 是否存盘");

    // The saved timetable, read back.
    CScriptedDialog quiet;
    // The audit works on fresh objects rather than the run's own state, so it judges what was
    // saved. The silent dialog shows that loading raised no message.
    CSeededClock readClock(0, kYear);
    CCourse course(quiet, readClock);
    CTecher_Course assignments(quiet, readClock);
    ASSERT_TRUE(quiet.Silent());
    ASSERT_TRUE(course.IsValid());
    CTimetableAudit audit(course, assignments, true);
    // Faults() has to come before Cells() and Doubles(), which it fills. For one double and three
    // single lessons the log has four net placements, and the cells give 5 - 1 = 4.
    EXPECT_EQ(audit.Faults(), std::vector<std::string> {});
    EXPECT_EQ(result.depth, audit.Cells());
    // One line per lesson placed or taken back; a double lesson is one lesson of two cells.
    EXPECT_EQ(placed - rolledBack, audit.Cells() - audit.Doubles());
}

TEST_F(ExampleRunTest, OtherSeedsKeepTheRulesToo)
{
    // Whether a seed completes depends on the data; what is saved keeps
    // every rule either way.
    folder.CopyExample("small");
    settings.stallRollbacks = 2000;
    for (const std::int64_t seed : {1, 2, 3, 4, 5, 6}) {
        const SRunResult result = Generate(seed);
        ASSERT_TRUE(result.saved) << seed;
        CScriptedDialog quiet;
        CSeededClock readClock(0, kYear);
        CCourse course(quiet, readClock);
        CTecher_Course assignments(quiet, readClock);
        // The run's own verdict sets how strict the audit is: missing lessons are accepted only
        // from a run that says it did not complete.
        CTimetableAudit audit(course, assignments, result.complete);
        EXPECT_EQ(audit.Faults(), std::vector<std::string> {}) << seed;
        EXPECT_EQ(audit.Cells(), result.bestDepth) << seed; // the deepest state is the one saved
    }
}

TEST_F(ExampleRunTest, TheSameSeedGivesTheSameTimetable)
{
    folder.CopyExample("small");
    ASSERT_TRUE(Generate(7).saved);
    const std::string first = folder.ReadBytes("COURSE.txt");
    // A copy is needed, because the next Generate replaces the viewer.
    const auto firstLog = viewer.lines;
    // Takes away the first run's timetable, so the second does not start with it in the folder and
    // the later comparison cannot read the old file.
    std::filesystem::remove(folder.Path() / "COURSE.txt");
    ASSERT_TRUE(Generate(7).saved);
    EXPECT_EQ(folder.ReadBytes("COURSE.txt"), first);
    EXPECT_EQ(viewer.lines, firstLog);
}

} // namespace
