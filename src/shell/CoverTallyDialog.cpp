/*
 * Counts covers over a range of dates, shows the result as a tree and exports it as a workbook.
 * The two date fields hold the range, and a change in either rebuilds the tree. No count is kept
 * between uses: the screen and the export both call Tally(), which counts anew from the records
 * and the fields, so both follow the range now shown.
 */
#include "CoverTallyDialog.h"

#include "CoverDates.h"
#include "ExportNames.h"

#include "CoverTallyBook.h"

#include "engine/CoverTally.h"
#include "foundation/DataFolder.h"
#include "foundation/UserDialog.h"

#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CCoverTallyDialog::CCoverTallyDialog(IUserDialog& dialog, const std::vector<SCoverRecord>& records,
                                     const CTecher& teachers, const SSchoolDate& date,
                                     QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
    , m_records(records)
    , m_teachers(teachers)
{
    setWindowTitle(QString::fromUtf8(CCoverTally::kTitle));
    // The whole month around the given date: 2024-02-15 gives 2024-02-01 to 2024-02-29.
    const SSchoolDate first {date.year, date.month, 1};
    const SSchoolDate last {date.year, date.month, SSchoolDate::DaysInMonth(date.year, date.month)};
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    const auto dateField = [this, top](const QString& label, const QString& name,
                                       const SSchoolDate& value) {
        auto* caption = new QLabel(label, this);
        auto* edit = new QDateEdit(wug::coverdates::ToQDate(value), this);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The buddy makes the caption's mnemonic (Alt+F, Alt+O) move the focus to the date field.
        caption->setBuddy(edit);
        top->addWidget(caption);
        top->addWidget(edit);
        return edit;
    };
    m_pFrom = dateField(QStringLiteral("从(&F):"), QStringLiteral("from"), first);
    m_pTo = dateField(QStringLiteral("到(&O):"), QStringLiteral("to"), last);
    top->addStretch();
    layout->addLayout(top);

    m_pTable = new QTreeWidget(this);
    m_pTable->setObjectName(QStringLiteral("tally"));
    QStringList heads;
    for (const std::string& head : CCoverTally::Heads())
        heads << QString::fromStdString(head);
    m_pTable->setHeaderLabels(heads);
    m_pTable->setRootIsDecorated(true);
    layout->addWidget(m_pTable, 1);

    auto* buttons = new QHBoxLayout;
    auto* exportButton = new QPushButton(QStringLiteral("导出Excel(&E)…"), this);
    exportButton->setObjectName(QStringLiteral("xlsx"));
    auto* close = new QPushButton(QStringLiteral("关闭(&C)"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(exportButton, &QPushButton::clicked, this, &CCoverTallyDialog::OnExport);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Connected once both fields and the table exist, because Show() uses all three. The fields
    // got their first dates before this, without a signal reaching the form, so the constructor
    // calls Show() itself at the end.
    connect(m_pFrom, &QDateEdit::dateChanged, this, [this] { Show(); });
    connect(m_pTo, &QDateEdit::dateChanged, this, [this] { Show(); });
    resize(720, 520);
    Show();
}

void CCoverTallyDialog::SetRange(const SSchoolDate& from, const SSchoolDate& to)
{
    // A setDate() that changes the date already runs Show() through dateChanged, so for a moment
    // the tree can be built from the new start and the old end. The last call covers the case
    // where neither date changed.
    m_pFrom->setDate(wug::coverdates::ToQDate(from));
    m_pTo->setDate(wug::coverdates::ToQDate(to));
    Show();
}

CCoverTally CCoverTallyDialog::Tally() const
{
    return CCoverTally(m_records, m_teachers, wug::coverdates::FromQDate(m_pFrom->date()),
                       wug::coverdates::FromQDate(m_pTo->date()));
}

void CCoverTallyDialog::Show()
{
    // Clearing deletes the items, which the tree owns, so no item pointer may be kept from one
    // Show() to the next.
    m_pTable->clear();
    const CCoverTally tally = Tally();
    // One span becomes a top-level item with its caption, a child per row and a closing child for
    // the total.
    const auto addSpan = [this](const SCoverTallySpan& span) {
        auto* top = new QTreeWidgetItem(m_pTable);
        top->setText(0, QString::fromStdString(span.caption));
        const auto row = [](QTreeWidgetItem* item, const SCoverTallyRow& r) {
            const std::vector<std::string> cells = CCoverTally::Cells(r);
            for (std::size_t c = 0; c < cells.size(); ++c)
                item->setText(static_cast<int>(c), QString::fromStdString(cells[c]));
        };
        for (const SCoverTallyRow& r : span.rows)
            row(new QTreeWidgetItem(top), r);
        auto* total = new QTreeWidgetItem(top);
        row(total, span.Total());
        // Must come after row(), which fills column 0 of the total as well; the label replaces
        // that text.
        total->setText(0, QStringLiteral("合计"));
        top->setExpanded(true);
    };
    addSpan(tally.Range());
    // With a single month its span would add nothing to the range above it. Two months give three
    // top-level items: the range, then each month.
    if (tally.Months().size() > 1)
        for (const SCoverTallySpan& month : tally.Months())
            addSpan(month);
    m_pTable->header()->resizeSections(QHeaderView::ResizeToContents);
}

bool CCoverTallyDialog::WriteWorkbook(const std::string& path, std::string& error) const
{
    // A range of one day, with both dates equal, passes. A reversed one is refused before the
    // writer is called, so no workbook is touched, and the words go to the caller through `error`.
    if (m_pTo->date() < m_pFrom->date()) {
        error = "结束日期不能早于开始日期";
        return false;
    }
    return CCoverTallyBook::Write(Tally(), path, error);
}

void CCoverTallyDialog::OnExport()
{
    const QString suggested = wug::exportnames::Suggested(
        QString::fromStdString(CDataFolder::Get()), QString::fromUtf8(CCoverTally::kTitle),
        QStringLiteral("xlsx"));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出Excel"), suggested,
                                                      QStringLiteral("Excel 工作簿 (*.xlsx)"));
    // An empty path means the user cancelled, which is no error and is not reported.
    if (path.isEmpty())
        return;
    std::string error;
    if (!WriteWorkbook(QDir::toNativeSeparators(path).toStdString(), error))
        m_dialog.Report(error);
}
