#include "engine/GenerateRun.h"

#include "engine/DataSet.h"

#include "engine/CompletionStage.h"
#include "engine/FixedLessonPlacement.h"
#include "rules/FixedLessonRule.h"
#include "engine/RunStart.h"
#include "engine/State_Stack.h"
#include "engine/TimetableSave.h"
#include "foundation/Clock.h"
#include "foundation/DataFolder.h"
#include "foundation/LogLine.h"
#include "foundation/RunViewer.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "rules/DoubleRule.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/LessonTally.h"
#include "timetable/SaveQuestion.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// Classes of the two streams have separate lesson counts for a subject, so each grade is walked
// once per stream, General first.
enum class EPass { General, LiberalArts };

// Where the walk stands: subject, grade, stream pass, lesson number, class.
struct SPosition {
    // The subject index counts from 0; grade, lesson and class number count from 1.
    int subjectIndex = 0;
    int grade = 1;
    EPass pass = EPass::General;
    int lesson = 1;
    int classNo = 1;
};

// How a walk or a placement ended.
enum class EFlow { Next, Rollback, Stalled, Optimise, End };

class CGenerator {
public:
    // `data`: the tables as the caller read them; none: the run reads them.
    CGenerator(CDataSet* data, const SRunOptions& options, const SRunContext& context)
        : m_given(data)
        , m_options(options)
        , m_context(context)
        , m_dialog(context.dialog)
        , m_clock(context.clock)
        , m_viewer(context.viewer)
    {
    }

    SRunResult Run();

private:
    bool Stopped()
    {
        if (m_context.KeepsRunning())
            return false;
        m_result.stopped = true;
        return true;
    }
    void Log(const std::string& text, int colour = wug::colour::kError)
    {
        wug::LogLine(m_viewer, m_dialog, text, colour);
    }
    void Pause() { m_clock.Pause(m_options.pauseMs); }

    bool Refuse();
    bool PlaceFixedLessons();
    int WalkLessons(int grade, int classNo, int count) const;
    // The double lessons a week of the subject in the classes of a pass.
    int DoublesOfPass(int grade, bool liberal, int count) const
    {
        return m_course->Rules().DoubleLessons(m_Subject, grade, liberal, count);
    }
    bool Complete();
    EFlow Walk(const std::optional<SPosition>& from);
    bool TakeSubject(int subjectIndex);
    bool TakeGrade(int grade);
    EFlow Place(const SPosition& at);
    bool PickTeacher(const SPosition& at);
    EFlow Commit(const SPosition& at, int day, int period, bool doubleLesson);
    EFlow Rollback();
    bool PopCell(int& grade, int& classNo, int& day, int& period, int& subjectIndex,
                 int& lesson, std::string& teacherId, std::string& subject);
    std::string TeacherName(const std::string& id);
    void RejectRolledBackSlot();
    bool SecondPeriodFits(const SPosition& at, int day, int period);
    bool AskSave();
    void SaveTimetable();
    void EndOfRun();

    CDataSet* m_given;
    const SRunOptions& m_options;
    const SRunContext& m_context;
    IUserDialog& m_dialog;
    IClock& m_clock;
    IRunViewer* m_viewer;
    CDataSet* m_data = nullptr; // the tables, read once
    // These three point at locals of Run and are null outside it; the other methods may only be
    // called while Run is active.
    CCourse* m_course = nullptr;
    CTecher_Course* m_assignments = nullptr;
    CState_Stack* m_stack = nullptr;
    SRunResult m_result;

    // Filled cells of the timetable, so a double lesson counts 2. During the walk it equals the
    // number of stack entries.
    int m_nDepth = 0;
    // Deepest point this walk has reached; rollbacks do not lower it.
    int m_nMaxDepth = 0;
    // Rollbacks since m_nMaxDepth last rose.
    std::int64_t m_nStall = 0;
    // Set by a rollback and cleared by the next commit. While it is set, the rolled-back day and
    // period stay barred for the lesson being retried.
    bool m_bAfterRollback = false;
    int m_nRolledDay = 0;
    int m_nRolledPeriod = 0;
    // Written by Rollback just before it returns EFlow::Rollback, and read by Run to restart the
    // walk.
    SPosition m_resumeAt;

    // The subject and grade the walk stands in, with what was read for them.
    int m_nSubjectIndex = -1;
    std::string m_Subject;
    int m_nGrade = 0;
    std::string m_GradeName;
    int m_nClassCount = 0;
    int m_nGeneralCount = 0;
    int m_nLiberalCount = 0;

