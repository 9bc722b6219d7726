#include "timetable/Course.h"

#include "constraints/ExclusiveTeachers.h"

#include "foundation/Clock.h"
#include "foundation/DataFolder.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "timetable/Course_Element.h"

#include <new>

namespace {

// A fresh element with the class, grade, teachers and subjects of `from`
// (marks stay 0); null when memory runs out.
std::unique_ptr<CCourse_Element> CopyOf(const CCourse_Element& from)
{
    std::unique_ptr<CCourse_Element> copy(new (std::nothrow) CCourse_Element);
    if (!copy)
        return nullptr;
    copy->m_nClassNo = from.m_nClassNo;
    copy->m_nGradeNo = from.m_nGradeNo;
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            copy->Cell(day, period).TeacherId = from.Cell(day, period).TeacherId;
            copy->Cell(day, period).Subject = from.Cell(day, period).Subject;
        }
    return copy;
}

} // namespace

// In the order the model has always read them.
struct CCourse::SOwnTables {
    explicit SOwnTables(IUserDialog& dialog)
        : teachers(dialog)
        , classes(dialog)
        , lessons(dialog)
        , subjectLimits(dialog)
        , otherLimits(dialog)
        , sexLimits(dialog)
        , selfStudy(dialog)
        , teacherTimes(dialog)
        , fixedLessons(dialog)
        , doubleLessons(dialog)
        , teacherDayCaps(dialog)
        , exclusiveTeachers(dialog, teachers)
    {
        fixedLessons.ResolveGrades(classes);
        teacherDayCaps.RefuseUnknownTeachers(teachers);
    }
    SSchoolTables Tables() const
    {
        return {classes,   lessons,     teachers,     subjectLimits, sexLimits,
                selfStudy, otherLimits, teacherTimes, fixedLessons,  doubleLessons, teacherDayCaps,
                exclusiveTeachers};
    }

    CTecher teachers;
    CClass_Num classes;
    CCourse_Num lessons;
    CCourse_Limit subjectLimits;
    COther_Limit otherLimits;
    CSex_Limit sexLimits;
    CStudyOneself selfStudy;
    CTeacher_Time_Limit teacherTimes;
    CFixedLessons fixedLessons;
    CDoubleLessons doubleLessons;
    CTeacherDayCaps teacherDayCaps;
    CExclusiveTeachers exclusiveTeachers;
};

CCourse::CCourse(IUserDialog& dialog, IClock& clock, EStart start)
    : CCourse(std::make_unique<SOwnTables>(dialog), dialog, clock, start)
{
}

CCourse::CCourse(const SSchoolTables& tables, IUserDialog& dialog, IClock& clock, EStart start)
    : CCourse(tables, std::unique_ptr<SOwnTables>(), dialog, clock, start)
{
}

CCourse::CCourse(std::unique_ptr<SOwnTables>&& own, IUserDialog& dialog, IClock& clock, EStart start)
    : CCourse(own->Tables(), std::move(own), dialog, clock, start)
{
}

CCourse::CCourse(const SSchoolTables& tables, std::unique_ptr<SOwnTables>&& own, IUserDialog& dialog,
                 IClock& clock, EStart start)
    : m_dialog(dialog)
    , m_clock(clock)
    , m_pOwnTables(std::move(own))
    , m_Teachers(tables.teachers)
    , m_ClassNum(tables.classes)
    , m_CourseNum(tables.lessons)
    , m_CourseLimit(tables.subjectLimits)
    , m_OtherLimit(tables.otherLimits)
    , m_SexLimit(tables.sexLimits)
    , m_StudyOneself(tables.selfStudy)
    , m_TeacherTimeLimit(tables.teacherTimes)
    , m_FixedLessons(tables.fixedLessons)
    , m_DoubleLessons(tables.doubleLessons)
    , m_TeacherDayCaps(tables.teacherDayCaps)
    , m_ExclusiveTeachers(tables.exclusiveTeachers)
    , m_Rules(tables, clock.CurrentYear())
    , m_Path(CDataFolder::PathOf(kFileName))
{
    if (start == EStart::ReadFile)
        Load();
    m_nRandomCounter = 0;
    m_nBestDepth = 0;
}

