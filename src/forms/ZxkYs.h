#pragma once

#include "PeriodGridForm.h"

// "自习课约束维护": the periods of the week that may be self-study periods
// ("自习课") and the level of the constraint, stored in ZCKYS.txt. The rows
// of the grid, labels included, are those of the file's section.
class CZxkYs : public CPeriodGridForm {
    Q_OBJECT
public:
    static constexpr int kCursorId = 161;

    CZxkYs(IUserDialog& dialog, QWidget* parent = nullptr);

    void Reload(); // "放弃"
    bool Store();  // "存储"
};
