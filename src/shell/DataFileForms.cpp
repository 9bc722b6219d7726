/*
 * Finds the maintenance form that keeps a data file and runs it modally, at the row of a given
 * line where it can. Open() looks the file up in a table, turns the line into a row, creates the
 * form, selects the row and waits for the form to close. The row is worked out from the file and
 * not asked of the form, so the counting here must match how the form fills its list or grid.
 */
#include "DataFileForms.h"

#include "EnterRouter.h"
#include "EnableEditListCtrl.h"
#include "FormLauncher.h"
#include "KsNumSet.h"
#include "MaintenanceForm.h"
#include "MessageDialog.h"
#include "QuietDialog.h"
#include "ReportList.h"
#include "TecherInfo.h"
#include "techerKc.h"

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/ExclusiveTeachers.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "constraints/TeacherDayCaps.h"
#include "constraints/Teacher_Time_Limit.h"
#include "foundation/DataFolder.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"

#include <QFile>

#include <memory>
#include <vector>

namespace {

const CDataFileForms::SEntry kForms[] = {
    {CClass_Num::kFileName, EForm::ClassCounts, "班数维护"},
    {CTecher::kFileName, EForm::Teachers, "教师档案"},
    {CCourse_Num::kFileName, EForm::LessonCounts, "课时数维护"},
    {CTecher_Course::kFileName, EForm::Assignments, "教师任课情况维护"},
    {CStudyOneself::kFileName, EForm::SelfStudy, "自习课约束"},
    {CCourse_Limit::kFileName, EForm::SubjectPeriods, "科目课次约束"},
    {CSex_Limit::kFileName, EForm::Gender, "性别约束"},
    {COther_Limit::kFileName, EForm::OtherLimits, "其他约束"},
    {CTeacher_Time_Limit::kFileName, EForm::TeacherTimes, "教师时间约束"},
    {CDoubleLessons::kFileName, EForm::DoubleLessons, "连堂约束"},
    {CTeacherDayCaps::kFileName, EForm::TeacherDayCaps, "教师日课量"},
    {CExclusiveTeachers::kFileName, EForm::ExclusiveTeachers, "教师互斥"},
};

// The bytes of the school's data file, to tell whether a form stored it.
QByteArray Bytes(const std::string& file)
{
    QFile in(QString::fromStdString(CDataFolder::PathOf(file)));
    // A file that cannot be opened counts as empty, so one that is absent both before and after
    // the form compares as unchanged.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The position of `line` among the data lines of a field-line file:
// among all of them (a grid of fixed rows) or among those with a field
// (a list, which gives an empty line no row).
int PositionOf(const CFieldLineFile& format, int limit, const std::string& file, int line,
               bool fieldsOnly)
{
    CQuietDialog quiet;
    std::vector<CFieldLineFile::SLine> lines;
    format.ReadAll(quiet, CDataFolder::PathOf(file), limit, lines);
    int position = 0;
    for (const CFieldLineFile::SLine& read : lines) {
        if (fieldsOnly && read.fields.empty())
            continue;
        if (read.lineNumber == line)
            return position;
        // Lines come in rising order, so once past the number the line was skipped or not read,
        // and has no row.
        if (read.lineNumber > line)
            return -1;
        ++position;
    }
    return -1;
}

} // namespace

const CDataFileForms::SEntry* CDataFileForms::Of(const std::string& file)
{
    for (const SEntry& entry : kForms)
        if (file == entry.file)
            return &entry;
    return nullptr;
}

int CDataFileForms::RowOf(const std::string& file, int line)
{
    // Lines count from 1; zero or less means no particular line.
    if (line <= 0)
        return -1;
    if (file == CTecher::kFileName)
        return PositionOf(CTecher::kFile, CTecher::kFormLineLimit, file, line, true);
    if (file == CTecher_Course::kFileName)
        return PositionOf(CTecher_Course::kFile, CTecher_Course::kFormLineLimit, file, line, true);
    if (file == CCourse_Num::kFileName)
        return PositionOf(CCourse_Num::kFile, CCourse_Num::kFormLineLimit, file, line, false);
    return -1;
}

CDataFileForms::EOpened CDataFileForms::Open(const std::string& file, int line, QWidget* parent,
                                             IUserDialog* dialog, bool* stored)
{
    if (stored)
        *stored = false;
    const SEntry* entry = Of(file);
    if (!entry)
        return EOpened::NoForm;
    // The row and the bytes are both taken before the form exists, so they describe the file as it
    // was before the form could write it.
    const int row = RowOf(file, line);
    const QByteArray before = Bytes(file);
    // Declared before the form so that it is destroyed after it: the form may hold a reference to
    // it for its messages.
    CMessageDialog own(parent);
    CEnterRouter::EnsureInstalled();
    std::unique_ptr<CMaintenanceForm> form
        = CreateMaintenanceForm(CommandOf(entry->form), dialog ? *dialog : own, parent);
    if (!form)
        return EOpened::NoForm;
    // A form that closed itself while being created must not reach exec(), which would show it
    // again.
    if (form->IsClosed())
        return EOpened::Unread;
    // The messages of the open form stand over the form.
    own.SetParent(form.get());
    bool atRow = false;
    if (row >= 0) {
        // The row comes from the file, so it is checked against the rows the form really has. If
        // it lies beyond them, nothing is selected and the result is Whole.
        if (auto* list = dynamic_cast<CTecherInfo*>(form.get()); list && row < list->List()->RowCount()) {
            list->List()->SelectRow(row);
            list->List()->ScrollToRow(row);
            atRow = true;
        } else if (auto* kc = dynamic_cast<CtecherKc*>(form.get()); kc && row < kc->List()->RowCount()) {
            kc->List()->SelectRow(row);
            kc->List()->ScrollToRow(row);
            atRow = true;
        } else if (auto* ks = dynamic_cast<CKsNumSet*>(form.get()); ks && row < ks->Grid()->rowCount()) {
            // The grid selects a cell at a time: the row's subject.
            ks->Grid()->setCurrentCell(row, 0);
            ks->Grid()->scrollTo(ks->Grid()->model()->index(row, 0));
            atRow = true;
        }
    }
    // exec() returns when the form closes, so the row has to be selected before it and the bytes
    // compared after it.
    form->exec();
    // The comparison is by content: a save that leaves the same bytes gives false.
    if (stored)
        *stored = Bytes(file) != before;
    return atRow ? EOpened::AtRow : EOpened::Whole;
}
