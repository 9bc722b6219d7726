/*
 * Runs the desk where one date's teacher absences and lesson covers are arranged. The constructor
 * reads the timetable, calendar, absences and cover records, builds the widgets, then fills them;
 * the planner and the ranking work on a situation made from those tables. Show rebuilds the lists
 * for m_Date, and the choices are kept as row numbers into vectors that stand beside the lists. A
 * change goes through Apply or ApplyAbsences as a command on the undo stack, whose callback loads
 * the file again, remakes the situation and calls Show, in that order. Printing takes its own
 * copies of the records.
 */
#include "CoverDeskForm.h"

#include "AbsenceDialog.h"
#include "AbsencesCommand.h"
#include "CoverDates.h"
#include "CoverRecordsCommand.h"
#include "CoverTallyDialog.h"
#include "DatedWeekDialog.h"
#include "ExportNames.h"

#include "engine/CoverSituation.h"
#include "foundation/DataFolder.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "timetable/Course.h"
#include "timetable/CoverBoardPage.h"
#include "timetable/CoverDay.h"
#include "timetable/CoverNoticePage.h"
#include "timetable/CoverPageWords.h"
#include "timetable/DatedChanges.h"

#include "FormText.h"

#include <QAction>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>

namespace {

using form_text::Q;

namespace words = wug::coverwords;

// The grey of candidates who do not qualify; they stay in the list with their reason instead of
// being dropped.
const QColor kLeftOut(128, 128, 128);

// Makes an empty read-only list. One whole row is selected at a time, so the current row can stand
// for the user's choice. The name is the object name, by which the widget can be found again.
QTableWidget* MakeList(const QString& name, const QStringList& heads, QWidget* parent)
{
    auto* list = new QTableWidget(0, static_cast<int>(heads.size()), parent);
    list->setObjectName(name);
    list->setHorizontalHeaderLabels(heads);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    // The last column takes the width left over, while the others fit their texts; row heights
    // follow their contents too.
    list->horizontalHeader()->setStretchLastSection(true);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

// Fills one row from the left. The row must already exist, so setRowCount comes first. The table
// takes ownership of the new items and deletes those they replace, which also drops any colour or
// tooltip the old ones had.
void SetRow(QTableWidget& list, int row, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column)
        list.setItem(row, column, new QTableWidgetItem(texts[column]));
}

// Words a lesson's periods from the first and the last alone, so they must be ascending and
// adjacent: {3, 4} gives 第3-4节, {3} is worded by PeriodText(3), and an empty list gives an empty
// string.
QString PeriodsWords(const std::vector<int>& periods)
{
    if (periods.empty())
        return {};
    if (periods.size() == 1)
        return Q(words::PeriodText(periods.front()));
    return QStringLiteral("第%1-%2节").arg(periods.front()).arg(periods.back());
}

} // namespace

