// Every form's "存储" while another program writes the school: the clerk
// is told what holds it, nothing is written, and the form stays open so
// that the same store works once the other program is done.
#include "FormLauncher.h"
#include "FormTestSupport.h"
#include "MaintenanceForm.h"

#include "foundation/SchoolLock.h"
#include "support/LockHolder.h"
#include "support/ScriptedDialog.h"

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

class StoreLockedTest : public QObject {
    Q_OBJECT

private slots:
    void storeWhileAnotherProgramWritesIsRefused_data();
    void storeWhileAnotherProgramWritesIsRefused();
};

void StoreLockedTest::storeWhileAnotherProgramWritesIsRefused_data()
{
    AddStoringForms();
}

void StoreLockedTest::storeWhileAnotherProgramWritesIsRefused()
{
    QFETCH(int, command);
    QFETCH(QString, file);
    const std::string name = file.toStdString();
    CFormFolder folder;
    folder.CopyExample("small");
    CScriptedDialog dialog;
    std::unique_ptr<CMaintenanceForm> form = CreateMaintenanceForm(command, dialog, nullptr);
    QVERIFY(form && !form->IsClosed());
    Show(form.get());
    // A second name of the file tells whether the store replaced it.
    const std::string second = folder.PathOf("old.lnk");
    QCOMPARE(::link(folder.PathOf(name).c_str(), second.c_str()), 0);

    CLockHolder run(folder.Dir(), CSchoolLock::kGenerate);
    QVERIFY(run.Held());
    Click(form.get(), QStringLiteral("存储"));
    QCOMPARE(dialog.Reports().size(), std::size_t(1));
    const std::string told = dialog.Reports()[0];
    QVERIFY2(told.rfind("这所学校的数据正在被另一个程序使用 (", 0) == 0, told.c_str());
    QVERIFY2(told.find("进程" + std::to_string(run.Pid()) + ", 生成课程表") != std::string::npos,
             told.c_str());
    QCOMPARE(LinkCount(folder.PathOf(name)), nlink_t(2));
    QVERIFY(!form->IsClosed());

    run.Release();
    dialog.Clear();
    Click(form.get(), QStringLiteral("存储"));
    QVERIFY(dialog.Reports().empty());
    QCOMPARE(LinkCount(folder.PathOf(name)), nlink_t(1));
}

QTEST_MAIN(StoreLockedTest)
#include "StoreLockedTest.moc"
