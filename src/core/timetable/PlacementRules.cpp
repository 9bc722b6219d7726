/*
 * Turns the school's tables into week masks and plain numbers once, in the constructor, so that a
 * placement query costs little more than a hash lookup and a bit test. Grids are compiled whatever
 * the level of their table. The levels are kept beside them, and a query compares its threshold
 * with the level before it lets a grid or a cap speak, so one object serves callers with different
 * thresholds. The queries change nothing, and later edits of the tables do not reach the compiled
 * masks. The double lesson table is the exception: it is kept by pointer and must outlive this
 * object.
 */
#include "timetable/PlacementRules.h"

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/TeacherDayCaps.h"
#include "constraints/ExclusiveTeachers.h"
#include "constraints/FixedLessons.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/Sex_Limit_Element.h"
#include "constraints/Teacher_Time_Limit.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"

#include <algorithm>
#include <climits>

namespace {

// The threshold every level meets: the tables' grids as they are.
constexpr int kEveryLevel = INT_MIN;

// Grade 3, class 12 gives 3012. Keys stay distinct only while class numbers lie between 0 and 999:
// class 1000 of grade 3 would share the key of class 0 of grade 4.
long long ClassKey(int grade, int classNo)
{
    return static_cast<long long>(grade) * 1000 + classNo;
}

} // namespace