// The three steps depend on their order: Build puts the messages gathered by ReadFiles on a label,
// and Show fills the widgets that Build made.
CCoverDeskForm::CCoverDeskForm(IUserDialog& dialog, const SSchoolDate& date, QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
    , m_Date(date)
    , m_Teachers(dialog)
    , m_Calendar(dialog)
    , m_Absences(dialog)
    , m_Records(dialog)
{
    setWindowTitle(QStringLiteral("调代课"));
    ReadFiles();
    Build();
    Show();
}

// Clearing the stack emits indexChanged, which is connected to UpdateButtons. In the destructor's
// body the buttons it looks up and the fields it reads still exist.
CCoverDeskForm::~CCoverDeskForm()
{
    // The commands go before the tables their writes read back.
    m_Undo.clear();
}

// Loads what the form works from and lists in m_Missing what could not be used. An unusable file
// does not stop the form from opening; the actions that need it are disabled or refused instead.
void CCoverDeskForm::ReadFiles()
{
    m_Missing.clear();
    m_Calendar.Load();
    m_Absences.Load();
    m_Records.Load();
    const QString course = Q(CDataFolder::PathOf(CCourse::kFileName));
    if (QFileInfo::exists(course)) {
        // A timetable that was read damaged is dropped again, so a non-null m_pCourse means one
        // that can be used, and the other methods need test nothing else.
        m_pCourse = std::make_unique<CCourse>(m_dialog, m_Clock);
        if (m_pCourse->IsReadDamaged())
            m_pCourse.reset();
    }
    if (!m_pCourse)
        m_Missing << QStringLiteral("没有可用的课程表(COURSE.txt): 列不出要代的课和候选教师");
    if (!m_Calendar.IsValid())
        m_Missing << QStringLiteral("校历(XL.txt)有错未读入: 星期一到星期五都算上课");
    if (!m_Absences.IsValid())
        m_Missing << QStringLiteral("请假登记(QJDJ.txt)有错未读入: 改正之前不能登记请假");
    if (!m_Records.IsValid())
        m_Missing << QStringLiteral("调代课记录(DKJL.txt)有错未读入: 改正之前不能安排");
    Situate();
}

// Without a timetable the situation stays null. That null is what the arranging methods test
// before they ask the planner anything.
void CCoverDeskForm::Situate()
{
    // The situation indexes the absences it is given: made afresh whenever
    // the files are read again, never left pointing into the records read
    // before.
    m_pSituation.reset();
    if (m_pCourse)
        m_pSituation = std::make_unique<CCoverSituation>(*m_pCourse, m_Calendar,
                                                         m_Absences.Records(), m_Records.Records());
}

QString CCoverDeskForm::MissingText() const
{
    return m_Missing.join(QLatin1Char('\n'));
}

// Finds a button by the object name given in Build. An unknown name gives null, and callers use
// the result without a test, so a name changed in Build must be changed in UpdateButtons and
// OnExchange too.
QPushButton* CCoverDeskForm::Button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// Lays out the form and connects it. The lists stay empty here; Show fills them afterwards.
void CCoverDeskForm::Build()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("日期(&D):"), this);
    m_pDate = new QDateEdit(wug::coverdates::ToQDate(m_Date), this);
    m_pDate->setObjectName(QStringLiteral("date"));
    m_pDate->setCalendarPopup(true);
    m_pDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateLabel->setBuddy(m_pDate);
    m_pDayState = new QLabel(this);
    m_pDayState->setObjectName(QStringLiteral("dayState"));
    top->addWidget(dateLabel);
    top->addWidget(m_pDate);
    top->addWidget(m_pDayState);
    top->addStretch();
    layout->addLayout(top);
    m_pMissing = new QLabel(MissingText(), this);
    m_pMissing->setObjectName(QStringLiteral("missing"));
    m_pMissing->setStyleSheet(QStringLiteral("color: #b00000"));
    m_pMissing->setVisible(!m_Missing.isEmpty());
    layout->addWidget(m_pMissing);

    const auto button = [this](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter pressed in the date field or a list
        // could click one of them and write an arrangement nobody asked for.
        b->setAutoDefault(false);
        return b;
    };

    auto* grid = new QGridLayout;
    auto* absences = new QGroupBox(QStringLiteral("请假教师"), this);
    auto* absenceLayout = new QVBoxLayout(absences);
    m_pAbsenceList = MakeList(QStringLiteral("absences"),
                              {QStringLiteral("教师"), QStringLiteral("从"), QStringLiteral("到"),
                               QStringLiteral("节次"), QStringLiteral("事由")},
                              absences);
    absenceLayout->addWidget(m_pAbsenceList);
    auto* absenceButtons = new QHBoxLayout;
    QPushButton* add = button(QStringLiteral("addAbsence"), QStringLiteral("添加请假(&A)…"));
    QPushButton* change = button(QStringLiteral("changeAbsence"), QStringLiteral("修改(&E)…"));
    QPushButton* remove = button(QStringLiteral("removeAbsence"), QStringLiteral("删除请假(&L)"));
    absenceButtons->addWidget(add);
    absenceButtons->addWidget(change);
    absenceButtons->addWidget(remove);
    absenceLayout->addLayout(absenceButtons);
    grid->addWidget(absences, 0, 0);

    auto* lessons = new QGroupBox(QStringLiteral("待安排的课"), this);
    auto* lessonLayout = new QVBoxLayout(lessons);
    m_pLessonList = MakeList(QStringLiteral("lessons"),
                             {QStringLiteral("班级"), QStringLiteral("科目"), QStringLiteral("节次"),
                              QStringLiteral("任课教师")},
                             lessons);
    lessonLayout->addWidget(m_pLessonList);
    grid->addWidget(lessons, 0, 1);

    auto* candidates = new QGroupBox(QStringLiteral("候选教师"), this);
    auto* candidateLayout = new QVBoxLayout(candidates);
    m_pCandidateList = MakeList(QStringLiteral("candidates"),
                                {QStringLiteral("教师"), QStringLiteral("说明")}, candidates);
    candidateLayout->addWidget(m_pCandidateList);
    // The candidates take the third column over both rows of the grid; the changes of the day lie
    // below the first two columns.
    grid->addWidget(candidates, 0, 2, 2, 1);

    auto* changes = new QGroupBox(QStringLiteral("当日调代课"), this);
    auto* changeLayout = new QVBoxLayout(changes);
    m_pChangeList = MakeList(QStringLiteral("changes"),
                             {QStringLiteral("节次"), QStringLiteral("班级"), QStringLiteral("科目"),
                              QStringLiteral("原任课教师"), QStringLiteral("上课教师"),
                              QStringLiteral("类别"), QStringLiteral("说明")},
                             changes);
    changeLayout->addWidget(m_pChangeList);
    grid->addWidget(changes, 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);
    layout->addLayout(grid, 1);

    auto* actions = new QHBoxLayout;
    QPushButton* substitute = button(QStringLiteral("substitute"), QStringLiteral("代课(&S)"));
    QPushButton* exchange = button(QStringLiteral("exchange"), QStringLiteral("调课(&X)…"));
    QPushButton* selfStudy = button(QStringLiteral("selfStudy"), QStringLiteral("自习(&Z)"));
    QPushButton* withdraw = button(QStringLiteral("withdraw"), QStringLiteral("撤销(&W)"));
    QPushButton* autoArrange = button(QStringLiteral("autoArrange"), QStringLiteral("自动安排(&U)"));
    QPushButton* undo = button(QStringLiteral("undo"), QStringLiteral("还原(&H)"));
    QPushButton* redo = button(QStringLiteral("redo"), QStringLiteral("重做(&R)"));
    for (QPushButton* b : {substitute, exchange, selfStudy, withdraw, autoArrange, undo, redo})
        actions->addWidget(b);
    actions->addStretch();
    layout->addLayout(actions);

    auto* outputs = new QHBoxLayout;
    QPushButton* printNotices = button(QStringLiteral("printNotices"), QStringLiteral("打印通知单(&P)…"));
    QPushButton* pdfNotices = button(QStringLiteral("pdfNotices"), QStringLiteral("通知单PDF(&F)…"));
    QPushButton* printBoard = button(QStringLiteral("printBoard"), QStringLiteral("打印一览(&B)…"));
    QPushButton* pdfBoard = button(QStringLiteral("pdfBoard"), QStringLiteral("一览PDF(&G)…"));
    QPushButton* week = button(QStringLiteral("weekPages"), QStringLiteral("周课表(&K)…"));
    QPushButton* tally = button(QStringLiteral("tally"), QStringLiteral("代课统计(&T)…"));
    QPushButton* close = button(QStringLiteral("close"), QStringLiteral("关闭(&C)"));
    for (QPushButton* b : {printNotices, pdfNotices, printBoard, pdfBoard, week, tally})
        outputs->addWidget(b);
    outputs->addStretch();
    outputs->addWidget(close);
    layout->addLayout(outputs);

    // The pages are made when the helper asks for them, so a print follows the date and the
    // records of that moment, not those at the time of Build.
    m_pNoticePrint = new CPrintHelper(*this, m_dialog, [this] { return NoticePages(); });
    m_pBoardPrint = new CPrintHelper(*this, m_dialog, [this] { return BoardPages(); });

    // The field's signal leads to SetDate, which also sets the field; the comparisons in SetDate
    // end that circle.
    connect(m_pDate, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { SetDate(wug::coverdates::FromQDate(d)); });
    // The first argument of currentCellChanged is the new row, -1 when no cell is current. Moving
    // sideways within a row emits it too, which merely chooses the same row again.
    connect(m_pLessonList, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { ChooseLesson(row); });
    connect(m_pCandidateList, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { ChooseCandidate(row); });
    // The choice is set first because Substitute takes the teacher from m_nCandidate. This path
    // does not pass through the 代课 button, so Substitute checks its conditions itself.
    connect(m_pCandidateList, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        ChooseCandidate(row);
        Substitute();
    });
    connect(m_pChangeList, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { ChooseChange(row); });
    connect(add, &QPushButton::clicked, this, &CCoverDeskForm::OnAddAbsence);
    connect(change, &QPushButton::clicked, this, &CCoverDeskForm::OnChangeAbsence);
    connect(remove, &QPushButton::clicked, this,
            [this] { RemoveAbsence(m_pAbsenceList->currentRow()); });
    connect(substitute, &QPushButton::clicked, this, [this] { Substitute(); });
    connect(exchange, &QPushButton::clicked, this, &CCoverDeskForm::OnExchange);
    connect(selfStudy, &QPushButton::clicked, this, [this] { SelfStudy(); });
    connect(withdraw, &QPushButton::clicked, this, [this] { Withdraw(); });
    connect(autoArrange, &QPushButton::clicked, this, [this] { AutoArrange(); });
    connect(undo, &QPushButton::clicked, &m_Undo, &QUndoStack::undo);
    connect(redo, &QPushButton::clicked, &m_Undo, &QUndoStack::redo);
    // QUndoStack::push runs the command's redo before it moves its index. The UpdateButtons
    // reached through Show during the write therefore still sees the old canUndo and canRedo; this
    // signal, sent after the index has moved, brings 还原 and 重做 up to date.
    connect(&m_Undo, &QUndoStack::indexChanged, this, [this] { UpdateButtons(); });
    // A button holds one shortcut, and setting its text sets that shortcut from the letter after
    // "&". These lines must therefore follow the making of the buttons, and a later setText would
    // replace the keys.
    undo->setShortcut(QKeySequence::Undo);
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(printNotices, &QPushButton::clicked, m_pNoticePrint, &CPrintHelper::OnFilePrint);
    connect(pdfNotices, &QPushButton::clicked, m_pNoticePrint, &CPrintHelper::OnExportPdf);
    connect(printBoard, &QPushButton::clicked, m_pBoardPrint, &CPrintHelper::OnFilePrint);
    connect(pdfBoard, &QPushButton::clicked, m_pBoardPrint, &CPrintHelper::OnExportPdf);
    connect(week, &QPushButton::clicked, this, &CCoverDeskForm::OnWeekPages);
    connect(tally, &QPushButton::clicked, this, &CCoverDeskForm::OnTally);
    // Arrangements are written as they are made, so closing has nothing left to save or to ask.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(1180, 720);
}

