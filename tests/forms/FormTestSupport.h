#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

class CEnableEditListCtrl;
class CReportList;
class QComboBox;
class QPushButton;

// Helpers of the form tests: a data folder of their own, and the clerk's
// hands on the controls.
namespace form_test {

// A fresh data folder, made the process's data folder while the object
// lives.
class CFormFolder {
public:
    CFormFolder();
    ~CFormFolder();
    CFormFolder(const CFormFolder&) = delete;
    CFormFolder& operator=(const CFormFolder&) = delete;

    std::string Dir() const;
    std::string PathOf(std::string_view name) const;
    // Writes UTF-8 text as GBK, each LF as CR LF.
    void Write(std::string_view name, std::string_view utf8) const;
    std::string ReadBytes(std::string_view name) const;
    // The file as UTF-8; every line must end in CR LF, except a last line
    // without a line end. Empty when the file is missing or not GBK.
    std::string Read(std::string_view name) const;
    // The lines of the file (CR LF taken off).
    QStringList Lines(std::string_view name) const;
    bool Exists(std::string_view name) const;
    void Remove(std::string_view name) const;
    // Copies the files of examples/<school>/database.
    void CopyExample(std::string_view school) const;

private:
    QTemporaryDir m_dir;
};

// The widget of a form with that control id.
template <class T>
T* Control(QWidget* form, int id)
{
    return form->findChild<T*>(QString::number(id));
}

QPushButton* Button(QWidget* form, const QString& text);
void Click(QWidget* form, const QString& buttonText);

// Types text into the widget with the focus-independent key events of a
// keyboard; Chinese characters included.
void Type(QWidget* widget, const QString& text);
// Replaces the text of a line edit by typing: select all, then type.
void Retype(QWidget* widget, const QString& text);
void PressEnter(QWidget* widget);

// Chooses an entry of a drop-down box from its list with the mouse.
void Choose(QComboBox* box, int index);
void Choose(QComboBox* box, const QString& text);

// The mouse on the cells of a grid (viewport coordinates of the cell's
// centre); the grid is shown first.
void ClickCell(CEnableEditListCtrl* grid, int row, int column);
void DoubleClickCell(CEnableEditListCtrl* grid, int row, int column);
QString Cell(const CEnableEditListCtrl* grid, int row, int column);
// The day cells 1..5 of a row.
QStringList DayCells(const CEnableEditListCtrl* grid, int row);

// The mouse moved to a point of a widget, no button down.
void MoveMouse(QWidget* widget, const QPoint& point);

// Double click on a row of a report list.
void DoubleClickRow(CReportList* list, int row);
void ClickHead(CReportList* list, int column);
QList<QStringList> Rows(const CReportList* list);

// Shows a form and waits until it is on the screen.
void Show(QWidget* form);

QString Q(const std::string& utf8);
// The data of a test run once per form that stores a file: the columns
// "command" (the menu command that opens it) and "file" (what it stores).
void AddStoringForms();
std::vector<std::string> Strings(std::initializer_list<const char*> texts);

} // namespace form_test
