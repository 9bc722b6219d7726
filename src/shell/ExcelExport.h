#pragma once

#include <QString>

#include <string>

class CWugView;
class IUserDialog;
class QWidget;

// "导出Excel…": the timetable the view shows (a class, a grade, the school,
// one teacher, the teachers of a grade or of the school) as a spreadsheet
// workbook, one sheet per class or teacher.
class CExcelExport {
public:
    // Writes the workbook; false with a message for the user when the view
    // shows no timetable or the file cannot be written (nothing is left
    // behind then).
    static bool Write(CWugView& view, const std::string& path, std::string& error);
    // Asks for the file, writes it and tells how it went.
    static void Run(CWugView& view, IUserDialog& dialog, QWidget* parent);
    // The file "导出Excel…" offers: in the school's folder, named by the
    // school and what is shown ("四二中学-初一(1)班.xlsx").
    static QString SuggestedPath(CWugView& view);
};
