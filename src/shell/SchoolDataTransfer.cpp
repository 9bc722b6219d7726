#include "SchoolDataTransfer.h"

#include "QuietDialog.h"
#include "SchoolBookWriter.h"
#include "SchoolDataFiles.h"
#include "SchoolImport.h"

#include "foundation/DataFolder.h"
#include "ExportNames.h"
#include "foundation/SchoolLock.h"
#include "foundation/SystemClock.h"
#include "foundation/UserDialog.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>

namespace {

// The lines of each file's changes the question shows: the box stays on
// the screen.
constexpr std::size_t kShownDetails = 8;

// The import read on a worker thread, the window's events going on; none
// when the clerk cancelled it.
std::unique_ptr<CSchoolImport> ReadAside(const std::string& path, QWidget* parent,
                                         const SXlsReading& given)
{
    std::atomic<bool> cancelled {false};
    SXlsReading reading = given;
    reading.cancelled = [&cancelled, asked = given.cancelled] {
        return cancelled.load() || (asked && asked());
    };
    // The folder's files are read without a question: a damaged file
    // counts as read in part, so that the import may write it whole.
    CQuietDialog quiet;
    CSystemClock clock;
    std::unique_ptr<CSchoolImport> import;
    std::unique_ptr<QThread> worker(QThread::create(
        [&] { import = std::make_unique<CSchoolImport>(quiet, path, clock, reading); }));

    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    QProgressDialog progress(QStringLiteral("正在读入 %1 …").arg(name), QStringLiteral("取消"), 0, 0,
                             parent);
    progress.setWindowTitle(QStringLiteral("从Excel导入"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(CSchoolDataTransfer::kProgressDelayMs);
    progress.setValue(0); // the delay counts from here
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancelled = true;
        progress.setLabelText(QStringLiteral("正在取消…"));
    });
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit,
                     Qt::QueuedConnection);
    worker->start();
    loop.exec();
    worker->wait();
    // Closing the box would count as a cancel of its own.
    const bool stopped = cancelled;
    QObject::disconnect(&progress, &QProgressDialog::canceled, nullptr, nullptr);
    progress.close();
    if (stopped)
        import.reset();
    return import;
}

} // namespace

bool CSchoolDataTransfer::Import(IUserDialog& dialog, QWidget* parent)
{
    const QString path = QFileDialog::getOpenFileName(
        parent, QStringLiteral("从Excel导入"), QDir::homePath(),
        QStringLiteral("Excel工作簿或CSV文件 (*.xlsx *.xls *.csv);;所有文件 (*)"));
    if (path.isEmpty())
        return false;
    return ImportFile(dialog, path.toStdString(), parent);
}

bool CSchoolDataTransfer::ImportFile(IUserDialog& dialog, const std::string& path, QWidget* parent,
                                     const SXlsReading& reading)
{
    // The folder read to compare with the workbook is the one written: no
    // other program writes it meanwhile.
    const CSchoolLock lock(CDataFolder::Get(), CSchoolLock::kImport);
    if (!lock.HeldOrReported(dialog))
        return false;
    const std::unique_ptr<CSchoolImport> read = ReadAside(path, parent, reading);
    if (!read)
        return false; // cancelled: nothing to tell
    const CSchoolImport& import = *read;
    using EOutcome = CSchoolImport::EOutcome;
    const std::string nothing = ", 没有导入, 学校的数据文件都没有改动";
    switch (import.Outcome()) {
    case EOutcome::Unreadable:
        dialog.Report(import.Error());
        return false;
    case EOutcome::Problems:
        dialog.Report("工作簿(" + path + ")中有下列错误" + nothing + ":\n"
                      + SImportProblem::ListText(import.Reader().Problems(), kShownDetails * 2));
        return false;
    case EOutcome::NoSchoolSheet:
        dialog.Report("工作簿(" + path + ")中没有学校数据的工作表(表头须有, 例如 教师编号 和 姓名)"
                      + nothing);
        return false;
    case EOutcome::FolderUnread:
        dialog.Report(std::string("学校的数据文件") + CSchoolDataFiles::FileName(import.UnreadFile())
                      + "不能读入, 无法检查工作簿(" + path + ")" + nothing);
        return false;
    case EOutcome::NoChanges:
        dialog.Inform("工作簿(" + path + ")中的数据与学校的数据文件相同, 没有需要改动的文件");
        return false;
    case EOutcome::Changes:
        break;
    }
    if (import.NewSchool()
        && !dialog.AskYesNoDefaultNo("数据文件夹(" + CDataFolder::Get() + ")中没有学校的数据文件.\n"
                                     + CSchoolImport::kNewSchoolQuestion))
        return false;
    const CImportPlan& plan = import.Plan();
    if (!dialog.AskYesNoDefaultNo("从工作簿(" + path + ")导入将改动下列数据:\n"
                                  + plan.Describe(kShownDetails) + "是否写入这些改动?"))
        return false;
    // All the files or none.
    if (!plan.Write(dialog))
        return false;
    dialog.Inform("已导入: 学校的数据文件已改好");
    return true;
}

void CSchoolDataTransfer::Export(IUserDialog& dialog, QWidget* parent)
{
    const QString suggested = wug::exportnames::Suggested(
        QString::fromStdString(CDataFolder::Get()), QStringLiteral("学校数据"), QStringLiteral("xlsx"));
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
    CQuietDialog quiet;
    SSchoolData data;
    CSchoolDataFiles::ReadAll(quiet, data);
    std::string error;
    if (!CSchoolBookWriter::Write(data, path, error)) {
        dialog.Report(error);
        return false;
    }
    return true;
}