CPlacementRules::CPlacementRules(const SSchoolTables& tables, int currentYear)
    : m_subjectLevel(tables.subjectLimits.GetLevel())
    , m_sexLevel(tables.sexLimits.GetLevel())
    , m_blockedLevel(tables.teacherTimes.GetLevel())
    , m_peLevel(tables.otherLimits.GetPELevel())
    , m_peSchoolMax(tables.otherLimits.GetPESchoolMax())
    , m_peGradeMax(tables.otherLimits.GetPEGradeMax())
    , m_musicLevel(tables.otherLimits.GetMusicLevel())
    , m_musicSchoolMax(tables.otherLimits.GetMusicSchoolMax())
{
    const CCourse_Num& lessons = tables.lessons;
    const CTecher& teachers = tables.teachers;
    const CCourse_Limit& subjectLimits = tables.subjectLimits;
    const CSex_Limit& sexLimits = tables.sexLimits;
    const COther_Limit& otherLimits = tables.otherLimits;
    const CTeacher_Time_Limit& teacherTimes = tables.teacherTimes;
    const CDoubleLessons& doubleLessons = tables.doubleLessons;
    // Compiles the grid only when the name is new, so a subject named by both sources below keeps
    // one entry. The returned reference stays good while the map grows, since unordered_map does
    // not move its elements.
    auto addSubject = [&](const std::string& name) -> SSubject& {
        auto [at, fresh] = m_subjects.try_emplace(name);
        if (fresh) {
            const CCourse_Limit_Element* element = nullptr;
            at->second.hasGrid = subjectLimits.Find(name, element);
            at->second.allowed = subjectLimits.AllowedWeek(name, kEveryLevel);
        }
        return at->second;
    };
    // The subjects of the subject-period table, and those of the lesson counts.
    for (const std::string& name : wug::SplitList(wug::SubjectList))
        addSubject(name);
    for (int k = 0; k < lessons.GetSubjectCount(); ++k) {
        std::string name;
        if (!lessons.GetSubjectName(k, name))
            break;
        // A subject found only in the lesson counts is added here too. When a name comes twice,
        // the first index stays its number.
        SSubject& subject = addSubject(name);
        if (subject.id < 0)
            subject.id = k;
    }
    // These need the ids given in the loop above; asked earlier, each would be -1.
    m_peId = SubjectId(kPESubject);
    m_musicId = SubjectId(kMusicSubject);
    m_doubleId = SubjectId(kDoubleLessonSubject);
    if (doubleLessons.Binds()) {
        m_doubles = &doubleLessons;
        m_doublesFromTable = true;
        // Bit p set means no double starts in p, which is what CanStartDoubleAt tests: a break of
        // 2 sets bit 2 and forbids periods 2 and 3 as a double. The range check also keeps the
        // shift within the mask.
        for (int period : doubleLessons.Breaks())
            if (period >= 1 && period < kPeriods)
                m_breaks |= 1u << period;
    }

    // The teacher day caps, as numbers a run compares with.
    const CTeacherDayCaps& dayCaps = tables.teacherDayCaps;
    // When the table does not bind, the level stays -1 and the caps stay kNoCap.
    if (dayCaps.Binds(kEveryLevel)) {
        m_dayCapLevel = dayCaps.Level();
        // A value that is no cap becomes kNoCap, so callers can compare a count with the result
        // without a special case.
        auto toCaps = [](const CTeacherDayCaps::SCaps& caps) {
            return SDayCaps {CTeacherDayCaps::IsCap(caps.day) ? caps.day : kNoCap,
                             CTeacherDayCaps::IsCap(caps.row) ? caps.row : kNoCap};
        };
        m_schoolDayCaps = toCaps(dayCaps.Content().school);
        for (const CTeacherDayCaps::STeacher& t : dayCaps.Content().teachers)
            m_teacherDayCaps[t.id] = toCaps(t.caps);
    }

    // Teachers by number, the first record of a number counting.
    for (int i = 0; i < teachers.GetCount(); ++i) {
        std::string id, name, sex;
        int birthYear = 0;
        if (!teachers.GetTeacherAt(i, id, name, birthYear, sex) || m_teachers.count(id))
            continue;
        // Sex and birth year are asked again by number and overwrite what the record at this index
        // gave, so the compiled rules agree with the lookups by number.
        teachers.GetSex(id, sex);
        teachers.GetBirthYear(id, birthYear);
        STeacher teacher;
        const CSex_Limit_Element* element = nullptr;
        teacher.sexGrid = sexLimits.Find(sex, element);
        teacher.sexAllowed = sexLimits.AllowedWeek(sex, kEveryLevel);
        // A birth year that is not before the current year leaves age 0, level -1 and kNoCap, and
        // both age queries then let the teacher pass.
        const int age = currentYear - birthYear;
        if (age > 0) {
            teacher.age = age;
            // Men and women have separate levels for the age rule, so the level is kept per
            // teacher and not once for the school. Any sex other than kMale takes the women's
            // level.
            teacher.ageLevel = sex == CSex_Limit::kMale ? otherLimits.GetAgeLevel() : otherLimits.GetFemaleAgeLevel();
            teacher.ageCap = otherLimits.MostLessonsADay(sex, age, kEveryLevel, kNoCap);
        }
        m_teachers.emplace(id, teacher);
    }
    // Keyed apart from m_teachers, so blocked periods hold even for a number without a teacher
    // record.
    for (const auto& section : teacherTimes.Sections())
        m_blocked[section.teacherId] = teacherTimes.BlockedWeek(section.teacherId, kEveryLevel);
    // Several fixed lessons of one class gather in one mask. The slot check comes first because
    // the bit is taken from day and period.
    for (const SFixedLesson& lesson : tables.fixedLessons.Lessons())
        if (lesson.grade > 0 && wug::IsSlot(lesson.day, lesson.period))
            m_fixed[ClassKey(lesson.grade, lesson.classNo)] |= wug::SlotBit(lesson.day, lesson.period);
    // An absent or invalid table leaves the level at -1 and both lists empty.
    const CExclusiveTeachers& exclusive = tables.exclusiveTeachers;
    if (exclusive.IsPresent() && exclusive.IsValid()) {
        m_exclusiveLevel = exclusive.Level();
        for (const CExclusiveTeachers::SPair& pair : exclusive.Pairs()) {
            m_exclusivePairs.emplace_back(pair.first, pair.second);
            // Each pair is entered in both directions: for the pair A and B, A lists B and B lists
            // A, so a walk placing either one finds the other.
            m_partners[pair.first].push_back(pair.second);
            m_partners[pair.second].push_back(pair.first);
        }
    }
}

