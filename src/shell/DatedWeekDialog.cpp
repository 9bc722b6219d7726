#include "DatedWeekDialog.h"

#include "CoverDates.h"
#include "ExportNames.h"
#include "SheetPainter.h"

#include "TimetableBook.h"
#include "WorkbookWriter.h"

#include "foundation/DataFolder.h"
#include "foundation/UserDialog.h"
#include "schooldata/SchoolCalendar.h"
#include "timetable/Course.h"
#include "timetable/Course_Element.h"
#include "timetable/CoverPageWords.h"
#include "timetable/DatedTimetable.h"
#include "timetable/DatedWeekPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

namespace words = wug::coverwords;

// The page on screen: A4 landscape at 0.4 pixel a unit.
constexpr int kImageWidth = 1188;
constexpr int kImageHeight = 840;

} // namespace

CDatedWeekDialog::CDatedWeekDialog(IUserDialog& dialog, const CCourse& course,
                                   const CSchoolCalendar& calendar,
                                   const std::vector<SCoverRecord>& records,
                                   const SSchoolDate& date, QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
    , m_course(course)
    , m_calendar(calendar)
    , m_records(records)
    , m_Date(date)
{
    setWindowTitle(QStringLiteral("周课表"));
    for (int i = 0; i < course.GetCount(); ++i) {
        const CCourse_Element* element = course.GetTimetableAt(i);
        m_Entries.push_back({false, element->m_nGradeNo, element->m_nClassNo, {},
                             words::ClassText(element->m_nGradeNo, element->m_nClassNo)});
    }
    for (int i = 0; i < course.Teachers().GetCount(); ++i) {
        std::string id;
        std::string name;
        std::string sex;
        int year = 0;
        if (course.Teachers().GetTeacherAt(i, id, name, year, sex))
            m_Entries.push_back({true, 0, 0, id, name + "(" + id + ")"});
    }

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* whoLabel = new QLabel(QStringLiteral("班级或教师(&W):"), this);
    m_pWho = new QComboBox(this);
    m_pWho->setObjectName(QStringLiteral("who"));
    for (const SEntry& entry : m_Entries)
        m_pWho->addItem(QString::fromStdString(entry.words));
    whoLabel->setBuddy(m_pWho);
    auto* dateLabel = new QLabel(QStringLiteral("日期(&D):"), this);
    m_pDate = new QDateEdit(wug::coverdates::ToQDate(date), this);
    m_pDate->setObjectName(QStringLiteral("date"));
    m_pDate->setCalendarPopup(true);
    m_pDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateLabel->setBuddy(m_pDate);
    top->addWidget(whoLabel);
    top->addWidget(m_pWho, 1);
    top->addWidget(dateLabel);
    top->addWidget(m_pDate);
    layout->addLayout(top);

    m_pPage = new QLabel(this);
    m_pPage->setObjectName(QStringLiteral("page"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_pPage);
    scroll->setWidgetResizable(false);
    layout->addWidget(scroll, 1);

    m_pPrint = new CPrintHelper(*this, m_dialog, [this] { return Pages(); });
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("print"), QStringLiteral("打印(&P)…")), &QPushButton::clicked,
            m_pPrint, &CPrintHelper::OnFilePrint);
    connect(button(QStringLiteral("pdf"), QStringLiteral("导出PDF(&F)…")), &QPushButton::clicked,
            m_pPrint, &CPrintHelper::OnExportPdf);
    connect(button(QStringLiteral("xlsx"), QStringLiteral("导出Excel(&E)…")),
            &QPushButton::clicked, this, &CDatedWeekDialog::OnExportWorkbook);
    buttons->addStretch();
    connect(button(QStringLiteral("close"), QStringLiteral("关闭(&C)")), &QPushButton::clicked,
            this, &QDialog::accept);
    layout->addLayout(buttons);

    connect(m_pWho, &QComboBox::currentIndexChanged, this, [this](int index) { Choose(index); });
    connect(m_pDate, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { SetDate(wug::coverdates::FromQDate(d)); });
    resize(1240, 940);
    Redraw();
}

void CDatedWeekDialog::Choose(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Entries.size()))
        return;
    m_nChosen = index;
    if (m_pWho->currentIndex() != index)
        m_pWho->setCurrentIndex(index);
    Redraw();
}

void CDatedWeekDialog::SetDate(const SSchoolDate& date)
{
    m_Date = date;
    if (m_pDate->date() != wug::coverdates::ToQDate(date))
        m_pDate->setDate(wug::coverdates::ToQDate(date));
    Redraw();
}

std::string CDatedWeekDialog::NameOf(const std::string& teacherId) const
{
    std::string name;
    if (m_course.Teachers().GetName(teacherId, name) && !name.empty())
        return name;
    return teacherId;
}

