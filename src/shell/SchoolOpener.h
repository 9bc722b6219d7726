#pragma once

#include "schooldata/ClassCountFile.h"

#include <QString>

#include <functional>

class IUserDialog;
class QWidget;

// Where the clerk's choices of a school come from: a folder (to open, or
// to put the example school in, starting from a suggested one) and the
// form of a new school. The program asks with its dialogs; the tests
// answer by script. An empty folder, or false, is a cancel.
struct SSchoolChoices {
    std::function<QString(QWidget* parent, const QString& title, const QString& suggested)> pickFolder;
    std::function<bool(QWidget* parent, QString& folder, SClassCounts& classes)> newSchool;

    // The dialogs of the program.
    static SSchoolChoices Dialogs();
};

// The steps from the clerk's choice to a school folder that can be opened:
// a folder holds the school's eight data files; one that lacks some is
// said in one message, with the offer to create them empty (No offered
// first, and what each new file would hold said, when the folder has the
// school's other files or its timetable); a new school
// is written whole; the example school is copied into a folder of the
// clerk's. Each returns the folder to open, or an empty text when there is
// none (cancelled, declined or failed, the reason reported).
class CSchoolOpener {
public:
    CSchoolOpener(IUserDialog& dialog, SSchoolChoices choices);

    // `folder` as it is, once it holds every data file.
    QString Ready(const QString& folder);
    // 打开学校…: a folder picked.
    QString AskOpen(QWidget* parent, const QString& start);
    // 新建学校…: the new school's folder and classes asked, its files written.
    QString AskNew(QWidget* parent);
    // 打开示例学校: the bundled example copied into a folder of the clerk's.
    QString AskExample(QWidget* parent);

    // The bundled example school's data folder; empty when it cannot be
    // found (installed beside the program, or in the source tree of a build).
    static QString ExampleFolder();
    // Where the example goes unless the clerk picks another folder.
    static QString SuggestedExampleFolder();

private:
    IUserDialog& m_dialog;
    SSchoolChoices m_choices;
};
