#pragma once

#include "constraints/Table.h"
#include "foundation/Vocabulary.h"
#include "support/ScriptedDialog.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace constraint_test {

using Cell = std::pair<int, int>; // day, period
using Cells = std::set<Cell>;

// A grid row line as the forms write it: tab, label, tab, five words each
// followed by a tab.
inline std::string Row(int period, const std::array<std::string, 5>& words)
{
    std::string line = "\t" + wug::PeriodName(period) + "\t";
    for (const auto& word : words)
        line += word + "\t";
    return line + "\n";
}

// The rows of periods `from` to 7 with every day cell empty: what makes up
// a section of seven rows after the rows a test writes itself.
inline std::string EmptyRows(int from)
{
    std::string text;
    for (int period = from; period <= 7; ++period)
        text += Row(period, {"", "", "", "", ""});
    return text;
}

// A grid section of seven rows in which the listed cells hold `word` and all
// others `otherWord`.
inline std::string Section(const std::string& name, const std::string& word, const Cells& cells,
                           const std::string& otherWord = "")
{
    std::string text = "<" + name + ">\n";
    for (int period = 1; period <= 7; ++period) {
        std::array<std::string, 5> words;
        for (int day = 1; day <= 5; ++day)
            words[static_cast<std::size_t>(day - 1)] = cells.count({day, period}) ? word : otherWord;
        text += Row(period, words);
    }
    return text + "</" + name + ">\n";
}

inline std::string LevelSection(int level)
{
    return "<Level>\n" + std::to_string(level) + "\n</Level>\n";
}

// The used cells of a grid that hold `value`.
inline Cells CellsWith(const CTable& table, int value)
{
    Cells cells;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period) {
            int cell = -1;
            table.GetAt(day, period, cell);
            if (cell == value)
                cells.insert({day, period});
        }
    return cells;
}

// The used cells for which a query answers `answer`.
inline Cells CellsWhere(const std::function<bool(int, int)>& query, bool answer)
{
    Cells cells;
    for (int day = 1; day <= 5; ++day)
        for (int period = 1; period <= 7; ++period)
            if (query(day, period) == answer)
                cells.insert({day, period});
    return cells;
}

// A dialog that, at the first damaged-file question, runs `mend` (the clerk
// repairing the file while the question is open) before answering.
class CMendingDialog : public CScriptedDialog {
public:
    std::function<void()> mend;

    EDamageAnswer AskDamaged(const std::string& text) override
    {
        if (mend) {
            auto action = std::move(mend);
            mend = nullptr;
            action();
        }
        return CScriptedDialog::AskDamaged(text);
    }
};

} // namespace constraint_test