CPrintHelper::SPages CDatedWeekDialog::Pages() const
{
    CPrintHelper::SPages pages;
    if (m_Entries.empty())
        return pages;
    const SEntry& entry = m_Entries[static_cast<std::size_t>(m_nChosen)];
    const CDatedTimetable dated(m_course, m_calendar, m_records);
    const SDatedWeek week = entry.teacher ? dated.TeacherWeek(entry.teacherId, m_Date)
                                          : dated.ClassWeek(entry.grade, entry.classNo, m_Date);
    const std::string caption = CDatedWeekPage::Caption(
        entry.teacher ? NameOf(entry.teacherId) : entry.words, week);
    const auto who = entry.teacher ? CDatedWeekPage::EWho::Teacher : CDatedWeekPage::EWho::Class;
    pages.count = 1;
    pages.title = QString::fromStdString(caption);
    pages.draw = [this, week, who, caption](IDrawSurface& surface) {
        CDatedWeekPage::Draw(
            surface, week, who, caption, [this](const std::string& id) { return NameOf(id); },
            CCourse::kPageWidth, CCourse::kPageHeight, 1);
    };
    return pages;
}

STimetableSheet CDatedWeekDialog::Sheet() const
{
    STimetableSheet sheet;
    if (m_Entries.empty())
        return sheet;
    const SEntry& entry = m_Entries[static_cast<std::size_t>(m_nChosen)];
    const CDatedTimetable dated(m_course, m_calendar, m_records);
    const SDatedWeek week = entry.teacher ? dated.TeacherWeek(entry.teacherId, m_Date)
                                          : dated.ClassWeek(entry.grade, entry.classNo, m_Date);
    const auto who = entry.teacher ? CDatedWeekPage::EWho::Teacher : CDatedWeekPage::EWho::Class;
    sheet.caption = CDatedWeekPage::Caption(entry.teacher ? NameOf(entry.teacherId) : entry.words,
                                            week);
    sheet.name = (entry.teacher ? NameOf(entry.teacherId) : entry.words) + " "
        + CDatedTimetable::MondayOf(m_Date).Text();
    const auto fill = [this, who](const SDatedWeekDay::SCell& lesson, SSheetCell& cell) {
        CDatedWeekPage::CellLines(lesson, who, [this](const std::string& id) { return NameOf(id); },
                                  cell.line1, cell.line2);
        if (lesson.mark != ECoverMark::None)
            cell.mark = CCoverDay::MarkWords(lesson.mark);
    };
    for (int day = 0; day < 5; ++day) {
        const SDatedWeekDay& dated = week.days[static_cast<std::size_t>(day)];
        for (int period = 1; period <= 7; ++period) {
            SSheetCell& cell = sheet.week[static_cast<std::size_t>(day)][static_cast<std::size_t>(period - 1)];
            if (!dated.IsSchoolDay()) {
                cell.line1 = CDatedWeekPage::kNoSchool;
                continue;
            }
            fill(dated.cells[static_cast<std::size_t>(period)], cell);
        }
    }
    // A Saturday or Sunday that is a make-up day, right of Friday.
    for (const int day : CDatedWeekPage::ShownDays(week)) {
        if (day < 5)
            continue;
        const SDatedWeekDay& dated = week.days[static_cast<std::size_t>(day)];
        SSheetExtraDay& extra = sheet.extraDays.emplace_back();
        extra.head = CDatedWeekPage::MakeUpHead(dated) + " " + CDatedWeekPage::MakeUpRuns(dated);
        for (int period = 1; period <= 7; ++period)
            fill(dated.cells[static_cast<std::size_t>(period)],
                 extra.cells[static_cast<std::size_t>(period - 1)]);
    }
    return sheet;
}

bool CDatedWeekDialog::WriteWorkbook(const std::string& path, std::string& error) const
{
    CTimetableBook book;
    book.AddSheet(Sheet());
    return CWorkbookWriter::Write(book, path, error);
}

void CDatedWeekDialog::OnExportWorkbook()
{
    const QString suggested = wug::exportnames::Suggested(
        QString::fromStdString(CDataFolder::Get()), Pages().title, QStringLiteral("xlsx"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出Excel"), suggested,
                                                      QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return;
    std::string error;
    if (!WriteWorkbook(QDir::toNativeSeparators(path).toStdString(), error))
        m_dialog.Report(error);
}

void CDatedWeekDialog::Redraw()
{
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const CPrintHelper::SPages pages = Pages();
    if (pages.count > 0) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        CSheetPainter::PaintPage(painter, QRectF(0, 0, kImageWidth, kImageHeight), 1, pages.draw);
    }
    m_pPage->setPixmap(QPixmap::fromImage(image));
    m_pPage->resize(image.size());
}
