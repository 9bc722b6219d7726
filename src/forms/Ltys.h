#pragma once

#include "MaintenanceForm.h"

#include "constraints/DoubleLessons.h"

#include <array>
#include <string>
#include <vector>

class CEnableEditListCtrl;
class QCheckBox;
class QLineEdit;

// "连堂约束": the double lessons a week of every subject in each of the
// eight lesson-count columns, edited in place in a grid of the school's
// subjects, the periods after which no double may run as check boxes, and
// the level; stored as a whole in LTYS.txt.
//
// What the file holds and the grid cannot show is kept as it is: the
// file's order of subjects, the lines of subjects with no doubles, and
// subjects the school does not have (shown below the school's). A file
// opened and stored unchanged keeps its bytes. A subject the file does not
// list is written only when it is given a double lesson.
//
// Without the file the grid starts as the built-in rule stands: one 语文
// double in every column with two or more 语文 lessons a week.
class CLtys : public CMaintenanceForm {
    Q_OBJECT
public:
    static constexpr int kGridId = 1016;
    static constexpr int kLevelId = 1058;
    static constexpr int kFirstBreakId = 1070; // + the period
    static constexpr int kCursorId = 159;
    static constexpr int kMinLevel = -1;
    static constexpr int kMaxLevel = 10;
    // The periods a break may follow, each with its check box.
    static constexpr std::array<int, 5> kBreakPeriods = {1, 2, 3, 5, 6};

    CLtys(IUserDialog& dialog, QWidget* parent = nullptr);

    CEnableEditListCtrl* Grid() const { return m_pGrid; }
    QLineEdit* LevelField() const { return m_pLevel; }
    // The check box of the break after `period`; null for a period without one.
    QCheckBox* BreakBox(int period) const;

    bool Store();    // "存储"
    void Discard();  // "放弃": asks first when edits would be lost

protected:
    QString ContentSnapshot() const override;

private:
    bool Read();
    void ShowContent();
    // The grid's row of a subject; -1 when it has none.
    int RowOf(const std::string& subject) const;
    // The counts of a grid row, or false (reported, the cell chosen) when
    // one is not a number of doubles a week.
    bool TakeRow(int row, std::array<int, CDoubleLessons::kColumns>& counts);

    std::vector<std::string> m_SchoolSubjects;
    CDoubleLessons::SContent m_Content; // as read or stored last, or the start
    CEnableEditListCtrl* m_pGrid = nullptr;
    QLineEdit* m_pLevel = nullptr;
    std::array<QCheckBox*, kBreakPeriods.size()> m_pBreaks {};
};
