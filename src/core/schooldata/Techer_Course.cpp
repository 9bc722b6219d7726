#include "schooldata/Techer_Course.h"

#include "foundation/Clock.h"
#include "foundation/CrtRandom.h"
#include "foundation/DataFolder.h"
#include "foundation/TaggedFileReader.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Techer_Course_Element.h"

#include <algorithm>

#include <memory>

CTecher_Course::CTecher_Course(IUserDialog& dialog, IClock& clock)
    : m_dialog(dialog)
    , m_clock(clock)
{
    m_Blacklist.clear();
    Load();
    m_nPickCounter = 0;
}

void CTecher_Course::Load()
{
    SetValid(true);
    DeleteAll();
    const CClass_Num classes(m_dialog);
    if (!classes.IsValid()) {
        m_dialog.Report("班级数初始化失败");
        SetValid(false);
        return;
    }
    const auto outcome = kFile.Read(m_dialog, CDataFolder::PathOf(kFileName), kLineLimit,
                                    [&] { DeleteAll(); }, [&](const CFieldLineFile::SLine& line) {
        const auto& fields = line.fields;
        auto element = std::make_unique<CTecher_Course_Element>();
        element->m_nFileLine = line.lineNumber;
        for (std::size_t n = 1; n <= fields.size() && n <= 6; ++n) {
            const std::string& field = fields[n - 1];
            switch (n) {
            case 1:
                element->m_TeacherId = field;
                break;
            case 2:
                element->m_TeacherName = field;
                break;
            case 3:
                if (!classes.FindGradeNo(field, element->m_nGradeNo)) {
                    m_dialog.Report("找不到年级(" + field + ")的编号");
                    return CTaggedFileReader::EStep::StopInvalid;
                }
                break;
            case 4: {
                const std::size_t at = field.find("班");
                if (at == std::string::npos || at == 0) {
                    m_dialog.Report("找不到班(" + field + ")的编号");
                    return CTaggedFileReader::EStep::StopInvalid;
                }
                element->m_nClassNo = wug::Atoi(field.substr(0, at));
                break;
            }
            case 5:
                element->m_Subject = field;
                break;
            case 6:
                element->m_nWeekly = wug::Atoi(field);
                break;
            }
        }
        Append(std::move(element));
        return CTaggedFileReader::EStep::Continue;
    });
    SetValid(CTaggedFileReader::IsValidOutcome(outcome));
}

int CTecher_Course::IndexOf(const std::string& id, int grade, int classNo,
                            const std::string& subject) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CTecher_Course_Element>(i);
        if (element->m_TeacherId == id && element->m_nGradeNo == grade
            && element->m_nClassNo == classNo && element->m_Subject == subject)
            return i;
    }
    return -1;
}

bool CTecher_Course::Find(const std::string& id, int grade, int classNo,
                          const std::string& subject,
                          const CTecher_Course_Element*& assignment) const
{
    const int index = IndexOf(id, grade, classNo, subject);
    if (index < 0)
        return false;
    assignment = At<CTecher_Course_Element>(index);
    return true;
}

bool CTecher_Course::Find(const std::string& id, int grade, int classNo,
                          const std::string& subject, CTecher_Course_Element*& assignment)
{
    const int index = IndexOf(id, grade, classNo, subject);
    if (index < 0)
        return false;
    assignment = At<CTecher_Course_Element>(index);
    return true;
}

bool CTecher_Course::AddLesson(const std::string& id, int grade, int classNo,
                               const std::string& subject)
{
    CTecher_Course_Element* element = nullptr;
    if (!Find(id, grade, classNo, subject, element) || element->m_nPlaced + 1 > element->m_nWeekly)
        return false;
    ++element->m_nPlaced;
    return true;
}

bool CTecher_Course::RemoveLesson(const std::string& id, int grade, int classNo,
                                  const std::string& subject)
{
    CTecher_Course_Element* element = nullptr;
    if (!Find(id, grade, classNo, subject, element) || element->m_nPlaced - 1 < 0)
        return false;
    --element->m_nPlaced;
    return true;
}

bool CTecher_Course::IsBlacklisted(const std::string& id) const
{
    for (const std::string& entry : m_Blacklist)
        if (entry == id)
            return true;
    return false;
}

bool CTecher_Course::Counts(const CTecher_Course_Element& element, int grade, int classNo,
                            const std::string& subject, bool skipBlacklisted,
                            int lessonsLeft) const
{
    return element.m_nGradeNo == grade && element.m_nClassNo == classNo
        && element.m_Subject == subject && element.Remaining() >= std::max(1, lessonsLeft)
        && !(skipBlacklisted && IsBlacklisted(element.m_TeacherId));
}

bool CTecher_Course::CountTeachers(int grade, int classNo, const std::string& subject,
                                   int& count, bool skipBlacklisted, int lessonsLeft) const
{
    count = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (Counts(*At<CTecher_Course_Element>(i), grade, classNo, subject, skipBlacklisted,
                   lessonsLeft))
            ++count;
    return count > 0;
}

bool CTecher_Course::PickTeacher(int grade, int classNo, const std::string& subject,
                                 int randomValue, const CTecher_Course_Element*& assignment,
                                 int lessonsLeft) const
{
    int n = 0;
    if (!CountTeachers(grade, classNo, subject, n, true, lessonsLeft) || n < 1)
        return false;
    int k = randomValue % n;
    if (k < 0)
        k += n;
    if (k == 0)
        k = n;
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CTecher_Course_Element>(i);
        if (Counts(*element, grade, classNo, subject, true, lessonsLeft) && --k == 0) {
            assignment = element;
            return true;
        }
    }
    return false;
}

bool CTecher_Course::PickRandomTeacher(int grade, int classNo, const std::string& subject,
                                       std::string& id, int lessonsLeft)
{
    ++m_nPickCounter;
    if (m_nPickCounter >= 32000)
        m_nPickCounter = 0;
    const auto seed = static_cast<std::uint32_t>(m_clock.CalendarSeconds() + m_nPickCounter);
    const CTecher_Course_Element* assignment = nullptr;
    if (!PickTeacher(grade, classNo, subject, CCrtRandom::FirstValue(seed), assignment,
                     lessonsLeft))
        return false;
    id = assignment->m_TeacherId;
    return true;
}

std::map<CTecher_Course::ClassSubject, std::vector<const CTecher_Course_Element*>>
CTecher_Course::GivingByClass() const
{
    std::map<ClassSubject, std::vector<const CTecher_Course_Element*>> byClass;
    for (int i = 0; i < GetCount(); ++i) {
        const auto* a = At<CTecher_Course_Element>(i);
        if (a->m_nWeekly > 0)
            byClass[{a->m_nGradeNo, a->m_nClassNo, a->m_Subject}].push_back(a);
    }
    return byClass;
}

bool CTecher_Course::GetAssignmentAt(int index, const CTecher_Course_Element*& assignment) const
{
    const auto* element = At<CTecher_Course_Element>(index);
    if (!element)
        return false;
    assignment = element;
    return true;
}