// Moves the form to another date, whether the call comes from the date field or from code. A call
// with the date already shown does nothing.
void CCoverDeskForm::SetDate(const SSchoolDate& date)
{
    if (date == m_Date)
        return;
    // m_Date is set before the field. When setDate then emits dateChanged, the nested SetDate
    // finds the dates equal and returns, so the lists are filled once and not twice.
    m_Date = date;
    if (m_pDate->date() != wug::coverdates::ToQDate(date))
        m_pDate->setDate(wug::coverdates::ToQDate(date));
    // The choices are row numbers in the lists of the old date and mean nothing on the new one.
    // Show then picks the first open lesson, if there is one.
    m_nLesson = m_nCandidate = m_nChange = -1;
    Show();
}

// Falls back to the id when the teacher is not found or has an empty name, so that a record naming
// such a teacher can still be told apart on screen and on paper.
std::string CCoverDeskForm::NameOf(const std::string& teacherId) const
{
    std::string name;
    if (m_Teachers.GetName(teacherId, name) && !name.empty())
        return name;
    return teacherId;
}

// The wording for the lists and the exchange menu: the situation's when there is one, the plain
// name otherwise. Undo texts, change notes and printed pages use NameOf directly.
std::string CCoverDeskForm::TeacherWords(const std::string& teacherId) const
{
    if (m_pSituation)
        return m_pSituation->TeacherWords(teacherId);
    return NameOf(teacherId);
}

