#pragma once

#include "FormIds.h"

#include <string>

class IUserDialog;
class QWidget;

// Which maintenance form keeps which data file, in one table: what the
// check report opens for a problem of a file, and at which row. A form
// of a list or grid whose rows follow the file's data lines (教师档案,
// 教师任课情况维护, 课时数维护) opens at the line's row; the other forms
// open as they are.
class CDataFileForms {
public:
    struct SEntry {
        const char* file; // "KSWH.txt"
        EForm form;
        const char* name; // "课时数维护", as the menu "数据维护" says
    };

    // The form of a data file; none for a file no form keeps (GDKC.txt,
    // COURSE.txt).
    static const SEntry* Of(const std::string& file);

    // How a form was opened.
    enum class EOpened {
        AtRow,   // at the row of the line, selected and in view
        Whole,   // the form has no row for the line, or does not show rows
        NoForm,  // no form keeps the file: nothing opened
        Unread   // the form could not read its file and closed at once
    };
    // Opens the form of `file` modally, at the row of `line` (from 1) where
    // it can show one; its messages through `dialog`, or its own boxes over
    // it when none is given. `stored` says whether the form wrote its file.
    static EOpened Open(const std::string& file, int line, QWidget* parent, IUserDialog* dialog,
                        bool* stored = nullptr);

    // The row of a form's list or grid that shows line `line` of its
    // file; -1 when none does or the form shows no rows.
    static int RowOf(const std::string& file, int line);
};
