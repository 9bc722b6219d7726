#include "constraints/Course_Limit.h"

#include "constraints/Course_Limit_Element.h"
#include "constraints/GridFileReader.h"
#include "foundation/DataFolder.h"
#include "foundation/UserDialog.h"
#include "schooldata/Course_Num.h"

#include <memory>

CCourse_Limit::CCourse_Limit(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CCourse_Limit::LoadLevel()
{
    CGridFileReader reader(m_dialog, CDataFolder::PathOf(kFileName),
                           CGridFileReader::kTableLineLimit);
    SetValid(CGridFileReader::IsValidOutcome(reader.LoadLevel(m_nLevel)));
}

void CCourse_Limit::Load()
{
    DeleteAll();
    m_nLevel = -1;
    CGridFileReader reader(m_dialog, CDataFolder::PathOf(kFileName),
                           CGridFileReader::kTableLineLimit);
    // The file is read whole or not at all: a section cut short would
    // leave its subject free in periods the clerk forbade.
    auto onDamage = CGridFileReader::EOnDamage::Ask;
    if (!reader.StartTable(kOuterStartTag, kOuterEndTag, m_nLevel, onDamage)) {
        SetValid(false);
        return;
    }
    SetValid(true);

    const CCourse_Num lessons(m_dialog); // the subject list
    if (!reader.Probe()) {
        SetValid(false);
        return;
    }
    if (!lessons.IsValid()) {
        m_dialog.Report("课程表类初始化不成功");
        return;
    }

    const auto rule = CGridFileReader::SWordRule::Unmarked(kAllowedWord, 0);
    for (int i = 0; i < lessons.GetSubjectCount(); ++i) {
        std::string name;
        if (!lessons.GetSubjectName(i, name))
            break;
        auto element = std::make_unique<CCourse_Limit_Element>();
        element->m_Subject = name;
        // A subject without a section may use every period; the layout
        // check has made sure that a section there ends.
        const auto outcome = reader.ReadGrid(CGridFileReader::StartTagOf(name),
                                             CGridFileReader::EndTagOf(name), 1, rule,
                                             CGridFileReader::EOnDamage::Quiet, *element);
        if (!CGridFileReader::IsValidOutcome(outcome)) {
            // Reported already; the file went away or cannot be read as text.
            SetValid(false);
            return;
        }
        Append(std::move(element));
    }
}

bool CCourse_Limit::Find(const std::string& subject, const CCourse_Limit_Element*& element) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const auto* candidate = At<CCourse_Limit_Element>(i);
        if (candidate->m_Subject == subject) {
            element = candidate;
            return true;
        }
    }
    return false;
}

wug::WeekMask CCourse_Limit::AllowedWeek(const std::string& subject, int threshold) const
{
    return wug::WeekMaskOf([&](int day, int period) { return CanPlace(subject, day, period, threshold); });
}

bool CCourse_Limit::CanPlace(const std::string& subject, int day, int period, int threshold) const
{
    if (m_nLevel < threshold)
        return true;
    const CCourse_Limit_Element* element = nullptr;
    if (!Find(subject, element))
        return true;
    int value = 0;
    if (!element->GetAt(day, period, value))
        return false;
    return value == 1;
}
