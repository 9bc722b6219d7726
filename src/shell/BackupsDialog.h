#pragma once

#include "timetable/TimetableBackups.h"

#include <QDialog>

#include <functional>
#include <vector>

class IClock;
class IUserDialog;
class QLabel;
class QPushButton;
class QTableWidget;

// "查看备份…": the school's timetable and its numbered backups, each with
// its file time and the lessons it holds (one that does not read marked
// "已损坏", the reason in its tooltip), and "恢复", which brings the chosen
// backup back after the question of the timetable's backups.
class CBackupsDialog : public QDialog {
    Q_OBJECT
public:
    // `running` tells whether a run of the window is going on: no restore
    // is made meanwhile (the run saves the timetable at its end).
    CBackupsDialog(IUserDialog& dialog, IClock& clock, std::function<bool()> running,
                   QWidget* parent = nullptr);
    ~CBackupsDialog() override;

    // Reads the files again and lists them: the timetable first, then the
    // backups by number.
    void Refresh();
    // Restores the backup of the selected row.
    void OnRestore();

    QTableWidget* Table() const { return m_pTable; }
    QPushButton* RestoreButton() const { return m_pRestore; }
    QLabel* Note() const { return m_pNote; }
    // The file of each row.
    const std::vector<CTimetableBackups::SEntry>& Rows() const { return m_Rows; }

    // The column heads of the list.
    enum EColumn { kFileColumn, kTimeColumn, kLessonsColumn, kStateColumn, kColumnCount };

signals:
    // A backup became COURSE.txt.
    void restored();

private:
    void UpdateButtons();
    const CTimetableBackups::SEntry* SelectedBackup() const;

    IUserDialog& m_dialog;
    std::function<bool()> m_running;
    CTimetableBackups m_Backups;
    std::vector<CTimetableBackups::SEntry> m_Rows;
    QTableWidget* m_pTable = nullptr;
    QPushButton* m_pRestore = nullptr;
    QLabel* m_pNote = nullptr;
};