std::string CCoverDeskForm::SchoolName() const
{
    return wug::exportnames::SchoolName(Q(CDataFolder::Get())).toStdString();
}

// Fills everything for m_Date from the tables in memory; it reads no file, so a write must be
// followed by Load and Situate before this. Open lessons come before candidates, because the
// ranking is made for the lesson chosen among them.
void CCoverDeskForm::Show()
{
    // The day.
    const int timetableDay = m_Calendar.TimetableDay(m_Date);
    QString state;
    // Day 0 means no lessons. A day other than the date's own weekday is a moved school day: if
    // the calendar gives 2 for a date whose Weekday() is 6, the label says that the timetable of
    // day 2 is followed.
    if (timetableDay == 0)
        state = Q(CCoverDay::kNoSchool);
    else if (m_Date.Weekday() != timetableDay)
        state = QStringLiteral("调休: 按%1的课表上课").arg(Q(wug::DayName(timetableDay)));
    else
        state = Q(wug::DayName(timetableDay));
    m_pDayState->setText(state);

    // The absences of the date.
    m_AbsenceIndex.clear();
    const std::vector<SAbsence>& absences = m_Absences.Records();
    for (std::size_t i = 0; i < absences.size(); ++i)
        if (absences[i].Covers(m_Date))
            m_AbsenceIndex.push_back(static_cast<int>(i));
    m_pAbsenceList->setRowCount(static_cast<int>(m_AbsenceIndex.size()));
    // A row is not a position in the file's records. If records 1 and 4 cover the date,
    // m_AbsenceIndex is {1, 4} and row 1 shows record 4; changing and removing go back through the
    // same index.
    for (std::size_t row = 0; row < m_AbsenceIndex.size(); ++row) {
        const SAbsence& a = absences[static_cast<std::size_t>(m_AbsenceIndex[row])];
        SetRow(*m_pAbsenceList, static_cast<int>(row),
               {Q(TeacherWords(a.teacherId)), Q(a.from.Text()), Q(a.to.Text()),
                Q(CAbsences::PeriodsText(a.periods)), Q(a.reason)});
    }

    // The lessons still to cover.
    m_Open.clear();
    // The list stays empty when the records could not be read, since it would not be known which
    // lessons are already arranged.
    if (m_pSituation && m_Records.IsValid())
        m_Open = CCoverPlanner(*m_pSituation).OpenLessons(m_Date);
    // Filling the list and setting its current cell would emit currentCellChanged, and
    // ChooseLesson would rank candidates halfway through. The signals stay blocked until m_Open,
    // the rows and m_nLesson agree.
    m_pLessonList->blockSignals(true);
    m_pLessonList->setRowCount(static_cast<int>(m_Open.size()));
    for (std::size_t row = 0; row < m_Open.size(); ++row) {
        const SCoverLesson& lesson = m_Open[row];
        SetRow(*m_pLessonList, static_cast<int>(row),
               {Q(m_pSituation->ClassWords(lesson.grade, lesson.classNo)), Q(lesson.subject),
                PeriodsWords(lesson.periods), Q(TeacherWords(lesson.teacherId))});
    }
    // Keeps the chosen row where it can, so the desk can be worked down lesson by lesson. With row
    // 3 of four lessons chosen and that lesson arranged, three remain and the choice becomes row
    // 2. With none left it is -1, which leaves no current cell.
    if (m_nLesson >= static_cast<int>(m_Open.size()))
        m_nLesson = m_Open.empty() ? -1 : static_cast<int>(m_Open.size()) - 1;
    if (m_nLesson < 0 && !m_Open.empty())
        m_nLesson = 0;
    m_pLessonList->setCurrentCell(m_nLesson, 0);
    m_pLessonList->blockSignals(false);

    // The changes of the date, by period and class.
    m_ChangeIndex.clear();
    const std::vector<SCoverRecord>& records = m_Records.Records();
    const CDatedChanges dated(records, m_Date);
    std::vector<int> stale;
    // Finding stale records takes a timetable to compare them with; without one no row is marked.
    if (m_pCourse)
        stale = CCoverDay(*m_pCourse, m_Calendar, records, m_Date).StaleRecords();
    m_pChangeList->blockSignals(true);
    m_pChangeList->setRowCount(static_cast<int>(dated.All().size()));
    int row = 0;
    for (const SDatedChange& change : dated.All()) {
        // change.record points into the vector given to CDatedChanges, so the distance from its
        // start is the record's position. This holds only while both use the same vector, which is
        // why records is one reference used throughout. Withdraw hands this position to the
        // planner.
        const int index = static_cast<int>(change.record - records.data());
        m_ChangeIndex.push_back(index);
        QString note = Q(words::ChangeNote(*change.record, [this](const std::string& id) {
            return NameOf(id);
        }));
        // The stale mark goes before the change's own note, joined by "; " when there is one.
        if (std::find(stale.begin(), stale.end(), index) != stale.end())
            note = Q(CCoverDay::kStale) + (note.isEmpty() ? QString() : QStringLiteral("; ") + note);
        SetRow(*m_pChangeList, row++,
               {Q(words::PeriodText(change.period)), Q(words::ClassText(change.grade, change.classNo)),
                Q(change.subject), Q(TeacherWords(change.ownerId)),
                change.teacherId.empty() ? QStringLiteral("-") : Q(TeacherWords(change.teacherId)),
                Q(CCoverRecords::KindText(change.kind)), note});
    }
    // Unlike the lessons, no neighbouring row is taken when the chosen one has gone off the end:
    // 撤销 stays disabled until the user picks a change.
    if (m_nChange >= static_cast<int>(m_ChangeIndex.size()))
        m_nChange = -1;
    m_pChangeList->setCurrentCell(m_nChange, 0);
    m_pChangeList->blockSignals(false);

    ShowCandidates();
}

