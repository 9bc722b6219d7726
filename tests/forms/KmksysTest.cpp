// "科目课次约束": the subject-period form.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "MaintenanceForm.h"
#include "Kmksys.h"

#include "constraints/Course_Limit.h"
#include "foundation/Messages.h"
#include "support/ScriptedDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <stdexcept>

#include <memory>

using namespace form_test;

namespace {

const char* const kFile = "KMKCYS.txt";

// A section of seven rows with "允许" in the listed periods (all days).
std::string Section(const std::string& subject, std::initializer_list<int> allowedPeriods)
{
    std::string text = "<" + subject + ">\n";
    const char* labels[] = {"第一节", "第二节", "第三节", "第四节", "第五节", "第六节", "第七节"};
    for (int p = 1; p <= 7; ++p) {
        const bool allowed = std::find(allowedPeriods.begin(), allowedPeriods.end(), p) != allowedPeriods.end();
        text += std::string("\t") + labels[p - 1] + "\t";
        for (int d = 1; d <= 5; ++d)
            text += std::string(allowed ? "允许" : "") + "\t";
        text += "\n";
    }
    return text + "</" + subject + ">\n";
}

const QStringList kAllowed = {QStringLiteral("允许"), QStringLiteral("允许"), QStringLiteral("允许"), QStringLiteral("允许"), QStringLiteral("允许")};
const QStringList kNone = {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};

} // namespace

class KmksysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        dialog.Clear();
        folder->Write("KSWH.txt", "<ksinfo>\n</ksinfo>\n");
        folder->Write(kFile, "<kmks>\n<Level>\n3\n5\n</Level>\n" + Section("政治", {1, 2})
                                 + Section("数学", {3, 4, 5, 6, 7}) + "</kmks>\n");
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    void OpensOnTheFirstSubject()
    {
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("科目课次约束"));
        QCOMPARE(form->SubjectBox()->count(), 15);
        QCOMPARE(form->SubjectBox()->currentText(), QStringLiteral("政治"));
        CEnableEditListCtrl* grid = form->Grid();
        QCOMPARE(grid->rowCount(), 7);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("星期一"));
        QCOMPARE(grid->horizontalHeaderItem(5)->text(), QStringLiteral("星期五"));
        QCOMPARE(Cell(grid, 6, 0), QStringLiteral("第七节"));
        QCOMPARE(DayCells(grid, 0), kAllowed);
        QCOMPARE(DayCells(grid, 2), kNone);
        // The forms take the first value line of the level.
        QCOMPARE(form->LevelField()->text(), QStringLiteral("3"));
        QVERIFY(!grid->IsEditingEnabled());
        QVERIFY(dialog.Silent());
    }

    void AToggledCellIsStoredAndReadBack()
    {
        Open();
        Choose(form->SubjectBox(), QStringLiteral("数学"));
        CEnableEditListCtrl* grid = form->Grid();
        QCOMPARE(DayCells(grid, 2), kAllowed);
        DoubleClickCell(grid, 2, 1); // 星期一, 第三节: allowed -> forbidden
        DoubleClickCell(grid, 0, 5); // 星期五, 第一节: forbidden -> allowed
        DoubleClickCell(grid, 1, 0); // the label column: nothing
        QCOMPARE(DayCells(grid, 2), (QStringList {QStringLiteral(""), QStringLiteral("允许"), QStringLiteral("允许"), QStringLiteral("允许"), QStringLiteral("允许")}));
        QCOMPARE(DayCells(grid, 0), (QStringList {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("允许")}));
        QCOMPARE(Cell(grid, 1, 0), QStringLiteral("第二节"));
        QVERIFY(form->HasUnsavedEdits());
        Retype(form->LevelField(), QStringLiteral("1"));
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(!form->HasUnsavedEdits());

        // The level first, then the stored subject, then the others.
        const QStringList lines = folder->Lines(kFile);
        QCOMPARE(lines.mid(0, 6), (QStringList {QStringLiteral("<kmks>"), QStringLiteral("<Level>"), QStringLiteral("1"), QStringLiteral("</Level>"), QStringLiteral("<数学>"),
                                                QStringLiteral("\t第一节\t\t\t\t\t允许\t")}));
        QCOMPARE(lines[6 + 1], QStringLiteral("\t第三节\t\t允许\t允许\t允许\t允许\t"));
        QCOMPARE(lines.mid(12, 2), (QStringList {QStringLiteral("</数学>"), QStringLiteral("<政治>")}));
        QCOMPARE(lines.back(), QStringLiteral("</kmks>"));

        const CCourse_Limit table(dialog);
        QVERIFY(!table.CanPlace("数学", 1, 3, 1));
        QVERIFY(table.CanPlace("数学", 2, 3, 1));
        QVERIFY(table.CanPlace("数学", 5, 1, 1));
        QVERIFY(!table.CanPlace("数学", 4, 1, 1));
        QVERIFY(!table.CanPlace("政治", 1, 3, 1));
        QVERIFY(dialog.Silent());

        // Opened again, the form shows what was stored.
        form.reset();
        Open();
        Choose(form->SubjectBox(), QStringLiteral("数学"));
        QCOMPARE(DayCells(form->Grid(), 2), (QStringList {QStringLiteral(""), QStringLiteral("允许"), QStringLiteral("允许"), QStringLiteral("允许"), QStringLiteral("允许")}));
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));
    }

    void AllowAllForbidAllAndDiscard()
    {
        Open();
        Click(form.get(), QStringLiteral("全允许"));
        for (int row = 0; row < 7; ++row)
            QCOMPARE(DayCells(form->Grid(), row), kAllowed);
        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(DayCells(form->Grid(), 3), kNone);
        Click(form.get(), QStringLiteral("全禁止"));
        Click(form.get(), QStringLiteral("存储"));
        const QStringList lines = folder->Lines(kFile);
        QCOMPARE(lines[4], QStringLiteral("<政治>"));
        for (int row = 0; row < 7; ++row)
            QCOMPARE(lines[5 + row], QStringLiteral("\t%1\t\t\t\t\t\t").arg(Cell(form->Grid(), row, 0)));
        QCOMPARE(lines[12], QStringLiteral("</政治>"));
    }

    void TheLevelMustBeFromMinusOneToTen()
    {
        Open();
        const std::string before = folder->ReadBytes(kFile);
        for (const char* typed : {"11", "-2", "x"}) {
            dialog.Clear();
            Retype(form->LevelField(), QString::fromLatin1(typed));
            Click(form.get(), QStringLiteral("存储"));
            QCOMPARE(dialog.Reports().size(), 1u);
            QCOMPARE(folder->ReadBytes(kFile), before);
        }
        QCOMPARE(dialog.Reports(), Strings({"请输入一个整数。"}));
        Retype(form->LevelField(), QStringLiteral("-1"));
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(folder->Lines(kFile).mid(1, 2), (QStringList {QStringLiteral("<Level>"), QStringLiteral("-1")}));
    }

    void ASubjectWithoutSectionAsksAndAnEmptySubjectStoresTheLevelOnly()
    {
        Open();
        // 语文 has no section: the damaged-file question; Abort forbids all.
        Choose(form->SubjectBox(), QStringLiteral("语文"));
        QCOMPARE(dialog.DamagedQuestions(),
                 std::vector<std::string> {wug::msg::DamagedFile(folder->PathOf(kFile), 0,
                                                                 wug::msg::MissingSection("<语文>"))});
        QCOMPARE(DayCells(form->Grid(), 0), kNone);
        QVERIFY(!form->HasUnsavedEdits());

        // Ignore keeps the grid as it was.
        Click(form.get(), QStringLiteral("全允许"));
        // The grid was edited: No keeps 语文 and its grid on the screen
        // (the entry clicked is not taken).
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Choose(form->SubjectBox(), 14));
        QCOMPARE(dialog.YesNoQuestions(), Strings({CMaintenanceForm::kSwitchQuestion}));
        QCOMPARE(form->SubjectBox()->currentText(), QStringLiteral("语文"));
        QCOMPARE(DayCells(form->Grid(), 0), kAllowed);
        QVERIFY(form->HasUnsavedEdits());
        dialog.QueueYesNo(true);
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        Choose(form->SubjectBox(), 14);
        QCOMPARE(form->SubjectBox()->currentText(), QString());
        QCOMPARE(DayCells(form->Grid(), 0), kAllowed);

        Retype(form->LevelField(), QStringLiteral("2"));
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(folder->Read(kFile), "<kmks>\n<Level>\n2\n</Level>\n" + Section("政治", {1, 2})
                                          + Section("数学", {3, 4, 5, 6, 7}) + "</kmks>\n");
    }

    void ATypedSubjectIsStoredAsASectionOfItsOwn()
    {
        Open();
        form->SubjectBox()->setFocus();
        Retype(form->SubjectBox(), QStringLiteral("书法"));
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(folder->Lines(kFile).contains(QStringLiteral("<书法>")));
        const CCourse_Limit table(dialog);
        QVERIFY(table.IsValid());
    }

    void AMissingFile()
    {
        folder->Remove(kFile);
        Open();
        QVERIFY(!form->IsClosed());
        const std::string missing = wug::msg::MissingFile(folder->PathOf(kFile));
        QCOMPARE(dialog.Reports(), (std::vector<std::string> {missing, missing}));
        QCOMPARE(form->LevelField()->text(), QStringLiteral("-1"));
        QCOMPARE(DayCells(form->Grid(), 0), kNone);
        // Storing creates the file.
        Click(form.get(), QStringLiteral("全允许"));
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(folder->Lines(kFile).mid(0, 5),
                 (QStringList {QStringLiteral("<kmks>"), QStringLiteral("<Level>"), QStringLiteral("-1"), QStringLiteral("</Level>"), QStringLiteral("<政治>")}));
    }

    void WithoutALessonCountTableThereAreNoSubjects()
    {
        folder->Remove("KSWH.txt");
        Open();
        QVERIFY(!form->IsClosed());
        QCOMPARE(dialog.Reports().back(), std::string("课程表类初始化不成功"));
        QCOMPARE(form->SubjectBox()->count(), 0);
        QCOMPARE(form->LevelField()->text(), QStringLiteral("0"));
    }

private:
    void Open()
    {
        form = std::make_unique<CKmksys>(dialog);
        Show(form.get());
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CKmksys> form;
};

QTEST_MAIN(KmksysTest)
#include "KmksysTest.moc"
