// "教师日课量": the school's two caps, the level and the teachers with caps
// of their own, stored in JSRKL.txt byte for byte.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "Jsrkl.h"

#include "constraints/TeacherDayCaps.h"
#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

const char* const kFile = "JSRKL.txt";

// 003 before 001, an empty cap and a 0, and a number the records of the
// small school do not have: all kept as they stand.
const char* const kFileText = "<jsrkl>\n<Level>\n1\n</Level>\n"
                              "\t每天最多\t5\t\n"
                              "\t连续最多\t\t\n"
                              "\t003\t4\t2\t\n"
                              "\t001\t0\t\t\n"
                              "</jsrkl>\n";

} // namespace

class JsrklTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        folder->CopyExample("small");
        dialog.Clear();
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    // Without the file: no caps, every teacher of the records a row, the
    // level 1; leaving it unedited asks nothing and writes nothing.
    void WithoutTheFileNoTeacherIsHeld()
    {
        Open();
        QVERIFY(!form->IsClosed());
        QCOMPARE(form->windowTitle(), QStringLiteral("教师日课量"));
        CEnableEditListCtrl* grid = form->Grid();
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("每天最多"));
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("连续最多"));
        QCOMPARE(grid->rowCount(), 26);
        QCOMPARE(Cell(grid, 0, 0), QStringLiteral("向帆(001)"));
        QCOMPARE(Cell(grid, 0, 1), QString());
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));
        QCOMPARE(form->DayCapField()->text(), QString());
        QCOMPARE(form->RowCapField()->text(), QString());
        QVERIFY(!form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        QVERIFY(dialog.Silent());
        QVERIFY(!folder->Exists(kFile));
    }

    // A file opened and stored unchanged keeps its bytes: its order, its
    // empty cap and its 0.
    void AFileStoredUnchangedKeepsItsBytes()
    {
        folder->Write(kFile, kFileText);
        const std::string bytes = folder->ReadBytes(kFile);
        Open();
        CEnableEditListCtrl* grid = form->Grid();
        QCOMPARE(form->DayCapField()->text(), QStringLiteral("5"));
        QCOMPARE(form->RowCapField()->text(), QString());
        const int row = form->RowOf("003");
        QCOMPARE(row, 2);
        QCOMPARE(Cell(grid, row, 1), QStringLiteral("4"));
        QCOMPARE(Cell(grid, row, 2), QStringLiteral("2"));
        QCOMPARE(Cell(grid, 0, 1), QStringLiteral("0"));
        QVERIFY(form->Store());
        QCOMPARE(folder->ReadBytes(kFile), bytes);
        QVERIFY(!form->HasUnsavedEdits());
        QVERIFY(dialog.Silent());
    }

    // The caps typed in, a teacher given his own, one taken out: the file's
    // teachers stay in its order, a new one comes after them.
    void EditsAreStoredAndReadBack()
    {
        folder->Write(kFile, kFileText);
        Open();
        CEnableEditListCtrl* grid = form->Grid();
        Retype(form->RowCapField(), QStringLiteral("3"));
        Retype(form->LevelField(), QStringLiteral("2"));
        ClickCell(grid, form->RowOf("002"), 2);
        Retype(grid->Editor(), QStringLiteral("1"));
        ClickCell(grid, form->RowOf("001"), 1); // emptied: the school's caps hold him
        Retype(grid->Editor(), QString());
        ClickCell(grid, form->RowOf("003"), 1);
        Retype(grid->Editor(), QStringLiteral("6"));
        QVERIFY(form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(!form->HasUnsavedEdits());
        QCOMPARE(QString::fromStdString(folder->Read(kFile)),
                 QStringLiteral("<jsrkl>\n<Level>\n2\n</Level>\n\t每天最多\t5\t\n\t连续最多\t3\t\n"
                                "\t003\t6\t2\t\n\t002\t\t1\t\n</jsrkl>\n"));
        const CTeacherDayCaps table(dialog);
        QVERIFY(table.IsValid());
        QCOMPARE(table.CapsOf("002"), (CTeacherDayCaps::SCaps {CTeacherDayCaps::kBlank, 1}));
        QCOMPARE(table.CapsOf("001"), (CTeacherDayCaps::SCaps {5, 3}));
        QVERIFY(dialog.Silent());
    }

    void ACapThatIsNoNumberIsRefused()
    {
        folder->Write(kFile, kFileText);
        const std::string bytes = folder->ReadBytes(kFile);
        Open();
        CEnableEditListCtrl* grid = form->Grid();
        for (const QString& typed : {QStringLiteral("x"), QStringLiteral("8"), QStringLiteral("-1")}) {
            dialog.Clear();
            ClickCell(grid, form->RowOf("002"), 1);
            Retype(grid->Editor(), typed);
            QVERIFY(!form->Store());
            QCOMPARE(dialog.Reports(), std::vector<std::string> {"002的每天最多(" + typed.toStdString()
                                                                 + ")应为0到7的整数, 空或0为不限。"});
            QCOMPARE(folder->ReadBytes(kFile), bytes);
        }
        ClickCell(grid, form->RowOf("002"), 1);
        Retype(grid->Editor(), QString());
        dialog.Clear();
        Retype(form->DayCapField(), QStringLiteral("五"));
        QVERIFY(!form->Store());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {"每天最多(五)应为0到7的整数, 空或0为不限。"});
        QCOMPARE(folder->ReadBytes(kFile), bytes);
    }

    // 放弃 and 退出 ask before edits are thrown away.
    void EditsAreThrownAwayOnlyWhenTheClerkAgrees()
    {
        folder->Write(kFile, kFileText);
        Open();
        Retype(form->DayCapField(), QStringLiteral("4"));
        dialog.QueueYesNo(false);
        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(form->DayCapField()->text(), QStringLiteral("4"));
        dialog.QueueYesNo(true);
        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(form->DayCapField()->text(), QStringLiteral("5"));
        QCOMPARE(dialog.YesNoQuestions(),
                 (std::vector<std::string> {CMaintenanceForm::kSwitchQuestion, CMaintenanceForm::kSwitchQuestion}));

        dialog.Clear();
        ClickCell(form->Grid(), 1, 2);
        Retype(form->Grid()->Editor(), QStringLiteral("2"));
        dialog.QueueYesNo(false);
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(!form->IsClosed());
        dialog.QueueYesNo(true);
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.YesNoQuestions().size(), std::size_t(2));
        QCOMPARE(dialog.YesNoQuestions().front(), std::string(CMaintenanceForm::kDiscardQuestion));
    }

    // A file that cannot be read whole is never shown, so never written
    // over from a part of it.
    void AFileThatCannotBeReadClosesTheForm()
    {
        folder->Write(kFile, "<jsrkl>\n<Level>\n1\n</Level>\n\t每天最多\t5\t\n");
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        Open();
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.DamagedQuestions().size(), std::size_t(1));

        dialog.Clear();
        folder->Write(kFile, "<jsrkl>\n<Level>\n1\n</Level>\n\t每天最多\t-5\t\n</jsrkl>\n");
        Open();
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::RefusedLines(
                                       folder->PathOf(kFile), {{5, wug::msg::DayCapNegative("每天最多", "-5")}})});
    }

private:
    void Open()
    {
        form = std::make_unique<CJsrkl>(dialog);
        if (!form->IsClosed())
            Show(form.get());
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CJsrkl> form;
};

QTEST_MAIN(JsrklTest)
#include "JsrklTest.moc"