// Ranks the teachers for the chosen lesson and picks the first when that one qualifies. With no
// lesson or no situation the list is emptied. Show and ChooseLesson both end here, so this is also
// where the buttons are brought up to date.
void CCoverDeskForm::ShowCandidates()
{
    m_Candidates.clear();
    const SCoverLesson* lesson = ChosenLesson();
    if (lesson && m_pSituation)
        m_Candidates = CCoverRanking(*m_pSituation).Rank(*lesson);
    m_pCandidateList->blockSignals(true);
    m_pCandidateList->setRowCount(static_cast<int>(m_Candidates.size()));
    for (std::size_t row = 0; row < m_Candidates.size(); ++row) {
        const SCoverCandidate& c = m_Candidates[row];
        SetRow(*m_pCandidateList, static_cast<int>(row),
               {Q(c.name), Q(c.qualifies ? c.Words() : c.reason)});
        // A candidate who does not qualify shows the reason in place of the usual words, in grey.
        // The loop covers the list's two columns. Such a row can still be chosen; whether the
        // substitution goes through then rests on change.done in Apply.
        if (!c.qualifies)
            for (int column = 0; column < 2; ++column) {
                QTableWidgetItem* item = m_pCandidateList->item(static_cast<int>(row), column);
                item->setForeground(kLeftOut);
                item->setToolTip(Q(c.reason));
            }
    }
    // Only the first row is looked at: if it does not qualify, nothing is chosen and 代课 stays
    // disabled, even with other rows in the list.
    m_nCandidate = !m_Candidates.empty() && m_Candidates.front().qualifies ? 0 : -1;
    m_pCandidateList->setCurrentCell(m_nCandidate, 0);
    m_pCandidateList->blockSignals(false);
    UpdateButtons();
}

// Derives the state of the buttons from the choices and from which files could be read. It must
// run after any change to m_nLesson, m_nCandidate, m_nChange or the undo stack.
void CCoverDeskForm::UpdateButtons()
{
    const bool records = m_pSituation && m_Records.IsValid();
    const bool lesson = records && ChosenLesson();
    Button(QStringLiteral("substitute"))->setEnabled(lesson && m_nCandidate >= 0);
    Button(QStringLiteral("exchange"))->setEnabled(lesson);
    Button(QStringLiteral("selfStudy"))->setEnabled(lesson);
    Button(QStringLiteral("autoArrange"))->setEnabled(records && !m_Open.empty());
    Button(QStringLiteral("withdraw"))->setEnabled(records && m_nChange >= 0);
    // The week pages need the timetable alone, so they stay open when the cover records are in
    // error.
    Button(QStringLiteral("weekPages"))->setEnabled(m_pCourse != nullptr);
    const bool absences = m_Absences.IsValid();
    Button(QStringLiteral("addAbsence"))->setEnabled(absences);
    Button(QStringLiteral("changeAbsence"))->setEnabled(absences && !m_AbsenceIndex.empty());
    Button(QStringLiteral("removeAbsence"))->setEnabled(absences && !m_AbsenceIndex.empty());
    Button(QStringLiteral("undo"))->setEnabled(m_Undo.canUndo());
    Button(QStringLiteral("redo"))->setEnabled(m_Undo.canRedo());
}

// Null when nothing is chosen or the row is out of range. The pointer leads into m_Open and lasts
// only until the next Show, so methods that write copy the lesson first.
const SCoverLesson* CCoverDeskForm::ChosenLesson() const
{
    if (m_nLesson < 0 || m_nLesson >= static_cast<int>(m_Open.size()))
        return nullptr;
    return &m_Open[static_cast<std::size_t>(m_nLesson)];
}