CCourse::~CCourse()
{
    ClearBest();
}

SSchoolTables CCourse::Tables() const
{
    return {m_ClassNum,     m_CourseNum,        m_Teachers,      m_CourseLimit,  m_SexLimit,
            m_StudyOneself, m_OtherLimit,       m_TeacherTimeLimit, m_FixedLessons, m_DoubleLessons, m_TeacherDayCaps,
            m_ExclusiveTeachers};
}

void CCourse::CompileRules()
{
    if (m_pOwnTables)
        m_pOwnTables->fixedLessons.ResolveGrades(m_ClassNum);
    m_Rules = CPlacementRules(Tables(), m_clock.CurrentYear());
}

template <class Change>
bool CCourse::ChangeFixedLessons(const Change& change)
{
    if (!m_pOwnTables)
        return false; // the tables are the run's
    CFixedLessons& fixedLessons = m_pOwnTables->fixedLessons;
    // What another window stored meanwhile is kept; a file read only in
    // part is never written over.
    fixedLessons.Load();
    bool done = fixedLessons.IsValid() && change(fixedLessons);
    if (done && !fixedLessons.Store()) {
        fixedLessons.Load(); // the file is as it was
        done = false;
    }
    CompileRules();
    return done;
}

bool CCourse::FixLesson(int grade, int classNo, int day, int period)
{
    SFixedLesson lesson;
    if (!m_ClassNum.GetGradeName(grade, lesson.gradeName)
        || !GetLesson(grade, classNo, day, period, lesson.teacherId, lesson.subject)
        || lesson.subject.empty() || lesson.teacherId.empty())
        return false;
    lesson.classNo = classNo;
    lesson.day = day;
    lesson.period = period;
    return ChangeFixedLessons([&](CFixedLessons& fixed) {
        fixed.Add(lesson);
        return true;
    });
}

bool CCourse::FreeLesson(int grade, int classNo, int day, int period)
{
    std::string gradeName;
    if (!m_ClassNum.GetGradeName(grade, gradeName))
        return false;
    return ChangeFixedLessons([&](CFixedLessons& fixed) {
        return fixed.Remove(gradeName, classNo, day, period);
    });
}

int CCourse::TimetableIndex(int grade, int classNo) const
{
    int classCount = 0;
    if (grade < 1 || grade > m_ClassNum.GetGradeCount()
        || !m_ClassNum.GetClassCount(grade, classCount) || classNo < 1 || classNo > classCount)
        return -1;
    for (int i = 0; i < GetCount(); ++i) {
        const auto* candidate = At<CCourse_Element>(i);
        if (candidate->m_nGradeNo == grade && candidate->m_nClassNo == classNo)
            return i;
    }
    return -1;
}

bool CCourse::FindTimetable(int grade, int classNo, const CCourse_Element*& element) const
{
    const int index = TimetableIndex(grade, classNo);
    if (index < 0)
        return false;
    element = At<CCourse_Element>(index);
    return true;
}

bool CCourse::FindTimetable(int grade, int classNo, CCourse_Element*& element)
{
    const int index = TimetableIndex(grade, classNo);
    if (index < 0)
        return false;
    element = At<CCourse_Element>(index);
    return true;
}

int CCourse::CountLessons() const
{
    int lessons = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const CCourse_Element& grid = *GetTimetableAt(i);
        for (int day = 1; day <= wug::kDayCount; ++day)
            for (int period = 1; period <= wug::kPeriodCount; ++period) {
                const SCourseCell& cell = grid.Cell(day, period);
                lessons += cell.TeacherId.empty() && cell.Subject.empty() ? 0 : 1;
            }
    }
    return lessons;
}

const CCourse_Element* CCourse::GetTimetableAt(int index) const
{
    return At<CCourse_Element>(index);
}

CCourse_Element* CCourse::GetTimetableAt(int index)
{
    return At<CCourse_Element>(index);
}

