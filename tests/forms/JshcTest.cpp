// "教师互斥": pairs of teachers picked from the teacher records, the level,
// stored in JSHC.txt byte for byte.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "Jshc.h"

#include "constraints/ExclusiveTeachers.h"
#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

const char* const kFile = "JSHC.txt";

// Two pairs of the small school's teachers, the second listed the other
// way round from the picks' order.
const char* const kFileText = "<jshc>\n<Level>\n1\n</Level>\n\t001\t003\t\n\t004\t002\t\n</jshc>\n";

} // namespace

class JshcTest : public QObject {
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

    // Without the file no pair is shown, the level is 1; leaving asks
    // nothing and writes nothing.
    void WithoutTheFileNoPairIsShown()
    {
        Open();
        QVERIFY(!form->IsClosed());
        QCOMPARE(form->windowTitle(), QStringLiteral("教师互斥"));
        QCOMPARE(form->List()->rowCount(), 0);
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));
        QCOMPARE(form->FirstPick()->itemText(0), QStringLiteral("向帆(001)"));
        QVERIFY(!form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        QVERIFY(dialog.Silent());
        QVERIFY(!folder->Exists(kFile));
    }

    // A file opened and stored unchanged keeps its bytes, its pairs in
    // their order and as they were written.
    void AFileStoredUnchangedKeepsItsBytes()
    {
        folder->Write(kFile, kFileText);
        const std::string bytes = folder->ReadBytes(kFile);
        Open();
        QCOMPARE(form->List()->rowCount(), 2);
        QCOMPARE(Cell(form->List(), 0, 0), QStringLiteral("向帆(001)"));
        QCOMPARE(Cell(form->List(), 0, 1), QStringLiteral("郝兰梅(003)"));
        QCOMPARE(Cell(form->List(), 1, 0), QStringLiteral("许国(004)"));
        QVERIFY(form->Store());
        QCOMPARE(folder->ReadBytes(kFile), bytes);
        QVERIFY(!form->HasUnsavedEdits());
        QVERIFY(dialog.Silent());
    }

    // A pair added by the two picks comes last, one taken out goes; a
    // teacher with himself and a pair listed already are refused.
    void PairsAreAddedRemovedAndStored()
    {
        folder->Write(kFile, kFileText);
        Open();
        Choose(form->FirstPick(), 1); // 002
        Choose(form->SecondPick(), 1);
        Click(form.get(), QStringLiteral("添加"));
        QCOMPARE(dialog.Reports(), std::vector<std::string> {"安东强(002)不能与自己互斥, 请选两位不同的教师。"});
        dialog.Clear();
        Choose(form->SecondPick(), 3); // 004, the pair of the second line
        Click(form.get(), QStringLiteral("添加"));
        QCOMPARE(dialog.Reports(), std::vector<std::string> {"安东强(002)与许国(004)已在第2行, 不能再添加。"});
        dialog.Clear();
        Choose(form->SecondPick(), 4); // 005
        Click(form.get(), QStringLiteral("添加"));
        QCOMPARE(form->List()->rowCount(), 3);
        form->List()->setCurrentCell(0, 0);
        Click(form.get(), QStringLiteral("删除"));
        QCOMPARE(form->List()->rowCount(), 2);
        Retype(form->LevelField(), QStringLiteral("2"));
        QVERIFY(form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(!form->HasUnsavedEdits());
        QCOMPARE(QString::fromStdString(folder->Read(kFile)),
                 QStringLiteral("<jshc>\n<Level>\n2\n</Level>\n\t004\t002\t\n\t002\t005\t\n</jshc>\n"));
        const CExclusiveTeachers table(dialog, [](const std::string&) { return true; });
        QVERIFY(table.IsValid());
        QCOMPARE(table.Pairs().back().line, 6);
        QVERIFY(dialog.Silent());
    }

    // 放弃 and 退出 ask before edits are thrown away.
    void EditsAreThrownAwayOnlyWhenTheClerkAgrees()
    {
        folder->Write(kFile, kFileText);
        Open();
        form->List()->setCurrentCell(1, 0);
        Click(form.get(), QStringLiteral("删除"));
        dialog.QueueYesNo(false);
        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(form->List()->rowCount(), 1);
        dialog.QueueYesNo(true);
        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(form->List()->rowCount(), 2);
        dialog.Clear();
        Retype(form->LevelField(), QStringLiteral("0"));
        dialog.QueueYesNo(false);
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(!form->IsClosed());
        dialog.QueueYesNo(true);
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.YesNoQuestions().front(), std::string(CMaintenanceForm::kDiscardQuestion));
    }

    // A file that cannot be read whole, or names a teacher without a
    // record, is never shown, so never written over from a part of it.
    void AFileThatCannotBeReadClosesTheForm()
    {
        folder->Write(kFile, "<jshc>\n<Level>\n1\n</Level>\n\t001\t003\t\n");
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        Open();
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.DamagedQuestions().size(), std::size_t(1));

        dialog.Clear();
        folder->Write(kFile, "<jshc>\n<Level>\n1\n</Level>\n\t001\t999\t\n</jshc>\n");
        Open();
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::RefusedLines(
                                       folder->PathOf(kFile), {{5, wug::msg::ExclusiveUnknownTeacher("999")}})});
    }

    // Tab goes as the form reads.
    void TabGoesAsTheFormReads()
    {
        Open();
        QWidget* at = form->LevelField();
        at->setFocus();
        const std::vector<QWidget*> order = {form->FirstPick(), form->SecondPick(), form->List(),
                                             Button(form.get(), QStringLiteral("添加")),
                                             Button(form.get(), QStringLiteral("删除")),
                                             Button(form.get(), QStringLiteral("存储"))};
        for (QWidget* next : order) {
            at = at->nextInFocusChain();
            while (at->focusPolicy() == Qt::NoFocus)
                at = at->nextInFocusChain();
            QCOMPARE(at, next);
        }
    }

private:
    void Open()
    {
        form = std::make_unique<CJshc>(dialog);
        if (!form->IsClosed())
            Show(form.get());
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CJshc> form;
};

QTEST_MAIN(JshcTest)
#include "JshcTest.moc"
