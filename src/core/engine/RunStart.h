#pragma once

#include "engine/SchoolCheck.h"

#include <string>
#include <vector>

class CDataSet;

// Whether a run may start on the school's data as read: whatever the
// school check calls a problem to fix (no timetable can meet it, or a run
// could not end with a complete and sound one) keeps every run from
// starting. The one verdict of wug-cli check and of the start of a
// generation and of an optimisation run, in wug-cli and in the desktop.
class CRunStart {
public:
    // The check of the tables as the run, or check, read them.
    CRunStart(const CDataSet& data, int currentYear);

    // Every problem found, warnings included, in the order found.
    const std::vector<SSchoolProblem>& Problems() const { return m_check.Problems(); }
    bool MayStart() const { return !m_check.HasBlocking(); }
    int BlockingCount() const;
    // "有N个问题必须改正后才能排课"
    std::string Verdict() const;
    // What a refused run logs: each problem to fix ("<file> 第<line>行:
    // <text>"), then the verdict with `ending` ("以上数据不可能排出完整的
    // 课程表" when no timetable can meet one of them).
    std::vector<std::string> RefusalLines(const std::string& ending) const;

private:
    CSchoolCheck m_check;
};
