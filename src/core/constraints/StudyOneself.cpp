#include "constraints/StudyOneself.h"

#include "constraints/GridFileReader.h"
#include "foundation/DataFolder.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"

CStudyOneself::CStudyOneself(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CStudyOneself::Clear()
{
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period)
            m_Grid[day][period] = 0;
}

void CStudyOneself::LoadLevel()
{
    CGridFileReader reader(m_dialog, CDataFolder::PathOf(kFileName),
                           CGridFileReader::kTableLineLimit);
    m_bValid = CGridFileReader::IsValidOutcome(reader.LoadLevel(m_nLevel));
}

void CStudyOneself::Load()
{
    Clear();
    m_nLevel = -1;
    CGridFileReader reader(m_dialog, CDataFolder::PathOf(kFileName),
                           CGridFileReader::kTableLineLimit);
    // The file is read whole or not at all.
    auto onDamage = CGridFileReader::EOnDamage::Ask;
    if (!reader.StartTable(kOuterStartTag, kOuterEndTag, m_nLevel, onDamage)) {
        m_bValid = false;
        return;
    }
    m_bValid = true;
    if (!reader.Probe()) {
        m_bValid = false;
        return;
    }
    // A section that never ends is a damaged file: the user is asked, and
    // Retry starts again from a cleared grid.
    const auto outcome = reader.ReadGrid(
        CGridFileReader::StartTagOf(kSectionName), CGridFileReader::EndTagOf(kSectionName), 0,
        CGridFileReader::SWordRule::Marked(kSelfStudyWord, 1), onDamage,
        [this](int day, int period, int value) { m_Grid[day][period] = value; });
    m_bValid = CGridFileReader::IsValidOutcome(outcome);
}

bool CStudyOneself::IsSelfStudy(int day, int period, int threshold) const
{
    if (m_nLevel < threshold)
        return false;
    if (day < 1 || day > wug::kDayCount || period < 1 || period > wug::kPeriodCount)
        return false;
    return m_Grid[day][period] == 1;
}
