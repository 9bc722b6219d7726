#pragma once

#include "PrintHelper.h"

#include "engine/CoverLesson.h"
#include "engine/CoverPlanner.h"
#include "engine/CoverRanking.h"
#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolCalendar.h"
#include "schooldata/SchoolDate.h"
#include "schooldata/Techer.h"
#include "foundation/SystemClock.h"

#include <QDialog>
#include <QUndoStack>

#include <memory>
#include <string>
#include <vector>

class CCourse;
class CCoverSituation;
class IUserDialog;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// "调代课": the day's covers for absent teachers. For a date (today unless
// another is chosen): the teachers away that date with their periods (an
// absence added, changed, removed: QJDJ.txt), the lessons still to cover,
// the ranked candidates of the chosen lesson (the left-out ones with their
// reason on hover), and the day's changes. Each action (代课, 调课…, 自习,
// 撤销, 自动安排) is judged by the cover planner first: refused, it is said
// and nothing is written; taken, DKJL.txt is written at once, with undo and
// redo. The day's notices and board print and go to PDF from here; the
// week pages and 代课统计 open from here.
//
// Without COURSE.txt there are no lessons to cover and no candidates, and
// the form says so; the absences and the records of the date still show.
class CCoverDeskForm : public QDialog {
    Q_OBJECT
public:
    // Columns of the lists.
    enum EAbsenceColumn { kAbsentTeacher, kAbsentFrom, kAbsentTo, kAbsentPeriods, kAbsentReason };
    enum ELessonColumn { kLessonClass, kLessonSubject, kLessonPeriods, kLessonTeacher };
    enum ECandidateColumn { kCandidateTeacher, kCandidateWords };
    enum EChangeColumn { kChangePeriod, kChangeClass, kChangeSubject, kChangeOwner, kChangeTeacher,
                         kChangeKind, kChangeNote };

    CCoverDeskForm(IUserDialog& dialog, const SSchoolDate& date, QWidget* parent = nullptr);
    ~CCoverDeskForm() override;

    void SetDate(const SSchoolDate& date);
    const SSchoolDate& Date() const { return m_Date; }
    // What is missing for the form's work, in words; empty when nothing is.
    QString MissingText() const;

    // The lists as shown.
    const std::vector<SCoverLesson>& OpenLessons() const { return m_Open; }
    const std::vector<SCoverCandidate>& Candidates() const { return m_Candidates; }
    // The records of the date, by their index in DKJL.txt, in the order shown.
    const std::vector<int>& ChangeRecords() const { return m_ChangeIndex; }
    const std::vector<SCoverRecord>& Records() const { return m_Records.Records(); }
    const std::vector<SAbsence>& Absences() const { return m_Absences.Records(); }
    // The absences shown, by their index in QJDJ.txt.
    const std::vector<int>& AbsenceRows() const { return m_AbsenceIndex; }

    void ChooseLesson(int row);
    void ChooseCandidate(int row);
    void ChooseChange(int row);

    // The actions; false when refused (said) or nothing is chosen.
    bool Substitute();
    bool SelfStudy();
    std::vector<SExchangeOption> ExchangeOptions() const;
    bool Exchange(const SExchangeOption& option);
    bool Withdraw();
    bool AutoArrange();
    bool AddAbsence(const SAbsence& absence);
    bool ChangeAbsence(int row, const SAbsence& absence);
    bool RemoveAbsence(int row);

    QUndoStack& UndoStack() { return m_Undo; }

    // The day's notices and board as pages.
    CPrintHelper::SPages NoticePages() const;
    CPrintHelper::SPages BoardPages() const;
    CPrintHelper& NoticePrint() { return *m_pNoticePrint; }
    CPrintHelper& BoardPrint() { return *m_pBoardPrint; }

    QDateEdit* DateEdit() const { return m_pDate; }
    QLabel* DayState() const { return m_pDayState; }
    QLabel* Missing() const { return m_pMissing; }
    QTableWidget* AbsenceList() const { return m_pAbsenceList; }
    QTableWidget* LessonList() const { return m_pLessonList; }
    QTableWidget* CandidateList() const { return m_pCandidateList; }
    QTableWidget* ChangeList() const { return m_pChangeList; }
    QPushButton* Button(const QString& objectName) const;

    // A teacher's words as the lists show them ("王芳(017)").
    std::string TeacherWords(const std::string& teacherId) const;

private:
    void Build();
    void ReadFiles();
    void Situate();
    // The lists afresh from what is in memory.
    void Show();
    void ShowCandidates();
    void UpdateButtons();
    // What follows a write of either file: the file read back, the lists afresh.
    void AfterRecordsWrite(bool ok);
    void AfterAbsencesWrite(bool ok);
    // Pushes a change of the records; false when refused (said) or the
    // write failed.
    bool Apply(const SCoverChange& change, const QString& text);
    bool ApplyAbsences(std::vector<SAbsence> after, const QString& text);
    const SCoverLesson* ChosenLesson() const;
    std::vector<std::pair<std::string, std::string>> TeacherChoices() const;
    void OnAddAbsence();
    void OnChangeAbsence();
    void OnExchange();
    void OnWeekPages();
    void OnTally();
    std::string SchoolName() const;
    std::string NameOf(const std::string& teacherId) const;

    IUserDialog& m_dialog;
    SSchoolDate m_Date;
    CSystemClock m_Clock;
    std::unique_ptr<CCourse> m_pCourse; // none without COURSE.txt
    CTecher m_Teachers;
    CSchoolCalendar m_Calendar;
    CAbsences m_Absences;
    CCoverRecords m_Records;
    std::unique_ptr<CCoverSituation> m_pSituation;
    QStringList m_Missing;

    std::vector<int> m_AbsenceIndex;
    std::vector<SCoverLesson> m_Open;
    std::vector<SCoverCandidate> m_Candidates;
    std::vector<int> m_ChangeIndex;
    int m_nLesson = -1;
    int m_nCandidate = -1;
    int m_nChange = -1;
    bool m_bLastWrite = false;

    QUndoStack m_Undo;
    QDateEdit* m_pDate = nullptr;
    QLabel* m_pDayState = nullptr;
    QLabel* m_pMissing = nullptr;
    QTableWidget* m_pAbsenceList = nullptr;
    QTableWidget* m_pLessonList = nullptr;
    QTableWidget* m_pCandidateList = nullptr;
    QTableWidget* m_pChangeList = nullptr;
    CPrintHelper* m_pNoticePrint = nullptr;
    CPrintHelper* m_pBoardPrint = nullptr;
};