// Serves both the list's signal and a direct call. In the second case the list is moved to the row
// with its signals blocked, or it would call back here and rank twice. The range is checked later,
// in ChosenLesson.
void CCoverDeskForm::ChooseLesson(int row)
{
    m_nLesson = row;
    if (m_pLessonList->currentRow() != row) {
        m_pLessonList->blockSignals(true);
        m_pLessonList->setCurrentCell(row, 0);
        m_pLessonList->blockSignals(false);
    }
    ShowCandidates();
}

// A row outside the candidates counts as no choice, -1, and the list's current cell is made to
// follow.
void CCoverDeskForm::ChooseCandidate(int row)
{
    m_nCandidate = row >= 0 && row < static_cast<int>(m_Candidates.size()) ? row : -1;
    if (m_pCandidateList->currentRow() != m_nCandidate) {
        m_pCandidateList->blockSignals(true);
        m_pCandidateList->setCurrentCell(m_nCandidate, 0);
        m_pCandidateList->blockSignals(false);
    }
    UpdateButtons();
}

void CCoverDeskForm::ChooseChange(int row)
{
    m_nChange = row >= 0 && row < static_cast<int>(m_ChangeIndex.size()) ? row : -1;
    UpdateButtons();
}

// The single way by which cover records are changed. It returns true when the write succeeded; a
// change the planner refused is reported with its reason and never reaches the undo stack.
bool CCoverDeskForm::Apply(const SCoverChange& change, const QString& text)
{
    // A file that could not be read whole is never written over from here.
    if (!m_Records.IsValid())
        return false;
    if (!change.done) {
        m_dialog.Report(change.reason.empty() ? std::string("不能这样安排") : change.reason);
        return false;
    }
    // push runs the command before it returns, and the callback leaves the result in m_bLastWrite.
    // It starts as false so that a command that never calls back counts as not written.
    m_bLastWrite = false;
    m_Undo.push(new CCoverRecordsCommand(m_dialog, text, m_Records.Records(), change.records,
                                         [this](bool ok) { AfterRecordsWrite(ok); }));
    return m_bLastWrite;
}

// Load replaces the records the situation was made from, so Situate must come between it and Show,
// which asks the situation for the open lessons.
void CCoverDeskForm::AfterRecordsWrite(bool ok)
{
    m_bLastWrite = ok;
    // What is on disk is what the form shows, written or not.
    m_Records.Load();
    Situate();
    Show();
}

bool CCoverDeskForm::Substitute()
{
    const SCoverLesson* lesson = ChosenLesson();
    if (!lesson || !m_pSituation || m_nCandidate < 0
        || m_nCandidate >= static_cast<int>(m_Candidates.size()))
        return false;
    // Lesson and teacher id are copied because Apply leads to Show, which clears m_Open and
    // m_Candidates, the vectors that both come from.
    const SCoverLesson chosen = *lesson;
    const std::string coverId = m_Candidates[static_cast<std::size_t>(m_nCandidate)].teacherId;
    const SCoverChange change = CCoverPlanner(*m_pSituation).Substitute(chosen, coverId);
    return Apply(change, QStringLiteral("代课 %1 %2 %3")
                             .arg(Q(m_pSituation->ClassWords(chosen.grade, chosen.classNo)),
                                  PeriodsWords(chosen.periods), Q(NameOf(coverId))));
}

bool CCoverDeskForm::SelfStudy()
{
    const SCoverLesson* lesson = ChosenLesson();
    if (!lesson || !m_pSituation)
        return false;
    const SCoverLesson chosen = *lesson;
    return Apply(CCoverPlanner(*m_pSituation).SelfStudy(chosen),
                 QStringLiteral("自习 %1 %2")
                     .arg(Q(m_pSituation->ClassWords(chosen.grade, chosen.classNo)),
                          PeriodsWords(chosen.periods)));
}

std::vector<SExchangeOption> CCoverDeskForm::ExchangeOptions() const
{
    const SCoverLesson* lesson = ChosenLesson();
    if (!lesson || !m_pSituation)
        return {};
    return CCoverPlanner(*m_pSituation).Exchanges(*lesson);
}

bool CCoverDeskForm::Exchange(const SExchangeOption& option)
{
    const SCoverLesson* lesson = ChosenLesson();
    if (!lesson || !m_pSituation)
        return false;
    const SCoverLesson chosen = *lesson;
    return Apply(CCoverPlanner(*m_pSituation).Exchange(chosen, option),
                 QStringLiteral("调课 %1 %2 ↔ %3 %4")
                     .arg(Q(m_pSituation->ClassWords(chosen.grade, chosen.classNo)),
                          PeriodsWords(chosen.periods), Q(words::ShortDateText(option.date)),
                          Q(words::PeriodText(option.period))));
}

// Offers the possible exchanges in a menu just below the button. Each entry carries its index in
// options, a local copy that stays unchanged while the menu is open. Closing the menu without a
// choice gives null and changes nothing.
void CCoverDeskForm::OnExchange()
{
    const std::vector<SExchangeOption> options = ExchangeOptions();
    if (options.empty()) {
        m_dialog.Report("这节课在本周没有可以对调的课");
        return;
    }
    QMenu menu(this);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const SExchangeOption& o = options[i];
        menu.addAction(QStringLiteral("%1 %2 %3 %4")
                           .arg(Q(words::DateText(o.date)), Q(words::PeriodText(o.period)),
                                Q(o.subject), Q(TeacherWords(o.teacherId))))
            ->setData(static_cast<int>(i));
    }
    QPushButton* button = Button(QStringLiteral("exchange"));
    QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    if (chosen)
        Exchange(options[static_cast<std::size_t>(chosen->data().toInt())]);
}

