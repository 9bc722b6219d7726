#pragma once

#include "constraints/Table.h"

class IUserDialog;

// The periods of the week that may be self-study periods (自习课), the same
// for every class, with one constraint level. Read from ZCKYS.txt.
class CStudyOneself {
public:
    static constexpr const char* kFileName = "ZCKYS.txt";
    // The tags around the file's sections (the grid and the level).
    static constexpr const char* kOuterStartTag = "<zxkys>";
    static constexpr const char* kOuterEndTag = "</zxkys>";
    static constexpr const char* kSectionName = "zxk";
    // The word of a self-study period; any other cell text is not one.
    static constexpr const char* kSelfStudyWord = "自习课";

    explicit CStudyOneself(IUserDialog& dialog);
    CStudyOneself(const CStudyOneself&) = delete;
    CStudyOneself& operator=(const CStudyOneself&) = delete;

    void Load();
    // Sets every used cell to 0.
    void Clear();
    // Reads the Level section into the level and sets the valid flag.
    void LoadLevel();

    bool IsValid() const { return m_bValid; }
    int GetLevel() const { return m_nLevel; }
    // True when the level reaches the threshold and the period is marked;
    // false otherwise, and for a day outside 1..5 or a period outside 1..7.
    bool IsSelfStudy(int day, int period, int threshold) const;

private:
    IUserDialog& m_dialog;
    bool m_bValid = true;
    int m_Grid[CTable::kDaySize][CTable::kPeriodSize] {}; // 1 = self-study period
    int m_nLevel = -1;
};
