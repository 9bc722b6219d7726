/*
 * Checks the school's data files and shows the findings in a dialog, from which they can be opened
 * in a form, copied or printed. Build creates the widgets once; Show stores a report in m_report
 * and fills the widgets from it, and Refresh repeats the check and calls Show again. Copying,
 * printing and opening all read m_report rather than the widgets' text, so Show must have run
 * before them. Rows of the tree are matched to the report's findings by position, which ties the
 * two orders together.
 */
#include "CheckReportDialog.h"

#include "DataFileForms.h"
#include "ExportNames.h"
#include "FormText.h"
#include "PageFoot.h"

#include "engine/DataSet.h"
#include "engine/SchoolProblem.h"
#include "foundation/DataFolder.h"
#include "foundation/SystemClock.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <ctime>

namespace {

using form_text::Q;

// What a finding says without its file and line in front (they have
// columns of their own).
QString Said(const CCheckReport::SLine& finding)
{
    QString text = Q(finding.text);
    const QString where = Q(finding.file)
        + (finding.line > 0 ? QStringLiteral(" 第%1行").arg(finding.line) : QString()) + QStringLiteral(": ");
    if (!finding.file.empty() && text.startsWith(where))
        text = text.mid(where.size());
    return text;
}

// Where a finding is mended.
QString FormOf(const CCheckReport::SLine& finding)
{
    // A finding over the rules of several files opens the first one's form.
    if (const CDataFileForms::SEntry* entry = CDataFileForms::Of(SSchoolProblem::FirstFile(finding.file)))
        return QString::fromUtf8(entry->name);
    // Reached only when no form is registered for the file, so a form's own name comes before this
    // fixed text.
    if (finding.file == "COURSE.txt")
        return QStringLiteral("生成课程表");
    return QStringLiteral("用文本编辑器改正");
}

} // namespace