CCourse_Element& CCourse::TimetableFor(int grade, int classNo)
{
    // A class outside the class counts (say, from a COURSE.txt written
    // before the counts were reduced) keeps all its cells in one timetable
    // rather than one new timetable per cell.
    for (int i = 0; i < GetCount(); ++i) {
        auto* candidate = At<CCourse_Element>(i);
        if (candidate->m_nGradeNo == grade && candidate->m_nClassNo == classNo)
            return *candidate;
    }
    auto& element = AppendNew<CCourse_Element>();
    element.m_nGradeNo = grade;
    element.m_nClassNo = classNo;
    return element;
}

bool CCourse::SetLesson(int grade, int classNo, int day, int period, const std::string& teacherId,
                        const std::string& subject)
{
    if (!wug::IsSlot(day, period))
        return false;
    CCourse_Element* element = nullptr;
    if (!FindTimetable(grade, classNo, element))
        element = &TimetableFor(grade, classNo);
    element->Cell(day, period).TeacherId = teacherId;
    element->Cell(day, period).Subject = subject;
    return true;
}

bool CCourse::GetLesson(int grade, int classNo, int day, int period, std::string& teacherId,
                        std::string& subject) const
{
    const CCourse_Element* element = nullptr;
    if (!wug::IsSlot(day, period) || !FindTimetable(grade, classNo, element))
        return false;
    teacherId = element->Cell(day, period).TeacherId;
    subject = element->Cell(day, period).Subject;
    return !teacherId.empty() && !subject.empty();
}

bool CCourse::CountTeacherDay(const std::string& teacherId, int day, int& count) const
{
    count = 99;
    if (day < 1 || day > wug::kDayCount)
        return false;
    count = 0;
    const wug::CTextKey teacher(teacherId);
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CCourse_Element>(i);
        for (int period = 1; period <= wug::kPeriodCount; ++period)
            if (teacher.Matches(element->Cell(day, period).TeacherId))
                ++count;
    }
    return true;
}

bool CCourse::CountSubjectAt(const char* subject, const int* grade, int day, int period,
                             int& count) const
{
    if (!wug::IsSlot(day, period))
        return false;
    count = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CCourse_Element>(i);
        if ((!grade || element->m_nGradeNo == *grade) && element->Cell(day, period).Subject == subject)
            ++count;
    }
    return true;
}

bool CCourse::CountPEAt(int day, int period, int& count) const
{
    return CountSubjectAt(CPlacementRules::kPESubject, nullptr, day, period, count);
}

bool CCourse::CountGradePEAt(int grade, int day, int period, int& count) const
{
    return CountSubjectAt(CPlacementRules::kPESubject, &grade, day, period, count);
}

bool CCourse::CountMusicAt(int day, int period, int& count) const
{
    return CountSubjectAt(CPlacementRules::kMusicSubject, nullptr, day, period, count);
}

bool CCourse::BackupBest(int depth)
{
    if (m_nBestDepth >= depth)
        return true;
    ClearBest();
    for (int i = 0; i < GetCount(); ++i) {
        auto copy = CopyOf(*At<CCourse_Element>(i));
        if (!copy) {
            m_dialog.Report("内存溢出,分配内存失败");
            return false;
        }
        m_BestTimetable.push_back(std::move(copy));
    }
    m_nBestDepth = depth;
    return true;
}

bool CCourse::RestoreBest(int depth)
{
    if (m_nBestDepth <= depth)
        return true;
    DeleteAll();
    for (const auto& best : m_BestTimetable) {
        auto copy = CopyOf(*best);
        if (!copy) {
            m_dialog.Report("内存溢出,分配内存失败");
            return false;
        }
        Append(std::move(copy));
    }
    return true;
}

void CCourse::ClearBest()
{
    m_BestTimetable.clear();
}

bool CCourse::ClearMarks(int grade, int classNo)
{
    CCourse_Element* element = nullptr;
    if (!FindTimetable(grade, classNo, element))
        return false;
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period)
            element->Cell(day, period).Mark = 0;
    return true;
}