// Takes back the chosen change. m_nChange is a row of the day's list and the planner wants a
// position among all the records: with m_ChangeIndex {5, 9}, row 1 withdraws record 9.
bool CCoverDeskForm::Withdraw()
{
    if (!m_pSituation || m_nChange < 0 || m_nChange >= static_cast<int>(m_ChangeIndex.size()))
        return false;
    const int index = m_ChangeIndex[static_cast<std::size_t>(m_nChange)];
    const SCoverRecord record = m_Records.Records()[static_cast<std::size_t>(index)];
    return Apply(CCoverPlanner(*m_pSituation).Withdraw(index),
                 QStringLiteral("撤销 %1 %2 %3")
                     .arg(Q(words::ClassText(record.grade, record.classNo)),
                          Q(words::PeriodText(record.period)),
                          Q(CCoverRecords::KindText(record.kind))));
}

// Lets the planner cover the open lessons of the date together. When nothing could be assigned,
// the message tells a day without lessons to cover from one where no teacher is available, and
// nothing is written.
bool CCoverDeskForm::AutoArrange()
{
    if (!m_pSituation)
        return false;
    const SCoverPlan plan = CCoverPlanner(*m_pSituation).AutoPlan(m_Date);
    if (plan.assignments.empty()) {
        m_dialog.Report(plan.unplaced.empty() ? "这天没有要代的课"
                                              : "没有教师可以代这天的课, 请用调课或自习");
        return false;
    }
    // The whole plan is one command, so a single 还原 takes all of it back. With four assignments
    // and one lesson unplaced, the command reads 自动安排 4 节 and the user is then told that 1
    // remains, but only if the write succeeded.
    const bool done = Apply(plan.change, QStringLiteral("自动安排 %1 节").arg(plan.assignments.size()));
    if (done && !plan.unplaced.empty())
        m_dialog.Inform(QStringLiteral("还有 %1 节课没有教师可代, 请用调课或自习")
                            .arg(plan.unplaced.size())
                            .toStdString());
    return done;
}

// Pairs of id and label for the absence dialog. The label adds the id in brackets so that teachers
// with the same name can be told apart; entries that GetTeacherAt does not give are skipped.
std::vector<std::pair<std::string, std::string>> CCoverDeskForm::TeacherChoices() const
{
    std::vector<std::pair<std::string, std::string>> choices;
    for (int i = 0; i < m_Teachers.GetCount(); ++i) {
        std::string id;
        std::string name;
        std::string sex;
        int year = 0;
        if (m_Teachers.GetTeacherAt(i, id, name, year, sex))
            choices.emplace_back(id, name + "(" + id + ")");
    }
    return choices;
}

// The counterpart of Apply for the absences: it takes the complete new list, refuses when the file
// could not be read, and gets the result through m_bLastWrite in the same way.
bool CCoverDeskForm::ApplyAbsences(std::vector<SAbsence> after, const QString& text)
{
    if (!m_Absences.IsValid())
        return false;
    m_bLastWrite = false;
    m_Undo.push(new CAbsencesCommand(m_dialog, text, m_Absences.Records(), std::move(after),
                                     [this](bool ok) { AfterAbsencesWrite(ok); }));
    return m_bLastWrite;
}

// An absence decides which lessons are open, so the situation is made again here too, before Show
// asks it for them.
void CCoverDeskForm::AfterAbsencesWrite(bool ok)
{
    m_bLastWrite = ok;
    m_Absences.Load();
    Situate();
    Show();
}

bool CCoverDeskForm::AddAbsence(const SAbsence& absence)
{
    std::vector<SAbsence> after = m_Absences.Records();
    after.push_back(absence);
    // A new absence has not been read from any line of the file, whatever the number the caller's
    // copy carries.
    after.back().line = 0;
    return ApplyAbsences(std::move(after),
                         QStringLiteral("登记请假 %1").arg(Q(NameOf(absence.teacherId))));
}

// Replaces the record in its place, so the order of the others is kept. The row is one of the
// date's list and is translated through m_AbsenceIndex.
bool CCoverDeskForm::ChangeAbsence(int row, const SAbsence& absence)
{
    if (row < 0 || row >= static_cast<int>(m_AbsenceIndex.size()))
        return false;
    std::vector<SAbsence> after = m_Absences.Records();
    after[static_cast<std::size_t>(m_AbsenceIndex[static_cast<std::size_t>(row)])] = absence;
    return ApplyAbsences(std::move(after),
                         QStringLiteral("修改请假 %1").arg(Q(NameOf(absence.teacherId))));
}

bool CCoverDeskForm::RemoveAbsence(int row)
{
    if (row < 0 || row >= static_cast<int>(m_AbsenceIndex.size()))
        return false;
    std::vector<SAbsence> after = m_Absences.Records();
    const auto at = after.begin() + m_AbsenceIndex[static_cast<std::size_t>(row)];
    // Copied before the erase, which makes the iterator invalid; the undo text still needs the
    // teacher.
    const std::string teacherId = at->teacherId;
    after.erase(at);
    return ApplyAbsences(std::move(after), QStringLiteral("删除请假 %1").arg(Q(NameOf(teacherId))));
}