    // The teacher chosen for the lesson in hand; Place sets both fields and Commit and
    // SecondPeriodFits rely on them.
    std::string m_TeacherId;
    std::string m_TeacherName;

    // The fixed lessons by class and subject, and the double lessons they
    // hold of those asked for.
    std::map<std::tuple<int, int, std::string>, int> m_FixedCount;
    std::map<std::tuple<int, int, std::string>, int> m_FixedDoubles;
};

SRunResult CGenerator::Run()
{
    if (m_viewer) {
        m_viewer->SetMode(100);
        m_viewer->ShowProgress(0);
    }
    std::unique_ptr<CDataSet> read;
    if (!m_given)
        read = std::make_unique<CDataSet>(m_dialog, m_clock);
    CDataSet& data = m_given ? *m_given : *read;
    // Nothing is generated from data read only in part: what was lost (a
    // teacher's record, a rule) would be missing from the timetable.
    const std::vector<std::string> unread = data.ReadProblems();
    // Nor is a timetable made that could not be saved: it would be lost.
    const std::string blocker = CCourse::SaveBlocker(CDataFolder::PathOf(CCourse::kFileName));
    if (!unread.empty() || !blocker.empty()) {
        for (const std::string& problem : unread)
            Log("数据文件未能完整读入: " + problem);
        if (!unread.empty())
            Log("数据文件有缺失或损坏, 未排课; 请先改正这些文件");
        else
            Log(blocker + ", 排出的课程表无处存放, 未排课");
        m_result.refused = true;
        m_result.refusal = unread.empty() ? ERunRefusal::NowhereToSave : ERunRefusal::UnreadData;
        if (m_viewer) {
            m_viewer->RunEnded();
            m_viewer->ShowProgress(2);
            m_viewer->SetMode(1);
        }
        return m_result;
    }
    CCourse course(data.Tables(), m_dialog, m_clock, CCourse::EStart::Empty);
    CState_Stack stack(m_dialog);
    m_data = &data;
    m_course = &course;
    m_assignments = &data.assignments;
    m_stack = &stack;
    course.DeleteAll();

    if (Refuse()) {
        m_result.refused = true;
    } else if (!PlaceFixedLessons()) {
        m_result.refused = true;
    } else {
        std::optional<SPosition> from;
        for (;;) {
            EFlow flow = Walk(from);
            if (flow == EFlow::Rollback) {
                from = m_resumeAt;
                continue;
            }
            if (flow == EFlow::Stalled && Complete())
                flow = EFlow::Optimise;
            if (flow == EFlow::Optimise) {
                m_result.complete = true;
                Log("正在进行优化......", wug::colour::kOptimise);
                m_result.exchanges = course.Optimise(m_viewer, m_options.pauseMs, m_context.running);
                Log("优化结束", wug::colour::kOptimise);
                Log("排课结束", wug::colour::kRunEnd);
            }
            break;
        }
    }
    EndOfRun();
    m_data = nullptr;
    m_course = nullptr;
    m_assignments = nullptr;
    m_stack = nullptr;
    return m_result;
}

// Data that check calls a problem to fix is refused at once, with the
// reasons, instead of backtracking for ever or ending without a sound
// timetable.
bool CGenerator::Refuse()
{
    const CRunStart start(*m_data, m_clock.CurrentYear());
    if (start.MayStart())
        return false;
    for (const std::string& line : start.RefusalLines(",系统终止"))
        Log(line);
    m_result.refusal = ERunRefusal::Blocking;
    return true;
}

// The fixed lessons go in before the walk, each counted against its
// assignment; the walk never takes them back. Without any nothing is said.
bool CGenerator::PlaceFixedLessons()
{
    const std::vector<SFixedLesson>& fixed = m_course->FixedLessons().Lessons();
    if (const SFixedLesson* refused = ::PlaceFixedLessons(*m_course, *m_assignments)) {
        Log(CFixedLessonRule::RefusedWords(refused->line));
        return false;
    }
    for (const SFixedLesson& lesson : fixed)
        ++m_FixedCount[{lesson.grade, lesson.classNo, lesson.subject}];
    if (fixed.empty())
        return true;
    const CDoubleRule doubles(m_course->Rules());
    for (const auto& [key, count] : m_FixedCount) {
        const auto& [grade, classNo, subject] = key;
        int held = 0;
        if (!doubles.Exact()) {
            held = subject == wug::kDoubleLessonSubject && m_course->HasDoubleLesson(grade, classNo, subject) ? 1 : 0;
        } else if (const CCourse_Element* element = nullptr; m_course->FindTimetable(grade, classNo, element)) {
            held = std::min(doubles.CountIn(*element, subject), m_course->DoublesWanted(grade, classNo, subject));
        }
        if (held > 0)
            m_FixedDoubles[{grade, classNo, subject}] = held;
    }
    Log(wug::Format("已放入固定课程%zu节", fixed.size()), wug::colour::kPlaced);
    return true;
}

