#pragma once

#include "MaintenanceForm.h"

#include <string>

class CEnableEditListCtrl;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the three period-grid forms share: the constraint level (-1 to 10)
// in its field, the grid of the week (column 0 the period, then 星期一 to
// 星期五) whose day cells a double click toggles between the form's word
// and nothing, and the path of the form's constraint file.
class CPeriodGridForm : public CMaintenanceForm {
    Q_OBJECT
public:
    static constexpr int kGridId = 1016;
    static constexpr int kLevelId = 1058;
    static constexpr int kMinLevel = -1;
    static constexpr int kMaxLevel = 10;

    CEnableEditListCtrl* Grid() const { return m_pGrid; }
    QLineEdit* LevelField() const { return m_pLevel; }

protected:
    // `periodRows`: the grid has the rows 第一节 to 第七节 of its own;
    // otherwise its rows come from the file.
    CPeriodGridForm(IUserDialog& dialog, QWidget* parent, const char* fileName,
                    const QString& word, const QString& hint, int cursorId, bool periodRows);

    const std::string& Path() const { return m_Path; }
    QHBoxLayout* TopRow() const { return m_pTopRow; }
    // The column of the level row, the hint and the grid, top to bottom.
    QVBoxLayout* LeftColumn() const { return m_pLeft; }
    QVBoxLayout* ButtonColumn() const { return m_pButtons; }
    QPushButton* AddSideButton(const QString& text, int id);

    // The level taken from its field (the field's value is kept in Level()).
    bool TakeLevel();
    void ShowLevel();
    int& Level() { return m_nLevel; }

    // A double click: the day cell under the pointer flips between the
    // form's word and nothing.
    void ToggleAtCursor();

    // Reads the grid section `name` (every day cell emptied when it cannot
    // be read) and the level (-1 when it cannot be read), after taking the
    // level field; false, reading nothing, when the field is refused.
    bool ReloadSection(const std::string& name);
    // Stores the grid as the section `name` (left out when empty) and the
    // level between the outer tags, in one write; false when the level
    // field is refused or the write fails.
    bool StoreSection(const std::string& outerStart, const std::string& outerEnd,
                      const std::string& name);
    // The same with the section's own tags.
    bool StoreGridAndLevel(const std::string& outerStart, const std::string& outerEnd,
                           const std::string& sectionStart, const std::string& sectionEnd);

    // The grid file operations on this form's file and grid.
    bool ReadGridSection(const std::string& startTag, const std::string& endTag);
    // The level section into `level`; false (level untouched) when it
    // cannot be read.
    bool ReadLevelInto(int& level);

    QString ContentSnapshot() const override;
    // The grid differs from what was last read or stored (the level field
    // aside).
    bool GridEdited() const;
    // The grid was read afresh while the level field stayed as it was.
    void GridReread();

    // Tab goes through the left column top to bottom (the level row, the
    // choices of the form, the grid), then down the buttons.
    void showEvent(QShowEvent* event) override;

private:
    std::string m_Path;
    QString m_Word;
    CEnableEditListCtrl* m_pGrid = nullptr;
    QLineEdit* m_pLevel = nullptr;
    QHBoxLayout* m_pTopRow = nullptr;
    QVBoxLayout* m_pButtons = nullptr;
    QVBoxLayout* m_pLeft = nullptr;
    int m_nLevel = 0;
};