CCheckReportDialog::CCheckReportDialog(IUserDialog& dialog, QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
{
    // Show writes into the widgets that Build creates, so the order cannot be swapped.
    Build();
    Show(CheckSchool(m_dialog));
}

CCheckReportDialog::CCheckReportDialog(IUserDialog& dialog, const CCheckReport& report, QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
{
    // Shows a report made elsewhere; the files are read only if the user asks for a new check or
    // stores a change through a form.
    Build();
    Show(report);
}

CCheckReport CCheckReportDialog::CheckSchool(IUserDialog& dialog)
{
    // Every file is read; on a school of 120 classes that takes a few
    // hundredths of a second, so it is done here rather than on a worker.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CSystemClock clock;
    CDataSet data(dialog, clock);
    CCheckReport report(data, dialog, clock);
    QGuiApplication::restoreOverrideCursor();
    return report;
}

void CCheckReportDialog::Build()
{
    // PrintedDocument uses this title as the heading of the printout as well.
    setWindowTitle(QStringLiteral("检查数据 - %1")
                       .arg(wug::exportnames::SchoolName(QDir::cleanPath(Q(CDataFolder::Get())))));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_pSummary = new QLabel(this);
    m_pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pSummary->setWordWrap(true);
    layout->addWidget(m_pSummary);

    m_pFindings = new QTreeWidget(this);
    m_pFindings->setObjectName(QStringLiteral("findings"));
    m_pFindings->setRootIsDecorated(false);
    m_pFindings->setColumnCount(kColumnCount);
    m_pFindings->setHeaderLabels({QStringLiteral("严重程度"), QStringLiteral("文件"), QStringLiteral("行"),
                                  QStringLiteral("问题与改法"), QStringLiteral("在哪里改")});
    // Several rows can be selected at once, which CopySelection relies on.
    m_pFindings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pFindings->setWordWrap(true);
    // Wrapped findings differ in height, so the view must not assume one height for all rows.
    m_pFindings->setUniformRowHeights(false);
    m_pFindings->setTextElideMode(Qt::ElideNone);
    // Otherwise the last column would also stretch and share the spare width meant for the text
    // column.
    m_pFindings->header()->setStretchLastSection(false);
    m_pFindings->header()->setSectionResizeMode(kText, QHeaderView::Stretch);
    m_pFindings->setColumnWidth(kSeverity, 70);
    m_pFindings->setColumnWidth(kFile, 100);
    m_pFindings->setColumnWidth(kLine, 50);
    m_pFindings->setColumnWidth(kForm, 130);
    // A long finding wraps in its column: the rows' heights are measured
    // again whenever the column's width changes.
    connect(m_pFindings->header(), &QHeaderView::sectionResized, m_pFindings,
            [this](int column) {
                if (column == kText)
                    m_pFindings->doItemsLayout();
            });
    // The index of the top-level item is the row OpenFinding expects, so sorting the tree would
    // open the wrong finding.
    connect(m_pFindings, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenFinding(m_pFindings->indexOfTopLevelItem(item)); });
    layout->addWidget(m_pFindings, 1);

    m_pVerdict = new QLabel(this);
    m_pVerdict->setObjectName(QStringLiteral("verdict"));
    m_pVerdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pVerdict->setWordWrap(true);
    QFont bold = m_pVerdict->font();
    bold.setBold(true);
    m_pVerdict->setFont(bold);
    layout->addWidget(m_pVerdict);

    auto* hint = new QLabel(QStringLiteral("双击一条问题, 打开改正它的表单"), this);
    hint->setObjectName(QStringLiteral("hint"));
    layout->addWidget(hint);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* again = buttons->addButton(QStringLiteral("重新检查(&A)"), QDialogButtonBox::ActionRole);
    QPushButton* copy = buttons->addButton(QStringLiteral("复制(&C)"), QDialogButtonBox::ActionRole);
    QPushButton* print = buttons->addButton(QStringLiteral("打印(&P)…"), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    // Without this, a focused button of these three would become the default and take Enter from
    // the close button.
    for (QPushButton* button : {again, copy, print})
        button->setAutoDefault(false);
    close->setDefault(true);
    connect(again, &QPushButton::clicked, this, &CCheckReportDialog::Refresh);
    connect(copy, &QPushButton::clicked, this, &CCheckReportDialog::Copy);
    connect(print, &QPushButton::clicked, this, &CCheckReportDialog::OnPrint);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1040, 600);
}

void CCheckReportDialog::Show(const CCheckReport& report)
{
    // The report is kept because the copying, printing and opening methods read it later.
    m_report = report;
    QStringList summary;
    QStringList verdict;
    m_pFindings->clear();
    for (const CCheckReport::SLine& line : report.Lines()) {
        switch (line.kind) {
        case CCheckReport::SLine::EKind::Summary:
            summary << Q(line.text);
            break;
        case CCheckReport::SLine::EKind::Verdict:
            verdict << Q(line.text);
            break;
        default: {
            // Constructing the item with the tree as parent appends it and gives the tree
            // ownership, so rows follow the order of the report's lines.
            auto* item = new QTreeWidgetItem(m_pFindings);
            item->setText(kSeverity, Q(line.Severity()));
            item->setText(kFile, Q(line.file));
            // A finding without a line number, 0 or less, leaves the cell blank.
            item->setText(kLine, line.line > 0 ? QString::number(line.line) : QString());
            item->setText(kText, Said(line));
            item->setText(kForm, FormOf(line));
            // The tooltip keeps the full text, including the file and line that Said cuts off.
            item->setToolTip(kText, Q(line.text));
            if (line.kind == CCheckReport::SLine::EKind::Problem)
                item->setForeground(kSeverity, QColor(190, 0, 0));
            else
                item->setForeground(kSeverity, QColor(170, 110, 0));
            break;
        }
        }
    }
    m_pSummary->setText(summary.join(QLatin1Char('\n')));
    // The sentence goes in front of the report's own verdict lines instead of replacing them.
    if (report.Findings().empty())
        verdict.prepend(QStringLiteral("没有发现问题"));
    m_pVerdict->setText(verdict.join(QLatin1Char('\n')));
    // Red does not need a problem among the findings: a status other than Sound is enough.
    // Warnings alone, with a Sound status, leave the verdict green.
    m_pVerdict->setStyleSheet(report.ProblemCount() > 0 || report.Status() != CCheckReport::EStatus::Sound
                                  ? QStringLiteral("QLabel { color: #c00000; }")
                                  : QStringLiteral("QLabel { color: #006000; }"));
    if (m_pFindings->topLevelItemCount() > 0)
        m_pFindings->setCurrentItem(m_pFindings->topLevelItem(0));
}

void CCheckReportDialog::Refresh()
{
    Show(CheckSchool(m_dialog));
}

QStringList CCheckReportDialog::FindingLines() const
{
    QStringList lines;
    for (const CCheckReport::SLine& finding : m_report->Findings())
        lines << Q(finding.Printed());
    return lines;
}

QString CCheckReportDialog::Text() const
{
    return Q(m_report->Text());
}

void CCheckReportDialog::OpenFinding(int row)
{
    // This is a copy, so the finding taken from it does not depend on m_report, which Refresh
    // replaces below.
    const std::vector<CCheckReport::SLine> findings = m_report->Findings();
    if (row < 0 || row >= static_cast<int>(findings.size()))
        return;
    const CCheckReport::SLine& finding = findings[static_cast<std::size_t>(row)];
    // Stays false unless the form reports a stored change; only then are the files checked again
    // and m_bDataChanged set.
    bool stored = false;
    CDataFileForms::Open(SSchoolProblem::FirstFile(finding.file), finding.line, this, m_pFormDialog, &stored);
    if (stored) {
        m_bDataChanged = true;
        Refresh();
    }
}

void CCheckReportDialog::Copy()
{
    QGuiApplication::clipboard()->setText(Text());
}

// Copies the printed form of the selected findings, one per line with a closing line break. With
// nothing selected it copies the whole report, summary and verdict included.
void CCheckReportDialog::CopySelection()
{
    QStringList selected;
    const QStringList lines = FindingLines();
    // Both bounds are tested because tree row and text line are paired only by index.
    for (int row = 0; row < m_pFindings->topLevelItemCount() && row < lines.size(); ++row)
        if (m_pFindings->topLevelItem(row)->isSelected())
            selected << lines[row];
    if (selected.isEmpty())
        Copy();
    else
        QGuiApplication::clipboard()->setText(selected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// Builds the printout as HTML: the title, the summary lines, then a table with severity and text
// for each finding. Other lines, such as the verdict, become bold rows across both columns, in the
// order the report has them.
std::unique_ptr<QTextDocument> CCheckReportDialog::PrintedDocument(const QSizeF& pageSize) const
{
    QString html = QStringLiteral("<h3>%1</h3><p>").arg(windowTitle().toHtmlEscaped());
    QStringList findings;
    for (const CCheckReport::SLine& line : m_report->Lines()) {
        // Escaping keeps characters such as < in a finding from being read as markup.
        const QString text = Q(line.Printed()).toHtmlEscaped();
        if (line.kind == CCheckReport::SLine::EKind::Summary)
            html += text + QStringLiteral("<br>");
        else if (line.IsFinding())
            findings << QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                            .arg(Q(line.Severity()).toHtmlEscaped(), Q(line.text).toHtmlEscaped());
        else
            findings << QStringLiteral("<tr><td colspan=2><b>%1</b></td></tr>").arg(text);
    }
    html += QStringLiteral("</p><table cellspacing=0 cellpadding=3 border=1 width=100%>")
        + findings.join(QString()) + QStringLiteral("</table>");
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    // Laid out on the page: a long finding wraps within its cell.
    document->setPageSize(pageSize);
    return document;
}

// Paints the document page by page onto the printer. The layout is done in screen units and only
// the painter is scaled, so line breaks do not depend on the printer's resolution.
void CCheckReportDialog::Print(QPrinter& printer) const
{
    // The page's printable area in the document's units (its pixels at
    // the screen's resolution, as the document is laid out), less a line
    // at the bottom for the foot every printed page carries.
    const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
    const qreal dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96;
    // A third of an inch is reserved. With a printable area of 7.5 by 10 inches at 96 dpi, the
    // foot takes 32 units and the document gets pages of 720 by 928.
    const qreal footHeight = dpi / 3;
    const QSizeF page(inches.width() * dpi, inches.height() * dpi - footHeight);
    const std::unique_ptr<QTextDocument> document = PrintedDocument(page);
    const QString foot = CPageFoot::Text(QString::fromStdString(CDataFolder::Get()), std::time(nullptr));
    QFont footFont(QStringLiteral("宋体"));
    footFont.setPointSizeF(8);

    // The painter is scaled below by printer resolution over dpi, for example 600 / 96 = 6.25, so
    // that everything drawn afterwards can use document units.
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    // Page by page, so that each gets its foot.
    painter.scale(printer.resolution() / dpi, printer.resolution() / dpi);
    for (int p = 0; p < document->pageCount(); ++p) {
        // The printer already starts on its first page; a new page before that would leave a blank
        // sheet.
        if (p > 0)
            printer.newPage();
        // The document is one tall strip cut into page heights. With 928 units a page, p = 2 shows
        // the band from 1856 to 2784, and the translation moves its top to the top of the paper.
        const QRectF shown(0, p * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -shown.top());
        document->drawContents(&painter, shown);
        // Undoes the translation and whatever drawing the contents changed, but not the scale,
        // which was set before the save. The foot can therefore use coordinates relative to the
        // page.
        painter.restore();
        painter.setFont(footFont);
        // The strip starts at page.height(), just below the area given to the document, so the
        // foot cannot overlap the findings.
        painter.drawText(QRectF(0, page.height(), page.width(), footHeight), Qt::AlignLeft | Qt::AlignBottom, foot);
    }
}

void CCheckReportDialog::OnPrint()
{
    QPrinter printer;
    QPrintDialog ask(&printer, this);
    ask.setWindowTitle(QStringLiteral("打印检查结果"));
    if (ask.exec() == QDialog::Accepted)
        Print(printer);
}

void CCheckReportDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
    }
    // Other keys go on to QDialog, which handles Escape and Enter.
    QDialog::keyPressEvent(event);
}