// How far the walk counts the lessons of the subject in a class with
// `count` lessons a week: the fixed ones are taken off, and the lesson
// numbers the double lessons skip are given back where fixed double
// lessons stand in for them.
int CGenerator::WalkLessons(int grade, int classNo, int count) const
{
    if (m_FixedCount.empty())
        return count;
    const auto found = m_FixedCount.find({grade, classNo, m_Subject});
    if (found == m_FixedCount.end())
        return count;
    const auto held = m_FixedDoubles.find({grade, classNo, m_Subject});
    return count - found->second + (held == m_FixedDoubles.end() ? 0 : held->second);
}

// The walk has stalled: the deepest state it reached goes to the
// completion stage. True when that completed the timetable; otherwise the
// fullest state found stays in the course for the save question.
bool CGenerator::Complete()
{
    const std::string why = wug::Format(
        "连续回滚%lld次未能排得更深, 排课在深度%d停滞(最深%d)",
        static_cast<long long>(m_options.stallRollbacks), m_nDepth,
        std::max(m_nDepth, m_course->GetBestDepth()));
    if (!m_course->RestoreBest(m_nDepth)) {
        Log("恢复课程表失败");
        return false;
    }
    m_nDepth = std::max(m_nDepth, m_course->GetBestDepth());
    const SCompletionResult completion = CompleteTimetable(*m_course, *m_assignments, m_options, m_context, why);
    m_result.completionRan = true;
    m_result.completionCells = completion.cells - completion.cellsBefore;
    m_result.completionSeconds = completion.seconds;
    if (completion.totalCells > 0) // the stage ran and left its fullest state in the course
        m_nDepth = completion.cells;
    if (completion.stopped)
        m_result.stopped = true;
    m_result.timedOut = completion.timedOut;
    m_result.proven = completion.proven;
    m_result.proof = completion.proof;
    return completion.complete;
}

bool CGenerator::TakeSubject(int subjectIndex)
{
    m_nSubjectIndex = subjectIndex;
    // Grades start at 1, so 0 matches none and makes Walk call TakeGrade again. The lesson counts
    // depend on the subject and would otherwise be left over from the previous one.
    m_nGrade = 0;
    if (!m_course->LessonCounts().GetSubjectName(subjectIndex, m_Subject)) {
        Log(wug::Format("找不到课程(%d)的名称", subjectIndex));
        return false;
    }
    return true;
}

// Reads the grade's name, class count and lesson counts; false when the
// class count is missing (the rest of the subject is skipped).
bool CGenerator::TakeGrade(int grade)
{
    m_nGrade = grade;
    const CClass_Num& classes = m_course->ClassCounts();
    if (!classes.GetGradeName(grade, m_GradeName))
        m_GradeName = std::to_string(grade);
    if (!classes.GetClassCount(grade, m_nClassCount)) {
        Log(wug::Format("找不到年级(%s)的班数", m_GradeName.c_str()));
        Pause();
        return false;
    }
    const CCourse_Num& lessons = m_course->LessonCounts();
    // A missing count is treated as 0, so that stream gets no lessons in this subject while the
    // other stream is still walked.
    for (const bool liberal : {false, true}) {
        int& count = liberal ? m_nLiberalCount : m_nGeneralCount;
        if (!lessons.GetLessonCount(m_Subject, grade, liberal, count)) {
            if (!m_Subject.empty())
                Log(wug::Format("找不到年级(%s)的科目(%s)的课数", m_GradeName.c_str(),
                                m_Subject.c_str()));
            count = 0;
        }
    }
    return true;
}

