#pragma once

#include "engine/CheckReport.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <optional>

class IUserDialog;
class QLabel;
class QPrinter;
class QSizeF;
class QTextDocument;
class QTreeWidget;

// "检查数据": the report of the check of the school (CCheckReport, the
// same lines as wug-cli check), for a clerk to read, print and copy: what
// the data holds, every problem and reminder with its file, line and what
// to change, and the verdict. A double click (or Enter) on a finding opens
// the maintenance form of its file at its row; when a form stored, the
// school is checked again and the report shows the new result.
class CCheckReportDialog : public QDialog {
    Q_OBJECT
public:
    // The columns of the findings.
    enum EColumn { kSeverity, kFile, kLine, kText, kForm, kColumnCount };

    // Checks the school as it is now; messages and questions of the
    // reading through `dialog`.
    CCheckReportDialog(IUserDialog& dialog, QWidget* parent = nullptr);
    // Shows a report already made (the one a refused run read its data for).
    CCheckReportDialog(IUserDialog& dialog, const CCheckReport& report, QWidget* parent = nullptr);

    // Reads the school's data and checks it as wug-cli check does.
    static CCheckReport CheckSchool(IUserDialog& dialog);

    // Checks again and shows the new report.
    void Refresh();
    const CCheckReport& Report() const { return *m_report; }
    QTreeWidget* Findings() const { return m_pFindings; }
    // The findings as check prints them ("  问题: …"), in the order shown.
    QStringList FindingLines() const;
    // The whole report as check prints it.
    QString Text() const;
    // Opens the form of the finding shown in `row`.
    void OpenFinding(int row);
    // Whether a form opened from the report stored its file.
    bool DataChanged() const { return m_bDataChanged; }
    // "复制": the whole report, as check prints it, to the clipboard.
    void Copy();
    // Ctrl+C: the selected findings as check prints them; the whole
    // report when none is selected.
    void CopySelection();
    // "打印…": the whole report on the printer, the document below laid
    // out on its pages.
    void Print(QPrinter& printer) const;
    // The whole report as printed: the summary, then a table of every
    // other line (a finding's severity and text in cells of their own),
    // laid out on pages of `pageSize` (the document's pixels).
    std::unique_ptr<QTextDocument> PrintedDocument(const QSizeF& pageSize) const;

    // The test of the forms opened from the report: the messages of a form
    // through this dialog instead of its own boxes.
    void SetFormDialog(IUserDialog* dialog) { m_pFormDialog = dialog; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    void Show(const CCheckReport& report);
    void OnPrint();

    IUserDialog& m_dialog;
    IUserDialog* m_pFormDialog = nullptr;
    std::optional<CCheckReport> m_report;
    QLabel* m_pSummary = nullptr;
    QLabel* m_pVerdict = nullptr;
    QTreeWidget* m_pFindings = nullptr;
    bool m_bDataChanged = false;
};
