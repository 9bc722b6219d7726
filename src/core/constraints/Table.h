#pragma once

#include "foundation/BaseElement.h"

// A period grid of the constraint tables: one 0/1 cell per day and period.
// Cells are indexed [day 0..5][period 0..7]; the readers only use days 1..5
// and periods 1..7, index 0 of either dimension stays 0. Which of 0 and 1
// means "forbidden" is up to the owning table.
class CTable : public CBaseElement {
public:
    static constexpr int kDaySize = 6;
    static constexpr int kPeriodSize = 8;

    CTable() = default;

    // False when day is outside 0..5 or period outside 0..7 (value untouched).
    // Otherwise hands out the cell and answers whether it holds 0 or 1.
    bool GetAt(int day, int period, int& value) const;
    // Writes a cell; false (nothing written) out of range or for a value
    // other than 0 and 1.
    bool SetAt(int day, int period, int value);
    // Writes the value into every used cell (days 1..5, periods 1..7).
    void Fill(int value);

private:
    static bool InRange(int day, int period);

    int m_Cells[kDaySize][kPeriodSize] {};
};