const std::vector<std::string>& CPlacementRules::PartnersOf(const std::string& teacherId, int threshold) const
{
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<std::string> none;
    if (m_partners.empty() || m_exclusiveLevel < threshold)
        return none;
    const auto at = m_partners.find(teacherId);
    return at == m_partners.end() ? none : at->second;
}

const std::vector<std::pair<std::string, std::string>>& CPlacementRules::ExclusivePairs(int threshold) const
{
    static const std::vector<std::pair<std::string, std::string>> none;
    return m_exclusiveLevel >= threshold ? m_exclusivePairs : none;
}

bool CPlacementRules::IsFixed(int grade, int classNo, int day, int period) const
{
    return wug::IsSlot(day, period) && (FixedWeek(grade, classNo) & wug::SlotBit(day, period)) != 0;
}

CPlacementRules::Mask CPlacementRules::FixedWeek(int grade, int classNo) const
{
    const auto found = m_fixed.find(ClassKey(grade, classNo));
    return found == m_fixed.end() ? 0 : found->second;
}

const CPlacementRules::SSubject* CPlacementRules::FindSubject(const std::string& subject) const
{
    const auto found = m_subjects.find(subject);
    return found == m_subjects.end() ? nullptr : &found->second;
}

const CPlacementRules::STeacher* CPlacementRules::FindTeacher(const std::string& teacherId) const
{
    const auto found = m_teachers.find(teacherId);
    return found == m_teachers.end() ? nullptr : &found->second;
}

int CPlacementRules::SubjectId(const std::string& subject) const
{
    const SSubject* found = FindSubject(subject);
    return found ? found->id : -1;
}

// A table of level 3 is silent at threshold 5 and binds at threshold 3. A subject without a grid
// may go anywhere. SubjectWeek gives the same verdict as a mask, so a change to one belongs in the
// other.
bool CPlacementRules::SubjectAllows(const std::string& subject, int day, int period,
                                    int threshold) const
{
    if (m_subjectLevel < threshold)
        return true;
    const SSubject* found = FindSubject(subject);
    if (!found || !found->hasGrid)
        return true;
    return wug::IsSlot(day, period) && (found->allowed & wug::SlotBit(day, period)) != 0;
}

CPlacementRules::Mask CPlacementRules::SubjectWeek(const std::string& subject, int threshold) const
{
    if (m_subjectLevel < threshold)
        return wug::kWholeWeek;
    const SSubject* found = FindSubject(subject);
    return found && found->hasGrid ? found->allowed : wug::kWholeWeek;
}

bool CPlacementRules::IsKnown(const std::string& teacherId) const
{
    return FindTeacher(teacherId) != nullptr;
}

int CPlacementRules::AgeOf(const std::string& teacherId) const
{
    const STeacher* found = FindTeacher(teacherId);
    return found ? found->age : 0;
}

// An unknown teacher, or a sex without a grid, is not restricted. SexWeek must keep the same three
// conditions.
bool CPlacementRules::SexAllows(const std::string& teacherId, int day, int period,
                                int threshold) const
{
    const STeacher* found = FindTeacher(teacherId);
    if (!found || m_sexLevel < threshold || !found->sexGrid)
        return true;
    return wug::IsSlot(day, period) && (found->sexAllowed & wug::SlotBit(day, period)) != 0;
}

bool CPlacementRules::IsBlocked(const std::string& teacherId, int day, int period,
                                int threshold) const
{
    return wug::IsSlot(day, period) && (BlockedWeek(teacherId, threshold) & wug::SlotBit(day, period)) != 0;
}

