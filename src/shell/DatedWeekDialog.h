#pragma once

#include "PrintHelper.h"

#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolDate.h"

#include <QDialog>

#include <string>
#include <vector>

class CCourse;
class CSchoolCalendar;
struct STimetableSheet;
class IUserDialog;
class QComboBox;
class QDateEdit;
class QLabel;

// "周课表": the timetable of one class or one teacher in one dated week,
// with 代, 调 and 自习 marked in the changed cells and the days without
// school shown so; on screen, printed, as PDF and as a workbook.
class CDatedWeekDialog : public QDialog {
    Q_OBJECT
public:
    // The four are kept by reference and must outlive the dialog.
    CDatedWeekDialog(IUserDialog& dialog, const CCourse& course, const CSchoolCalendar& calendar,
                     const std::vector<SCoverRecord>& records, const SSchoolDate& date,
                     QWidget* parent = nullptr);

    // Chooses the class or teacher at `index` of the list (classes first).
    void Choose(int index);
    void SetDate(const SSchoolDate& date);

    CPrintHelper::SPages Pages() const;
    // The week as a sheet of the timetable workbook, marks included.
    STimetableSheet Sheet() const;
    // Writes the week's workbook; false with the reason.
    bool WriteWorkbook(const std::string& path, std::string& error) const;

    QComboBox* Who() const { return m_pWho; }
    QDateEdit* DateEdit() const { return m_pDate; }
    QLabel* PageImage() const { return m_pPage; }

private:
    struct SEntry {
        bool teacher = false;
        int grade = 0;
        int classNo = 0;
        std::string teacherId;
        std::string words;
    };
    void Redraw();
    void OnExportWorkbook();
    std::string NameOf(const std::string& teacherId) const;

    IUserDialog& m_dialog;
    const CCourse& m_course;
    const CSchoolCalendar& m_calendar;
    const std::vector<SCoverRecord>& m_records;
    SSchoolDate m_Date;
    std::vector<SEntry> m_Entries;
    int m_nChosen = 0;
    QComboBox* m_pWho = nullptr;
    QDateEdit* m_pDate = nullptr;
    QLabel* m_pPage = nullptr;
    CPrintHelper* m_pPrint = nullptr;
};
