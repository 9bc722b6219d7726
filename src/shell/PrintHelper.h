#pragma once

#include "SheetPainter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <memory>

class IUserDialog;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

// Printing, print preview, page setup and PDF export of what the view
// shows: its pages are given as a count and a drawing of them all.
class CPrintHelper : public QObject {
    Q_OBJECT
public:
    struct SPages {
        int count = 0;
        CSheetPainter::Draw draw;
        std::string note; // what an exported file says first (a timetable with lessons missing)
        QString title;    // what the pages show, for the name of a file ("初一(1)班")
        // For the pages of many teachers: the same pages by the teachers'
        // numbers (按编号); none for other pages.
        std::function<CSheetPainter::Draw()> drawByNumber;
    };
    using Source = std::function<SPages()>;

    CPrintHelper(QWidget& parent, IUserDialog& dialog, Source source);
    ~CPrintHelper() override;

    // Pages on the printer, one per sheet, within the printer's page range.
    // False when nothing can be printed.
    bool PrintPages(QPrinter& printer);
    // The pages as a PDF file, whole or not at all.
    bool ExportPdf(const QString& path);
    // The print preview, or none (reported) when there is nothing to print.
    // The caller shows and deletes it.
    QPrintPreviewDialog* MakePrintPreview();
    QPrinter& Printer();

    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    void OnExportPdf();
    // The file "导出PDF…" offers: in the school's folder, named by the
    // school and what is shown ("四二中学-初一(1)班.pdf").
    QString SuggestedPdfPath() const;


signals:
    void StatusText(const QString& text);

private:
    bool PrintPages(QPrinter& printer, const SPages& pages);
    // The pages' drawing with the foot of today at the bottom of each.
    static CSheetPainter::Draw WithFoot(const SPages& pages);
    // The pages, or none with "没有信息可以打印" reported.
    bool CheckPrintable(SPages& pages);

    QWidget& m_parent;
    IUserDialog& m_dialog;
    Source m_Source;
    std::unique_ptr<QPrinter> m_pPrinter;
};
