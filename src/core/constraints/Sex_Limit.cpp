#include "constraints/Sex_Limit.h"

#include "constraints/GridFileReader.h"
#include "constraints/Sex_Limit_Element.h"
#include "foundation/DataFolder.h"
#include "foundation/UserDialog.h"

#include <memory>

CSex_Limit::CSex_Limit(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CSex_Limit::LoadLevel()
{
    CGridFileReader reader(m_dialog, CDataFolder::PathOf(kFileName),
                           CGridFileReader::kTableLineLimit);
    SetValid(CGridFileReader::IsValidOutcome(reader.LoadLevel(m_nLevel)));
}

void CSex_Limit::Load()
{
    DeleteAll();
    m_nLevel = -1;
    CGridFileReader reader(m_dialog, CDataFolder::PathOf(kFileName),
                           CGridFileReader::kTableLineLimit);
    // The file is read whole or not at all: a section cut short would
    // free a sex in periods the clerk forbade.
    auto onDamage = CGridFileReader::EOnDamage::Ask;
    if (!reader.StartTable(kOuterStartTag, kOuterEndTag, m_nLevel, onDamage)) {
        SetValid(false);
        return;
    }
    SetValid(true);
    if (!reader.Probe()) {
        SetValid(false);
        return;
    }

    const auto rule = CGridFileReader::SWordRule::Marked(kForbiddenWord, 1);
    for (const char* sex : {kMale, kFemale}) {
        auto element = std::make_unique<CSex_Limit_Element>();
        element->m_Sex = sex;
        // A missing section leaves the sex free in every period.
        const auto outcome = reader.ReadGrid(CGridFileReader::StartTagOf(sex),
                                             CGridFileReader::EndTagOf(sex), 0, rule,
                                             CGridFileReader::EOnDamage::Quiet, *element);
        if (!CGridFileReader::IsValidOutcome(outcome)) {
            // Reported already; the file went away or cannot be read as text.
            SetValid(false);
            return;
        }
        Append(std::move(element));
    }
}

bool CSex_Limit::Find(const std::string& sex, const CSex_Limit_Element*& element) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const auto* candidate = At<CSex_Limit_Element>(i);
        if (candidate->m_Sex == sex) {
            element = candidate;
            return true;
        }
    }
    return false;
}

wug::WeekMask CSex_Limit::AllowedWeek(const std::string& sex, int threshold) const
{
    return wug::WeekMaskOf([&](int day, int period) { return CanPlace(sex, day, period, threshold); });
}

bool CSex_Limit::CanPlace(const std::string& sex, int day, int period, int threshold) const
{
    if (m_nLevel < threshold)
        return true;
    const CSex_Limit_Element* element = nullptr;
    if (!Find(sex, element))
        return true;
    int value = 0;
    if (!element->GetAt(day, period, value))
        return false;
    return value == 0;
}
