#include "ExcelExport.h"

#include "ExportNames.h"
#include "foundation/DataFolder.h"

#include "PageDrawing.h"
#include "wugView.h"

#include "TimetableBook.h"
#include "WorkbookWriter.h"

#include "foundation/UserDialog.h"

#include <QDir>
#include <QFileDialog>

bool CExcelExport::Write(CWugView& view, const std::string& path, std::string& error)
{
    using EScope = CTimetableBook::EScope;
    EScope scope = EScope::Class;
    switch (view.CurrentDrawing().Mode()) {
    case EViewMode::AllClasses: scope = EScope::AllClasses; break;
    case EViewMode::GradeClasses: scope = EScope::Grade; break;
    case EViewMode::Class:
    case EViewMode::Adjust: scope = EScope::Class; break;
    case EViewMode::AllTeachers: scope = EScope::AllTeachers; break;
    case EViewMode::GradeTeachers: scope = EScope::GradeTeachers; break;
    case EViewMode::Teacher: scope = EScope::Teacher; break;
    default:
        error = "没有信息可以导出";
        return false;
    }
    CTimetableBook book;
    if (!book.Build(view.Course(), scope, view.Grade(), view.ClassNo(),
                    view.TeacherId().toStdString(), error))
        return false;
    book.SetNote(view.IncompleteNote().toStdString());
    return CWorkbookWriter::Write(book, path, error);
}

QString CExcelExport::SuggestedPath(CWugView& view)
{
    return wug::exportnames::Suggested(QString::fromStdString(CDataFolder::Get()),
                                       QString::fromStdString(view.CurrentDrawing().Title(view.Course())),
                                       QStringLiteral("xlsx"));
}

void CExcelExport::Run(CWugView& view, IUserDialog& dialog, QWidget* parent)
{
    if (!view.CurrentDrawing().DrawsPages() || view.PageCount() < 1) {
        dialog.Report("没有信息可以导出");
        return;
    }
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出Excel"),
                                                      SuggestedPath(view),
                                                      QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return;
    std::string error;
    if (Write(view, QDir::toNativeSeparators(path).toStdString(), error))
        emit view.StatusText(QStringLiteral("已导出 %1").arg(QDir::toNativeSeparators(path)));
    else
        dialog.Report(error);
}