// Walks from the start, or from a position a rollback resumes at, until
// a rollback, the end of the subjects or the end of the run.
EFlow CGenerator::Walk(const std::optional<SPosition>& from)
{
    const CClass_Num& classes = m_course->ClassCounts();
    const int subjectCount = m_course->LessonCounts().GetSubjectCount();
    for (int s = from ? from->subjectIndex : 0; s < subjectCount; ++s) {
        const bool resumeS = from && s == from->subjectIndex;
        if (!resumeS && Stopped())
            return EFlow::End;
        if ((!resumeS || s != m_nSubjectIndex) && !TakeSubject(s))
            return EFlow::Optimise;
        for (int g = resumeS ? from->grade : 1; g <= classes.GetGradeCount(); ++g) {
            const bool resumeG = resumeS && g == from->grade;
            if (!resumeG && Stopped())
                return EFlow::End;
            if ((!resumeG || g != m_nGrade) && !TakeGrade(g))
                break;
            for (const EPass pass : {EPass::General, EPass::LiberalArts}) {
                if (resumeG && pass == EPass::General && from->pass == EPass::LiberalArts)
                    continue;
                const bool resumeP = resumeG && pass == from->pass;
                const bool liberal = pass == EPass::LiberalArts;
                const int count = liberal ? m_nLiberalCount : m_nGeneralCount;
                for (int l = resumeP ? from->lesson : 1; l <= count; ++l) {
                    const bool resumeL = resumeP && l == from->lesson;
                    if (!resumeL) {
                        if (Stopped())
                            return EFlow::End;
                        if (l % 2 == 0 && l <= 2 * DoublesOfPass(g, liberal, count))
                            continue; // a double lesson covers lessons l - 1 and l
                    }
                    for (int c = resumeL ? from->classNo : 1; c <= m_nClassCount; ++c) {
                        const bool resumeC = resumeL && c == from->classNo;
                        if (!resumeC) {
                            if (Stopped())
                                return EFlow::End;
                            if (classes.IsLiberalArtsClass(g, c) != liberal)
                                continue;
                            if (l > WalkLessons(g, c, count))
                                continue; // a fixed lesson stands in for it
                        }
                        const EFlow flow = Place({s, g, pass, l, c});
                        if (flow != EFlow::Next)
                            return flow;
                    }
                    if (!liberal)
                        Pause();
                }
            }
            Pause();
        }
        Pause();
    }
    return EFlow::Optimise;
}

std::string CGenerator::TeacherName(const std::string& id)
{
    std::string name;
    if (!m_course->Teachers().GetName(id, name)) {
        Log(wug::Format("找不到教师(编号:%s)的名字", id.c_str()));
        // The id stands in for a missing name, since the name is used for log messages and need
        // not stop the run.
        name = id;
    }
    return name;
}

// The rules hold for the second period of a double lesson too, judged
// with the first period in place.
bool CGenerator::SecondPeriodFits(const SPosition& at, int day, int period)
{
    // The first period is put in on trial and blanked afterwards, not restored, so the cell must
    // be empty on entry. The teacher's load is left alone, as nothing is placed yet.
    m_course->SetLesson(at.grade, at.classNo, day, period, m_TeacherId, m_Subject);
    const bool fits = m_course->CheckDoubleSecond(at.grade, at.classNo, day, period + 1,
                                                  m_TeacherId, m_Subject, wug::kBindingLevel);
    m_course->SetLesson(at.grade, at.classNo, day, period, "", "");
    return fits;
}

// Has to follow each ClearRejectedSlots made while a lesson is retried, because clearing also
// forgets the slot just rolled back and the retry could choose it again.
void CGenerator::RejectRolledBackSlot()
{
    if (m_bAfterRollback)
        m_course->RejectSlot(m_nRolledDay, m_nRolledPeriod);
}

