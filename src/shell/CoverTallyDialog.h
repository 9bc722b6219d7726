#pragma once

#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <QDialog>

#include <string>
#include <vector>

class CCoverTally;
class CTecher;
class IUserDialog;
class QDateEdit;
class QTreeWidget;

// "代课统计": per teacher, the lessons covered and given away (and the 调课
// apart), for a range of dates and month by month, on screen and as a
// workbook for the 代课费. The counting is the engine's (CCoverTally), the
// workbook its writer's (CCoverTallyBook).
class CCoverTallyDialog : public QDialog {
    Q_OBJECT
public:
    // The range starts as the month of `date`. The records and the teachers
    // are kept by reference and must outlive the dialog.
    CCoverTallyDialog(IUserDialog& dialog, const std::vector<SCoverRecord>& records,
                      const CTecher& teachers, const SSchoolDate& date, QWidget* parent = nullptr);

    void SetRange(const SSchoolDate& from, const SSchoolDate& to);
    CCoverTally Tally() const;
    bool WriteWorkbook(const std::string& path, std::string& error) const;

    QTreeWidget* Table() const { return m_pTable; }
    QDateEdit* From() const { return m_pFrom; }
    QDateEdit* To() const { return m_pTo; }

private:
    void Show();
    void OnExport();

    IUserDialog& m_dialog;
    const std::vector<SCoverRecord>& m_records;
    const CTecher& m_teachers;
    QDateEdit* m_pFrom = nullptr;
    QDateEdit* m_pTo = nullptr;
    QTreeWidget* m_pTable = nullptr;
};
