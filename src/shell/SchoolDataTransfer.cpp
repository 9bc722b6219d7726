#include "SchoolDataTransfer.h"

#include "ImportPlan.h"
#include "QuietDialog.h"
#include "SchoolBookReader.h"
#include "SchoolBookWriter.h"
#include "SchoolDataFiles.h"
#include "WorkbookReader.h"

#include "foundation/DataFolder.h"
#include "foundation/UserDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <string>

namespace {

// The lines of each file's changes the question shows: the box stays on
// the screen.
constexpr std::size_t kShownDetails = 8;

// The folder's files as they are now, without a question: a damaged file
// counts as read in part, so that the import may write it whole.
SSchoolData ReadFolder(CImportPlan::ReadStates& states)
{
    SSchoolData data;
    CQuietDialog quiet;
    for (std::size_t i = 0; i < kSchoolFiles.size(); ++i)
        states[i] = CSchoolDataFiles::Read(quiet, kSchoolFiles[i], data);
    return data;
}

QString SchoolName()
{
    return QFileInfo(QDir::cleanPath(QString::fromStdString(CDataFolder::Get()))).fileName();
}

} // namespace

bool CSchoolDataTransfer::Import(IUserDialog& dialog, QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("从Excel导入"), QDir::homePath(),
        QStringLiteral("Excel工作簿或CSV文件 (*.xlsx *.xls *.csv);;所有文件 (*)"));
    if (path.isEmpty())
        return false;
    return ImportFile(dialog, path.toStdString());
}

bool CSchoolDataTransfer::ImportFile(IUserDialog& dialog, const std::string& path)
{
    SWorkbookData book;
    std::string error;
    if (!CWorkbookReader::Read(path, book, error)) {
        dialog.Report(error);
        return false;
    }
    CImportPlan::ReadStates states {};
    const SSchoolData current = ReadFolder(states);
    CSchoolBookReader reader(current);
    reader.Read(book);
    if (!reader.Problems().empty()) {
        dialog.Report("工作簿(" + path + ")中有下列错误, 没有导入, 学校的数据文件都没有改动:\n"
                      + SImportProblem::ListText(reader.Problems(), 20));
        return false;
    }
    const CImportPlan plan(current, states, reader.Data());
    if (!plan.HasChanges()) {
        dialog.Inform("工作簿(" + path + ")中的数据与学校的数据文件相同, 没有需要改动的文件");
        return false;
    }
    if (!dialog.AskYesNoDefaultNo("从工作簿(" + path + ")导入将改动下列数据:\n" + plan.Describe(kShownDetails)
                                  + "是否写入这些改动?"))
        return false;
    // A file before a failed one is written already: the tables read them
    // afresh either way.
    const bool written = plan.Write(dialog);
    if (written)
        dialog.Inform("已导入: 学校的数据文件已改好");
    return true;
}

void CSchoolDataTransfer::Export(IUserDialog& dialog, QWidget* parent)
{
    const QString suggested = QDir::homePath() + QStringLiteral("/") + SchoolName()
        + QStringLiteral("学校数据.xlsx");
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出学校数据"),
                                                      suggested,
                                                      QStringLiteral("Excel工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return;
    QString file = path;
    if (!file.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    if (ExportFile(dialog, file.toStdString()))
        dialog.Inform("已写入: " + file.toStdString());
}

bool CSchoolDataTransfer::ExportFile(IUserDialog& dialog, const std::string& path)
{
    CImportPlan::ReadStates states {};
    const SSchoolData data = ReadFolder(states);
    std::string error;
    if (!CSchoolBookWriter::Write(data, path, error)) {
        dialog.Report(error);
        return false;
    }
    return true;
}