// Places the lesson at `at`: a random teacher, random slots tested by the
// rules, other teachers when no slot is found, a rollback when none is left.
EFlow CGenerator::Place(const SPosition& at)
{
    m_assignments->ClearBlacklist();
    // A double lesson needs a teacher who still has two lessons to give.
    const int lessonsLeft = m_course->NeedsDouble(at.grade, at.classNo, m_Subject) ? 2 : 1;
    if (!m_assignments->PickRandomTeacher(at.grade, at.classNo, m_Subject, m_TeacherId,
                                          lessonsLeft)) {
        Log(wug::Format("找不到足够的教%s年级(%d)班(%s)的教师,系统终止", m_GradeName.c_str(),
                        at.classNo, m_Subject.c_str()));
        return EFlow::End;
    }
    m_TeacherName = TeacherName(m_TeacherId);
    m_course->ClearRejectedSlots();
    RejectRolledBackSlot();
    for (;;) {
        if (Stopped())
            return EFlow::End;
        const bool doubleLesson = m_course->NeedsDouble(at.grade, at.classNo, m_Subject);
        int day = 0;
        int period = 0;
        if (m_course->ChooseSlot(m_TeacherId, at.grade, at.classNo, day, period, doubleLesson,
                                 m_context.running)) {
            if (m_course->CheckPlacement(at.grade, at.classNo, day, period, m_TeacherId, m_Subject,
                                         wug::kBindingLevel)
                && (!doubleLesson || SecondPeriodFits(at, day, period)))
                return Commit(at, day, period, doubleLesson);
            m_course->RejectSlot(day, period);
            Pause();
            continue;
        }
        if (Stopped()) // the choice gave up because of the stop, not for want of a slot
            return EFlow::End;
        m_assignments->Blacklist(m_TeacherId);
        if (m_assignments->PickRandomTeacher(at.grade, at.classNo, m_Subject, m_TeacherId,
                                             lessonsLeft)) {
            m_TeacherName = TeacherName(m_TeacherId);
            m_course->ClearRejectedSlots();
            RejectRolledBackSlot();
            continue;
        }
        return Rollback();
    }
}

EFlow CGenerator::Commit(const SPosition& at, int day, int period, bool doubleLesson)
{
    const int cells = doubleLesson ? 2 : 1;
    // Both cells of a double lesson are pushed with the same lesson number and consecutive
    // periods, which is how Rollback later recognises them as a pair.
    for (int i = 0; i < cells; ++i)
        if (!m_stack->Push(at.grade, at.classNo, day, period + i, at.subjectIndex, at.lesson)) {
            Log("压栈出错,系统终止");
            return EFlow::End;
        }
    m_bAfterRollback = false;
    m_nDepth += cells;
    // Only a new greatest depth counts as progress. Climbing back to a depth reached before leaves
    // the stall count running.
    if (m_nDepth > m_nMaxDepth) {
        m_nMaxDepth = m_nDepth;
        m_nStall = 0;
    }
    for (int i = 0; i < cells; ++i)
        if (!m_assignments->AddLesson(m_TeacherId, at.grade, at.classNo, m_Subject)) {
            Log(wug::Format("教师(编号%s)教课数加一时失败,系统终止", m_TeacherId.c_str()));
            return EFlow::End;
        }
    for (int i = 0; i < cells; ++i)
        if (!m_course->SetLesson(at.grade, at.classNo, day, period + i, m_TeacherId, m_Subject)) {
            Log(wug::Format("设置课程表时失败(年级:%d,班级:%d星期:%d节数:%d教师:%s科目名称:%s),系统终止",
                            at.grade, at.classNo, day, period, m_TeacherName.c_str(),
                            m_Subject.c_str()));
            return EFlow::End;
        }
    m_assignments->ClearBlacklist();
    m_course->ClearRejectedSlots();
    // Counts placements, not cells: a double lesson adds 1 here but 2 to the depth.
    ++m_result.placed;
    Log(wug::Format("成功 —— 年级：%d，班级：%d，星期：%d，节数：%d，教师：%s，科目：%s", at.grade,
                    at.classNo, day, period, m_TeacherName.c_str(), m_Subject.c_str()),
        wug::colour::kPlaced);
    Pause();
    return EFlow::Next;
}

// Takes the top entry off the stack and frees its cell; false after a
// failure that ends the run (logged).
bool CGenerator::PopCell(int& grade, int& classNo, int& day, int& period, int& subjectIndex,
                         int& lesson, std::string& teacherId, std::string& subject)
{
    if (!m_stack->Pop(grade, classNo, day, period, subjectIndex, lesson)) {
        Log("系统异常终止");
        return false;
    }
    CCourse_Element* element = nullptr;
    if (!m_course->FindTimetable(grade, classNo, element)) {
        Log("退栈时获取节点信息时失败");
        return false;
    }
    // The stack entry holds no teacher or subject name, so both must be read from the cell before
    // it is blanked; the teacher's load is then reduced with them.
    teacherId = element->Cell(day, period).TeacherId;
    subject = element->Cell(day, period).Subject;
    m_course->SetLesson(grade, classNo, day, period, "", "");
    if (!m_assignments->RemoveLesson(teacherId, grade, classNo, subject)) {
        Log(wug::Format("教师(编号%s)教课数减一时失败,系统终止", teacherId.c_str()));
        return false;
    }
    return true;
}