// Starts the dialog with the likely case, an absence on the shown date alone in periods 1 to 7,
// which the clerk can alter. Nothing is stored unless the dialog is accepted.
void CCoverDeskForm::OnAddAbsence()
{
    SAbsence absence;
    absence.from = absence.to = m_Date;
    absence.periods = {1, 2, 3, 4, 5, 6, 7};
    absence.reason = "病假";
    CAbsenceDialog dialog(m_dialog, TeacherChoices(), absence, this);
    if (dialog.exec() == QDialog::Accepted)
        AddAbsence(dialog.Absence());
}

void CCoverDeskForm::OnChangeAbsence()
{
    // The button is enabled as soon as the date has an absence, even with no row selected, so the
    // row is checked again here.
    const int row = m_pAbsenceList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_AbsenceIndex.size()))
        return;
    CAbsenceDialog dialog(m_dialog, TeacherChoices(),
                          m_Absences.Records()[static_cast<std::size_t>(m_AbsenceIndex[static_cast<std::size_t>(row)])],
                          this);
    if (dialog.exec() == QDialog::Accepted)
        ChangeAbsence(row, dialog.Absence());
}

// One page for each teacher whom the changes of the date concern. The names are looked up now and
// handed over in a map, so drawing needs neither the form nor the teachers' table.
CPrintHelper::SPages CCoverDeskForm::NoticePages() const
{
    CPrintHelper::SPages pages;
    const CDatedChanges changes(m_Records.Records(), m_Date);
    pages.count = static_cast<int>(changes.Teachers().size());
    std::map<std::string, std::string> names;
    for (const SCoverRecord& record : m_Records.Records()) {
        names[record.teacherId] = NameOf(record.teacherId);
        names[record.coverId] = NameOf(record.coverId);
    }
    pages.title = QStringLiteral("代课通知单-%1").arg(Q(m_Date.Text()));
    // Everything is captured by value, so the pages stay as they were asked for even if the form
    // moves on. CDatedChanges is made again inside because its changes point into the vector it is
    // given, and here that must be the captured copy.
    pages.draw = [records = m_Records.Records(), date = m_Date, school = SchoolName(),
                  names](IDrawSurface& surface) {
        const CDatedChanges dated(records, date);
        CCoverNoticePage::Draw(
            surface, school, dated,
            [&names](const std::string& id) {
                const auto found = names.find(id);
                return found == names.end() ? id : found->second;
            },
            CCourse::kPageWidth, CCourse::kPageHeight);
    };
    return pages;
}

// The overview of the day, drawn from captured copies like the notices, with the date's absences
// added. Their teachers go into the name map as well, since an absent teacher may have no cover
// record yet.
CPrintHelper::SPages CCoverDeskForm::BoardPages() const
{
    CPrintHelper::SPages pages;
    const CDatedChanges changes(m_Records.Records(), m_Date);
    std::vector<SAbsence> absences;
    std::map<std::string, std::string> names;
    for (const SAbsence& absence : m_Absences.Records())
        if (absence.Covers(m_Date)) {
            absences.push_back(absence);
            names[absence.teacherId] = NameOf(absence.teacherId);
        }
    for (const SCoverRecord& record : m_Records.Records()) {
        names[record.teacherId] = NameOf(record.teacherId);
        names[record.coverId] = NameOf(record.coverId);
    }
    // The count depends on the number of changes and absences and on the page height. Draw must be
    // given the same height and the same data, or the pages counted and the pages drawn would
    // differ.
    pages.count = CCoverBoardPage::PageCount(static_cast<int>(changes.All().size()),
                                             static_cast<int>(absences.size()), CCourse::kPageHeight);
    pages.title = QStringLiteral("当日调代课一览-%1").arg(Q(m_Date.Text()));
    pages.draw = [records = m_Records.Records(), date = m_Date, school = SchoolName(), absences,
                  names](IDrawSurface& surface) {
        const CDatedChanges dated(records, date);
        CCoverBoardPage::Draw(
            surface, school, dated, absences,
            [&names](const std::string& id) {
                const auto found = names.find(id);
                return found == names.end() ? id : found->second;
            },
            CCourse::kPageWidth, CCourse::kPageHeight);
    };
    return pages;
}

// The timetable is checked here as well as by the button's state, because the dialog is given a
// reference to it and a null pointer must not be dereferenced.
void CCoverDeskForm::OnWeekPages()
{
    if (!m_pCourse) {
        m_dialog.Report("没有可用的课程表(COURSE.txt), 不能显示周课表");
        return;
    }
    CDatedWeekDialog dialog(m_dialog, *m_pCourse, m_Calendar, m_Records.Records(), m_Date, this);
    dialog.exec();
}

// The tally is given all the records, not just those of the shown date; m_Date goes along as a
// separate argument.
void CCoverDeskForm::OnTally()
{
    CCoverTallyDialog dialog(m_dialog, m_Records.Records(), m_Teachers, m_Date, this);
    dialog.exec();
}
