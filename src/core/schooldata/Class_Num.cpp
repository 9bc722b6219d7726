#include "schooldata/Class_Num.h"

#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/UserDialog.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "schooldata/ClassCountFile.h"
#include "schooldata/lass_Num_Element.h"

CClass_Num::CClass_Num(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CClass_Num::ResetToStart()
{
    DeleteAll();
    m_nGradeCount = 0;
    for (const std::string& name : wug::SplitList(wug::GradeList)) {
        ++m_nGradeCount;
        auto& element = AppendNew<Class_Num_Element>();
        element.m_GradeName = name;
        element.m_nGradeNo = m_nGradeCount;
    }
}

void CClass_Num::Load()
{
    SetValid(true);
    ResetToStart();
    SClassCounts counts;
    const auto outcome = CClassCountFile::Read(m_dialog, CDataFolder::PathOf(kFileName),
                                               CClassCountFile::EEnd::AfterLists, counts);
    // What was read stays, whatever the outcome.
    for (std::size_t i = 0; i < counts.counts.size(); ++i)
        At<Class_Num_Element>(static_cast<int>(i))->m_nClassCount = counts.counts[i];
    At<Class_Num_Element>(4)->m_LiberalArtsList = counts.liberalArts5;
    At<Class_Num_Element>(5)->m_LiberalArtsList = counts.liberalArts6;
    // A count no grade can have refuses the file at its line, and is not
    // kept for anything to be sized by.
    bool refused = false;
    for (std::size_t i = 0; i < counts.counts.size(); ++i) {
        auto* grade = At<Class_Num_Element>(static_cast<int>(i));
        if (grade->m_nClassCount <= kMaxClassesPerGrade)
            continue;
        m_dialog.Report(wug::msg::TooManyClasses(CDataFolder::PathOf(kFileName), counts.lines[i],
                                                 grade->m_GradeName, wug::Trim(counts.texts[i]),
                                                 kMaxClassesPerGrade));
        grade->m_nClassCount = 0;
        refused = true;
    }
    if (refused) {
        SetValid(false);
        return;
    }
    SetValid(CTaggedFileReader::IsValidOutcome(outcome));
}

const Class_Num_Element* CClass_Num::FindGrade(int grade) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<Class_Num_Element>(i);
        if (element->m_nGradeNo == grade)
            return element;
    }
    return nullptr;
}

bool CClass_Num::GetClassCount(int grade, int& count) const
{
    const auto* element = FindGrade(grade);
    if (!element)
        return false;
    count = element->m_nClassCount;
    return true;
}

bool CClass_Num::GetGradeName(int grade, std::string& name) const
{
    const auto* element = FindGrade(grade);
    if (!element)
        return false;
    name = element->m_GradeName;
    return true;
}

bool CClass_Num::GetLiberalArtsList(int grade, std::string& list) const
{
    const auto* element = FindGrade(grade);
    if (!element)
        return false;
    list = element->m_LiberalArtsList;
    return true;
}

bool CClass_Num::IsLiberalArtsClass(int grade, int classNo) const
{
    std::string list;
    if (!GetLiberalArtsList(grade, list))
        return false;
    const std::string wanted = std::to_string(classNo);
    std::size_t from = 0;
    while (from <= list.size() && !list.empty()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string entry = list.substr(from, comma - from);
        if (!entry.empty() && entry == wanted)
            return true;
        from = comma + 1;
    }
    return false;
}

bool CClass_Num::GetGradeAt(int index, int& grade, std::string& name, int& classCount,
                            std::string& list) const
{
    if (index < 0 || index >= m_nGradeCount)
        return false;
    const auto* element = At<Class_Num_Element>(index);
    if (!element)
        return false;
    grade = element->m_nGradeNo;
    name = element->m_GradeName;
    classCount = element->m_nClassCount;
    list = element->m_LiberalArtsList;
    return true;
}

bool CClass_Num::FindGradeNo(const std::string& name, int& grade) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<Class_Num_Element>(i);
        if (element->m_GradeName == name) {
            grade = element->m_nGradeNo;
            return true;
        }
    }
    return false;
}

std::vector<SClassRef> CClass_Num::ListClasses() const
{
    std::vector<SClassRef> list;
    for (int g = 1; g <= GetGradeCount(); ++g) {
        int classCount = 0;
        if (!GetClassCount(g, classCount))
            continue;
        std::string gradeName;
        if (!GetGradeName(g, gradeName))
            gradeName = std::to_string(g);
        for (int c = 1; c <= classCount; ++c)
            list.push_back({g, c, IsLiberalArtsClass(g, c), gradeName,
                            wug::Format("%s(%d)班", gradeName.c_str(), c)});
    }
    return list;
}
