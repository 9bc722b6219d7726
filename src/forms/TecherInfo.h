#pragma once

#include "MaintenanceForm.h"

#include "foundation/PublicOperation.h"
#include "schooldata/Techer.h"

#include <string>

class CReportList;
class QComboBox;
class QLabel;
class QLineEdit;

// "教师档案维护": the teachers (number, name, year of birth, sex) in a list
// that the clerk adds to, changes, deletes from and sorts, stored in
// JSDAWH.txt. The input area below the list appears with "添加" (add mode)
// or a double click on a row (modify mode: every change of a field goes
// into that row at once). A line of the file that is not GBK is shown as
// far as it can be read, its row selected, for the clerk to mend and store.
class CTecherInfo : public CMaintenanceForm {
    Q_OBJECT
public:
    static constexpr int kListId = 1006;
    static constexpr int kNumberId = 1051;
    static constexpr int kNameId = 1050;
    static constexpr int kYearId = 1049;
    static constexpr int kSexId = 1048;
    static constexpr int kModeId = 1052;
    static constexpr int kFormLineLimit = CTecher::kFormLineLimit;
    static const QString kAddMode;
    static const QString kModifyMode;

    CTecherInfo(IUserDialog& dialog, QWidget* parent = nullptr);
    ~CTecherInfo() override;

    // The direction of the next sort, shared by every opening of the form:
    // ascending at program start, flipped by every sort.
    static bool IsNextSortDescending() { return s_bSortDescending; }
    static void ClearSortDirection() { s_bSortDescending = false; }

    CReportList* List() const { return m_pList; }
    bool IsModifyMode() const;
    // The row of the teacher being modified: it follows him when the list
    // is sorted or rows before his are deleted; -1 once he is deleted.
    int CurrentRow() const { return m_nCurrentRow; }
    bool IsInputAreaShown() const;

    // The actions of the buttons and of the list.
    void StartAdding();                 // "添加"
    void ModifyRow();                   // double click: the first selected row
    bool AddTeacher();                  // "确定"
    void DeleteSelected();              // "删除"
    void SortByColumn(int column);      // a click on a column head
    bool Store();                       // "存储"
    void Discard();                     // "放弃"

protected:
    bool event(QEvent* event) override;
    QString ContentSnapshot() const override;

private:
    bool Load();
    void BuildInputArea();
    // A field changed by the clerk: in modify mode the current row follows.
    void FieldChanged(int column, const QString& text);

    static inline bool s_bSortDescending = false;

    CPublicOperation m_PublicOperation;
    std::string m_Path;
    CReportList* m_pList = nullptr;
    QWidget* m_pInputArea = nullptr;
    QLineEdit* m_pNumber = nullptr;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pYear = nullptr;
    QComboBox* m_pSex = nullptr;
    QLabel* m_pMode = nullptr;
    int m_nCurrentRow = -1;
    bool m_bFilling = false; // the fields are being set from a row
};
