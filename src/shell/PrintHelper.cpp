#include "PrintHelper.h"

#include "ExportNames.h"
#include "PageFoot.h"
#include "PdfExport.h"

#include "foundation/DataFolder.h"

#include "foundation/UserDialog.h"
#include "timetable/Course.h"
#include "timetable/DrawSurface.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <utility>

namespace {

const char* const kNothingToPrint = "没有信息可以打印";

// The foot of the pages printed now.
QString Foot()
{
    return CPageFoot::Text(QString::fromStdString(CDataFolder::Get()), std::time(nullptr));
}

} // namespace

CPrintHelper::CPrintHelper(QWidget& parent, IUserDialog& dialog, Source source)
    : QObject(&parent)
    , m_parent(parent)
    , m_dialog(dialog)
    , m_Source(std::move(source))
{
}

CPrintHelper::~CPrintHelper() = default;

QPrinter& CPrintHelper::Printer()
{
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_pPrinter->setPageSize(QPageSize(QPageSize::A4));
        m_pPrinter->setPageOrientation(QPageLayout::Landscape);
        m_pPrinter->setDocName(QStringLiteral("课程表"));
    }
    return *m_pPrinter;
}

bool CPrintHelper::CheckPrintable(SPages& pages)
{
    pages = m_Source();
    if (pages.count > 0)
        return true;
    m_dialog.Report(kNothingToPrint);
    return false;
}

bool CPrintHelper::PrintPages(QPrinter& printer)
{
    return PrintPages(printer, m_Source());
}

bool CPrintHelper::PrintPages(QPrinter& printer, const SPages& pages)
{
    if (pages.count < 1)
        return false;
    int first = 1;
    int last = pages.count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(pages.count, std::max(first, printer.toPage()));
    }
    return CSheetPainter::PaintPages(printer, first, last, WithFoot(pages));
}

bool CPrintHelper::ExportPdf(const QString& path)
{
    const SPages pages = m_Source();
    if (pages.count < 1)
        return false;
    return CPdfExport::Write(path, pages.count, WithFoot(pages), QStringLiteral("课程表"),
                             pages.note);
}

CSheetPainter::Draw CPrintHelper::WithFoot(const SPages& pages)
{
    return CPageFoot::Under(pages.draw, pages.count, Foot());
}

void CPrintHelper::OnFilePrint()
{
    SPages pages;
    if (!CheckPrintable(pages))
        return;
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, &m_parent);
    dialog.setMinMax(1, pages.count);
    // The teachers' pages come in the order they are first met; 按编号
    // is offered beside it.
    QCheckBox* byNumber = nullptr;
    if (pages.drawByNumber) {
        auto* order = new QWidget;
        order->setWindowTitle(QStringLiteral("教师顺序"));
        auto* layout = new QVBoxLayout(order);
        byNumber = new QCheckBox(QStringLiteral("按编号(&N)"), order);
        byNumber->setObjectName(QStringLiteral("byNumber"));
        layout->addWidget(byNumber);
        layout->addStretch();
        dialog.setOptionTabs({order});
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (byNumber && byNumber->isChecked())
        pages.draw = pages.drawByNumber();
    PrintPages(printer, pages);
}

QPrintPreviewDialog* CPrintHelper::MakePrintPreview()
{
    SPages pages;
    if (!CheckPrintable(pages))
        return nullptr;
    auto* preview = new QPrintPreviewDialog(&Printer(), &m_parent);
    preview->setWindowTitle(QStringLiteral("打印预览"));
    connect(preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { PrintPages(*printer); });
    return preview;
}

void CPrintHelper::OnFilePrintPreview()
{
    std::unique_ptr<QPrintPreviewDialog> preview(MakePrintPreview());
    if (preview)
        preview->exec();
}

void CPrintHelper::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&Printer(), &m_parent);
    dialog.exec();
}

QString CPrintHelper::SuggestedPdfPath() const
{
    return wug::exportnames::Suggested(QString::fromStdString(CDataFolder::Get()), m_Source().title,
                                       QStringLiteral("pdf"));
}

void CPrintHelper::OnExportPdf()
{
    SPages pages;
    if (!CheckPrintable(pages))
        return;
    const QString path = QFileDialog::getSaveFileName(&m_parent, QStringLiteral("导出PDF"),
                                                      SuggestedPdfPath(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (ExportPdf(path))
        emit StatusText(QStringLiteral("已导出 %1").arg(QDir::toNativeSeparators(path)));
    else
        m_dialog.Report(
            (QStringLiteral("文件(") + QDir::toNativeSeparators(path) + QStringLiteral(")不能写入"))
                .toStdString());
}
