// Every form's "存储" when the disk gives out half-way through the write:
// the clerk is told, the old file stays as it was, nothing half-written is
// left beside it, and the form stays open with what was typed, so that the
// same store works once there is room again.
#include "FormLauncher.h"
#include "FormTestSupport.h"
#include "MaintenanceForm.h"
#include "PeriodGridForm.h"

#include "support/FileSizeLimit.h"
#include "support/ScriptedDialog.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace form_test;

namespace {

nlink_t LinkCount(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_nlink : 0;
}

} // namespace

class StoreUnderFaultTest : public QObject {
    Q_OBJECT

private slots:
    void storeThatFailsKeepsTheOldFile_data();
    void storeThatFailsKeepsTheOldFile();
    void gridAndLevelAreOneStore_data();
    void gridAndLevelAreOneStore();
};

void StoreUnderFaultTest::storeThatFailsKeepsTheOldFile_data()
{
    AddStoringForms();
}

void StoreUnderFaultTest::storeThatFailsKeepsTheOldFile()
{
    QFETCH(int, command);
    QFETCH(QString, file);
    const std::string name = file.toStdString();
    CFormFolder folder;
    folder.CopyExample("small");
    const std::string old = folder.ReadBytes(name);
    const QStringList files = QDir(QString::fromStdString(folder.Dir())).entryList(QDir::Files);
    CScriptedDialog dialog;
    std::unique_ptr<CMaintenanceForm> form = CreateMaintenanceForm(command, dialog, nullptr);
    QVERIFY(form);
    QVERIFY(!form->IsClosed());
    Show(form.get());
    QVERIFY(dialog.Silent());

    {
        // Past the first 16 bytes every write fails, as on a full disk.
        CFileSizeLimit limit(16);
        Click(form.get(), QStringLiteral("存储"));
    }
    QCOMPARE(dialog.Reports().size(), std::size_t(1));
    const std::string told = dialog.Reports()[0];
    QVERIFY2(told.rfind("写入文件(" + folder.PathOf(name) + ")失败", 0) == 0, told.c_str());
    QVERIFY(told.find("原文件保持不变") != std::string::npos);
    QCOMPARE(folder.ReadBytes(name), old);
    QCOMPARE(QDir(QString::fromStdString(folder.Dir())).entryList(QDir::Files), files);
    QVERIFY(!form->IsClosed());

    // Room again: the same store writes the whole file, a new one put in
    // the old one's place (a second name of the old file keeps it apart).
    const std::string second = folder.PathOf("old.lnk");
    QCOMPARE(::link(folder.PathOf(name).c_str(), second.c_str()), 0);
    dialog.Clear();
    Click(form.get(), QStringLiteral("存储"));
    QVERIFY(dialog.Reports().empty());
    QCOMPARE(LinkCount(folder.PathOf(name)), nlink_t(1));
    folder.Remove("old.lnk");
    // Nothing was edited, and the example files are as the forms write
    // them: the complete file is the old one again, byte for byte.
    QCOMPARE(folder.ReadBytes(name), old);
    QCOMPARE(QDir(QString::fromStdString(folder.Dir())).entryList(QDir::Files), files);
}

void StoreUnderFaultTest::gridAndLevelAreOneStore_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("自习课约束") << 32775 << QStringLiteral("ZCKYS.txt");
    QTest::newRow("科目课次约束") << 32777 << QStringLiteral("KMKCYS.txt");
    QTest::newRow("性别约束") << 32778 << QStringLiteral("XBYS.txt");
}

// A period-grid form stores its grid and its level together: a disk that
// gives out after the grid alone would fit leaves the old file whole, never
// the new grid under the old level.
void StoreUnderFaultTest::gridAndLevelAreOneStore()
{
    QFETCH(int, command);
    QFETCH(QString, file);
    const std::string name = file.toStdString();
    // One cell flipped and the level raised from 1 to 10: the new file is
    // one byte longer than the file with the new grid and the old level.
    const auto edit = [](CMaintenanceForm* form) {
        auto* grid = dynamic_cast<CPeriodGridForm*>(form);
        QVERIFY(grid);
        QCOMPARE(grid->LevelField()->text(), QStringLiteral("1"));
        DoubleClickCell(grid->Grid(), 0, 1);
        Retype(grid->LevelField(), QStringLiteral("10"));
        QVERIFY(grid->HasUnsavedEdits());
    };

    std::string stored; // what the store writes when there is room
    {
        CFormFolder folder;
        folder.CopyExample("small");
        CScriptedDialog dialog;
        std::unique_ptr<CMaintenanceForm> form = CreateMaintenanceForm(command, dialog, nullptr);
        QVERIFY(form && !form->IsClosed());
        Show(form.get());
        edit(form.get());
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(dialog.Silent());
        stored = folder.ReadBytes(name);
        QVERIFY(stored.size() > 1);
    }

    CFormFolder folder;
    folder.CopyExample("small");
    const std::string old = folder.ReadBytes(name);
    QVERIFY(stored != old);
    CScriptedDialog dialog;
    std::unique_ptr<CMaintenanceForm> form = CreateMaintenanceForm(command, dialog, nullptr);
    QVERIFY(form && !form->IsClosed());
    Show(form.get());
    edit(form.get());
    {
        CFileSizeLimit limit(stored.size() - 1);
        Click(form.get(), QStringLiteral("存储"));
    }
    QCOMPARE(dialog.Reports().size(), std::size_t(1));
    QVERIFY(dialog.Reports()[0].find("原文件保持不变") != std::string::npos);
    QCOMPARE(folder.ReadBytes(name), old);
    QVERIFY(form->HasUnsavedEdits());

    dialog.Clear();
    Click(form.get(), QStringLiteral("存储"));
    QVERIFY(dialog.Reports().empty());
    QCOMPARE(folder.ReadBytes(name), stored);
    QVERIFY(!form->HasUnsavedEdits());
}

QTEST_MAIN(StoreUnderFaultTest)
#include "StoreUnderFaultTest.moc"
