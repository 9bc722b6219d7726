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
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("班数维护") << 32771 << QStringLiteral("BJSWH.txt");
    QTest::newRow("教师档案") << 32772 << QStringLiteral("JSDAWH.txt");
    QTest::newRow("课时数维护") << 32773 << QStringLiteral("KSWH.txt");
    QTest::newRow("教师任课情况维护") << 32774 << QStringLiteral("JSRKWH.txt");
    QTest::newRow("自习课约束") << 32775 << QStringLiteral("ZCKYS.txt");
    QTest::newRow("科目课次约束") << 32777 << QStringLiteral("KMKCYS.txt");
    QTest::newRow("性别约束") << 32778 << QStringLiteral("XBYS.txt");
    QTest::newRow("其他约束") << 32779 << QStringLiteral("QTYS.txt");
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
