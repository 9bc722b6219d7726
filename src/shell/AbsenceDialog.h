#pragma once

#include "schooldata/Absences.h"

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class IUserDialog;
class QComboBox;
class QDateEdit;
class QLineEdit;

// One absence to add or change: the teacher, from and to, the periods
// ("1-7", "5-7", "2,3") and the reason (病假, 事假, 公出, 培训 or free text).
// OK is taken only with periods the file can hold and a to-date not before
// the from-date; otherwise the dialog says why (through `dialog`) and stays open.
class CAbsenceDialog : public QDialog {
    Q_OBJECT
public:
    // `teachers`: (number, words) of every teacher, in the file's order.
    CAbsenceDialog(IUserDialog& dialog,
                   const std::vector<std::pair<std::string, std::string>>& teachers,
                   const SAbsence& absence, QWidget* parent = nullptr);

    SAbsence Absence() const { return m_Absence; }
    // Why the fields do not make an absence; empty when they do.
    QString Problem() const;

    QComboBox* Teacher() const { return m_pTeacher; }
    QDateEdit* From() const { return m_pFrom; }
    QDateEdit* To() const { return m_pTo; }
    QLineEdit* Periods() const { return m_pPeriods; }
    QComboBox* Reason() const { return m_pReason; }

    void accept() override;

private:
    IUserDialog& m_dialog;
    QComboBox* m_pTeacher = nullptr;
    QDateEdit* m_pFrom = nullptr;
    QDateEdit* m_pTo = nullptr;
    QLineEdit* m_pPeriods = nullptr;
    QComboBox* m_pReason = nullptr;
    SAbsence m_Absence;
};
