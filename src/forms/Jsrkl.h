#pragma once

#include "MaintenanceForm.h"

#include "constraints/TeacherDayCaps.h"

#include <string>
#include <vector>

class CEnableEditListCtrl;
class QLineEdit;

// "教师日课量": the school's most lessons a day and most lessons in a row
// for every teacher, the level, and the teachers with caps of their own,
// edited in place in a grid of the school's teachers (each row a
// teacher's day cap and row cap; both empty: the school's caps hold him);
// stored as a whole in JSRKL.txt. An empty cap or 0 is no cap.
//
// What the file holds is kept as it is where the clerk left it alone: a
// teacher's line whose caps are unchanged keeps its text, empty or 0, and
// a teacher the records do not have keeps his row below the others. A file
// opened and stored unchanged keeps its bytes.
class CJsrkl : public CMaintenanceForm {
    Q_OBJECT
public:
    static constexpr int kGridId = 1016;
    static constexpr int kLevelId = 1058;
    static constexpr int kDayCapId = 1081;
    static constexpr int kRowCapId = 1082;
    static constexpr int kCursorId = 159;
    static constexpr int kMinLevel = -1;
    static constexpr int kMaxLevel = 10;
    static constexpr int kMostCap = 7; // a day has seven periods

    CJsrkl(IUserDialog& dialog, QWidget* parent = nullptr);

    CEnableEditListCtrl* Grid() const { return m_pGrid; }
    QLineEdit* LevelField() const { return m_pLevel; }
    QLineEdit* DayCapField() const { return m_pDayCap; }
    QLineEdit* RowCapField() const { return m_pRowCap; }
    // The grid's row of a teacher; -1 when he has none.
    int RowOf(const std::string& teacherId) const;

    bool Store();    // "存储"
    void Discard();  // "放弃": asks first when edits would be lost

protected:
    QString ContentSnapshot() const override;

private:
    bool Read();
    void ShowContent();
    // A cap's text as the form shows it: empty for kBlank.
    static std::string CapText(int cap);
    // A cap typed in (`what` names it in the refusal): empty is kBlank.
    bool TakeCap(const QString& text, const std::string& what, int& cap) const;
    bool TakeField(QLineEdit* field, const std::string& what, int& cap);
    bool TakeRow(int row, CTeacherDayCaps::SCaps& caps);

    std::vector<std::string> m_RowIds; // teacher number by grid row
    std::size_t m_RecordRows = 0;      // rows of the teacher records
    CTeacherDayCaps::SContent m_Content; // as read or stored last
    CEnableEditListCtrl* m_pGrid = nullptr;
    QLineEdit* m_pLevel = nullptr;
    QLineEdit* m_pDayCap = nullptr;
    QLineEdit* m_pRowCap = nullptr;
};