// The cap itself is still allowed: with a cap of 4, a fourth lesson passes and a fifth does not.
// DayCap hands out the same limit under the same conditions.
bool CPlacementRules::DayLoadViolated(const std::string& teacherId, int lessons, int threshold) const
{
    const STeacher* found = FindTeacher(teacherId);
    return found && found->age > 0 && found->ageLevel >= threshold && lessons > found->ageCap;
}

CPlacementRules::Mask CPlacementRules::SexWeek(const std::string& teacherId, int threshold) const
{
    const STeacher* found = FindTeacher(teacherId);
    if (!found || m_sexLevel < threshold || !found->sexGrid)
        return wug::kWholeWeek;
    return found->sexAllowed;
}

// An empty mask means nothing is blocked, the opposite sense of SubjectWeek and SexWeek, where a
// set bit allows the period. TeacherWeek inverts it before combining the two.
CPlacementRules::Mask CPlacementRules::BlockedWeek(const std::string& teacherId, int threshold) const
{
    if (m_blockedLevel < threshold)
        return 0;
    const auto found = m_blocked.find(teacherId);
    return found == m_blocked.end() ? 0 : found->second;
}

int CPlacementRules::DayCap(const std::string& teacherId, int threshold) const
{
    const STeacher* found = FindTeacher(teacherId);
    if (!found || found->age <= 0 || found->ageLevel < threshold)
        return kNoCap;
    return found->ageCap;
}

// Reaching a maximum is fine, passing it is not; either the school's or the grade's count is
// enough to violate the rule.
bool CPlacementRules::PEViolated(int schoolCount, int gradeCount, int threshold) const
{
    return m_peLevel >= threshold && (schoolCount > m_peSchoolMax || gradeCount > m_peGradeMax);
}

bool CPlacementRules::MusicViolated(int schoolCount, int threshold) const
{
    return m_musicLevel >= threshold && schoolCount > m_musicSchoolMax;
}

// A negative maximum is handed out as 0, so a caller gets a usable bound that allows no class at
// all.
int CPlacementRules::PESchoolCap(int threshold) const
{
    return m_peLevel >= threshold ? std::max(0, m_peSchoolMax) : kNoCap;
}

int CPlacementRules::PEGradeCap(int threshold) const
{
    return m_peLevel >= threshold ? std::max(0, m_peGradeMax) : kNoCap;
}

int CPlacementRules::MusicCap(int threshold) const
{
    return m_musicLevel >= threshold ? std::max(0, m_musicSchoolMax) : kNoCap;
}

// Without the table, grade and stream play no part and the answer is 1 or 0. With it, the count is
// held to the whole pairs the lessons make: 5 weekly lessons make 2, so a table count of 3 gives
// 2, and a single lesson gives 0. No threshold is taken; whether the table binds was settled in
// the constructor.
int CPlacementRules::DoubleLessons(const std::string& subject, int grade, bool liberalArts,
                                   int weekly) const
{
    if (!m_doublesFromTable)
        return HasDoubleLesson(subject, weekly) ? 1 : 0;
    return std::max(0, std::min(m_doubles->CountOf(subject, grade, liberalArts), weekly / 2));
}

// A teacher's own entry replaces the school's as a whole: if it caps only the day, his row cap is
// kNoCap and not the school's.
const CPlacementRules::SDayCaps& CPlacementRules::DayCapsOf(const std::string& teacherId) const
{
    const auto own = m_teacherDayCaps.find(teacherId);
    return own == m_teacherDayCaps.end() ? m_schoolDayCaps : own->second;
}

// The level belongs to the whole table, so a threshold above it releases the teachers' own caps
// together with the school's.
int CPlacementRules::TeacherDayCap(const std::string& teacherId, int threshold) const
{
    return m_dayCapLevel >= threshold ? DayCapsOf(teacherId).day : kNoCap;
}

int CPlacementRules::TeacherRowCap(const std::string& teacherId, int threshold) const
{
    return m_dayCapLevel >= threshold ? DayCapsOf(teacherId).row : kNoCap;
}
