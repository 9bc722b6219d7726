// The menu entries of "数据维护": which form each one opens.
#include "EnterRouter.h"
#include "EnableEditListCtrl.h"
#include "FormIds.h"
#include "FormLauncher.h"
#include "FormTestSupport.h"
#include "MaintenanceForm.h"
#include "TecherInfo.h"

#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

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
            {33009, "连堂约束"},       {33012, "教师日课量"}};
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

    // Tab goes once through everything a form shows, in reading order: what
    // stands above a grid before the grid, and the form's commands last.
    void TabGoesThroughEveryFormInReadingOrder()
    {
        CFormFolder folder;
        folder.CopyExample("small");
        CScriptedDialog dialog;
        const QStringList commands = {QStringLiteral("添加"), QStringLiteral("删除"),
                                      QStringLiteral("存储"), QStringLiteral("放弃"),
                                      QStringLiteral("全允许"), QStringLiteral("全禁止"),
                                      QStringLiteral("退出")};
        for (const EForm kind : kAllForms) {
            std::unique_ptr<CMaintenanceForm> form = CreateMaintenanceForm(CommandOf(kind), dialog, nullptr);
            QVERIFY(form);
            Show(form.get());
            const QString title = form->windowTitle();
            // One round of the chain: its tab stops as Tab reaches them.
            std::vector<QWidget*> stops;
            QWidget* start = form.get();
            for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain())
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
                    && !w->focusProxy() && !qobject_cast<QComboBox*>(w->parentWidget()))
                    stops.push_back(w);
            QVERIFY2(stops.size() >= 2, qPrintable(title));
            std::vector<QWidget*> unique = stops;
            std::sort(unique.begin(), unique.end());
            QVERIFY2(std::unique(unique.begin(), unique.end()) == unique.end(), qPrintable(title));
            const auto isCommand = [&](QWidget* w) {
                auto* button = qobject_cast<QPushButton*>(w);
                return button && commands.contains(button->text());
            };
            const auto firstCommand = std::find_if(stops.begin(), stops.end(), isCommand);
            QVERIFY2(firstCommand != stops.end(), qPrintable(title));
            QVERIFY2(std::all_of(firstCommand, stops.end(), isCommand), qPrintable(title));
            const auto grid = std::find_if(stops.begin(), stops.end(), [](QWidget* w) {
                return qobject_cast<CEnableEditListCtrl*>(w) != nullptr;
            });
            if (grid == stops.end())
                continue;
            const int gridTop = (*grid)->mapTo(form.get(), QPoint(0, 0)).y();
            for (auto it = grid + 1; it != firstCommand; ++it)
                QVERIFY2((*it)->mapTo(form.get(), QPoint(0, 0)).y() >= gridTop,
                         qPrintable(title + u' ' + QString::fromLatin1((*it)->metaObject()->className())));
        }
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
