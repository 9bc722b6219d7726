// The menu entries of "数据维护": which form each one opens.
#include "EnterRouter.h"
#include "FormLauncher.h"
#include "FormTestSupport.h"
#include "MaintenanceForm.h"
#include "TecherInfo.h"

#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace form_test;

class FormLauncherTest : public QObject {
    Q_OBJECT

private slots:
    void EveryCommandBuildsItsForm()
    {
        CFormFolder folder;
        folder.CopyExample("small");
        CScriptedDialog dialog;
        const std::pair<int, const char*> forms[] = {
            {32771, "设置各年级班数"}, {32772, "教师档案维护"}, {32773, "课时数维护"},
            {32774, "教师任课情况维护"}, {32775, "自习课约束维护"}, {32777, "科目课次约束"},
            {32778, "性别约束"},       {32779, "其他约束"},         {33007, "教师时间约束"},
            {33009, "连堂约束"}};
        for (const auto& [id, title] : forms) {
            std::unique_ptr<CMaintenanceForm> form = CreateMaintenanceForm(id, dialog, nullptr);
            QVERIFY(form);
            QCOMPARE(form->windowTitle(), QString::fromUtf8(title));
            QVERIFY(!form->IsClosed());
            QVERIFY(form->isModal());
        }
        QVERIFY(dialog.Silent());
        for (int id : {0, 32776, 32780})
            QVERIFY(!CreateMaintenanceForm(id, dialog, nullptr));
        QVERIFY(!OpenMaintenanceForm(32776, nullptr, dialog));
    }

    void AFormOpensModallyUntilItIsClosed()
    {
        CFormFolder folder;
        folder.CopyExample("small");
        CScriptedDialog dialog;
        QString shown;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            shown = modal->windowTitle();
            modal->close();
        });
        QVERIFY(OpenMaintenanceForm(32779, nullptr, dialog));
        QCOMPARE(shown, QStringLiteral("其他约束"));
        QVERIFY(!CEnterRouter::EnterAsTab);
    }

    void AFormWhoseFileIsMissingIsNeverShown()
    {
        CFormFolder folder;
        CScriptedDialog dialog;
        QVERIFY(OpenMaintenanceForm(32772, nullptr, dialog));
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(folder.PathOf("JSDAWH.txt"))});
        QVERIFY(!CEnterRouter::EnterToDialog);
    }

    void StartUpClearsTheSwitches()
    {
        CEnterRouter::EnterToDialog = CEnterRouter::EnterToList = CEnterRouter::EnterAsTab = true;
        CFormFolder folder;
        folder.Write("JSDAWH.txt", "<techerinfo>\n\t2\ta\t\t\t\n\t1\tb\t\t\t\n</techerinfo>\n");
        CScriptedDialog dialog;
        {
            CTecherInfo form(dialog);
            form.SortByColumn(0);
        }
        QVERIFY(CTecherInfo::IsNextSortDescending());
        InitMaintenanceForms();
        QVERIFY(!CEnterRouter::EnterToDialog && !CEnterRouter::EnterToList && !CEnterRouter::EnterAsTab);
        QVERIFY(!CTecherInfo::IsNextSortDescending());
    }
};

QTEST_MAIN(FormLauncherTest)
#include "FormLauncherTest.moc"
