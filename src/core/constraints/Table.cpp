#include "constraints/Table.h"

#include "foundation/Vocabulary.h"

bool CTable::InRange(int day, int period)
{
    return day >= 0 && day < kDaySize && period >= 0 && period < kPeriodSize;
}

bool CTable::GetAt(int day, int period, int& value) const
{
    if (!InRange(day, period))
        return false;
    value = m_Cells[day][period];
    return value == 0 || value == 1;
}

bool CTable::SetAt(int day, int period, int value)
{
    if (!InRange(day, period) || (value != 0 && value != 1))
        return false;
    m_Cells[day][period] = value;
    return true;
}

void CTable::Fill(int value)
{
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period)
            m_Cells[day][period] = value;
}