EFlow CGenerator::Rollback()
{
    m_assignments->ClearBlacklist();
    m_course->ClearRejectedSlots();
    RejectRolledBackSlot();
    if (!m_course->BackupBest(m_nDepth)) {
        Log("备份最优课程表失败");
        return EFlow::End;
    }
    if (m_options.stallRollbacks > 0 && ++m_nStall > m_options.stallRollbacks)
        return EFlow::Stalled;
    int grade = 0, classNo = 0, day = 0, period = 0, subjectIndex = 0, lesson = 0;
    std::string teacherId, subject;
    // The depth follows the stack: a pop that fails leaves both as they are.
    if (!PopCell(grade, classNo, day, period, subjectIndex, lesson, teacherId, subject))
        return EFlow::End;
    --m_nDepth;
    // The second cell of a double lesson takes the first cell with it, so
    // that the retry places the whole double lesson afresh.
    if ((subject == wug::kDoubleLessonSubject || m_course->Rules().DoublesFromTable()) && m_stack->GetCount() > 0) {
        int g2 = 0, c2 = 0, d2 = 0, p2 = 0, s2 = 0, l2 = 0;
        std::string t2, subject2;
        if (m_stack->Pop(g2, c2, d2, p2, s2, l2)) {
            if (g2 == grade && c2 == classNo && d2 == day && p2 == period - 1
                && s2 == subjectIndex && l2 == lesson) {
                m_stack->Push(g2, c2, d2, p2, s2, l2);
                if (!PopCell(g2, c2, d2, p2, s2, l2, t2, subject2))
                    return EFlow::End;
                --m_nDepth;
                period = p2;
            } else {
                m_stack->Push(g2, c2, d2, p2, s2, l2);
            }
        }
    }
    m_bAfterRollback = true;
    m_nRolledDay = day;
    m_nRolledPeriod = period;
    m_assignments->ClearBlacklist();
    m_course->ClearRejectedSlots();
    m_course->RejectSlot(day, period);
    ++m_result.rollbacks;
    Log(wug::Format("回滚 —— 年级：%d，班级：%d，星期：%d，节数：%d，教师：%s，科目：%s", grade,
                    classNo, day, period, TeacherName(teacherId).c_str(), subject.c_str()),
        wug::colour::kRollback);

    m_resumeAt.subjectIndex = subjectIndex;
    m_resumeAt.grade = grade;
    m_resumeAt.pass = m_course->ClassCounts().IsLiberalArtsClass(grade, classNo)
        ? EPass::LiberalArts
        : EPass::General;
    m_resumeAt.lesson = lesson;
    m_resumeAt.classNo = classNo;
    return EFlow::Rollback;
}

// The deepest timetable reached put back, then "是否存盘" (CSaveQuestion):
// a run that did not finish says how far it got, a timetable with fewer
// lessons than the file says so, and both offer No first. A timetable
// without a single lesson is not offered at all.
bool CGenerator::AskSave()
{
    if (!m_course->RestoreBest(m_nDepth))
        Log("恢复课程表失败");
    const int lessons = m_course->CountLessons();
    if (lessons == 0) {
        Log(CSaveQuestion::NothingToSave());
        m_result.nothingToSave = true;
        return false;
    }
    const SLessonTally tally = SLessonTally::Of(*m_course, *m_assignments);
    return CSaveQuestion(m_result.complete, &tally, lessons, CSaveQuestion::LessonsOnDisk(m_data->Tables(), m_clock))
        .Ask(m_dialog);
}

// The one place the run writes COURSE.txt, with a numbered copy of the old
// file: never a timetable that breaks a rule.
void CGenerator::SaveTimetable()
{
    CTimetableSave::SaveAfterRun(m_context, m_data->Fingerprint(), *m_course, *m_assignments,
                                 CTimetableSave::EFailure::Logged, m_result);
}

void CGenerator::EndOfRun()
{
    m_result.depth = m_nDepth;
    m_result.bestDepth = std::max(m_nDepth, m_course->GetBestDepth());
    if (m_viewer)
        m_viewer->RunEnded();
    if (!m_result.refused && AskSave())
        SaveTimetable();
    if (m_viewer) {
        m_viewer->ShowProgress(2);
        m_viewer->SetMode(1);
    }
}

} // namespace

SRunResult GenerateRun(const SRunOptions& options, const SRunContext& context)
{
    CGenerator generator(nullptr, options, context);
    return generator.Run();
}

SRunResult GenerateRun(CDataSet& data, const SRunOptions& options, const SRunContext& context)
{
    CGenerator generator(&data, options, context);
    return generator.Run();
}
