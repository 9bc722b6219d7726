// "性别约束": the gender form.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "MaintenanceForm.h"
#include "Xbys.h"

#include "constraints/Sex_Limit.h"
#include "support/ScriptedDialog.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

// Each test starts from the copy that init writes under this name. The form loads it, and 存储
// writes it back.
const char* const kFile = "XBYS.txt";

// Seven rows with "禁止" on the given day of the given period only.
std::string Section(const std::string& sex, int day, int period)
{
    // Section(女, 5, 7) puts its single mark in the last row and last column, which the form shows
    // as grid cell (6, 5): grid rows count from 0, while column 0 holds the period's label, so the
    // day is the column number.
    std::string text = "<" + sex + ">\n";
    const char* labels[] = {"第一节", "第二节", "第三节", "第四节", "第五节", "第六节", "第七节"};
    for (int p = 1; p <= 7; ++p) {
        text += std::string("\t") + labels[p - 1] + "\t";
        // A tab follows each day cell, the empty ones too, so a row always has five cells and the
        // position alone tells the day.
        for (int d = 1; d <= 5; ++d)
            text += std::string(d == day && p == period ? "禁止" : "") + "\t";
        text += "\n";
    }
    return text + "</" + sex + ">\n";
}

} // namespace

// Drives the form through real clicks and checks three things against each other: the grid on the
// screen, the questions and reports the dialog recorded, and the file as stored.
class XbysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        // The dialog lives as long as the test object, so what an earlier test recorded must be
        // wiped here or Silent() and the counts would be wrong.
        dialog.Clear();
        folder->Write(kFile, "<xbys>\n<Level>\n1\n</Level>\n" + Section("男", 1, 1) + Section("女", 5, 7)
                                 + "</xbys>\n");
    }
    void cleanup()
    {
        // The form goes first, while its data folder still exists.
        form.reset();
        folder.reset();
    }

    void OpensOnTheMensGrid()
    {
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("性别约束"));
        QVERIFY(form->MaleButton()->isChecked());
        QCOMPARE(form->MaleButton()->text(), QStringLiteral("男"));
        QCOMPARE(form->FemaleButton()->text(), QStringLiteral("女"));
        QCOMPARE(Cell(form->Grid(), 0, 1), QStringLiteral("禁止"));
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));
        QVERIFY(dialog.Silent());
    }

    void SwitchingReloadsFromTheFile()
    {
        Open();
        DoubleClickCell(form->Grid(), 3, 2);
        QCOMPARE(Cell(form->Grid(), 3, 2), QStringLiteral("禁止"));
        // The mark is not stored: switching asks first, and No keeps it.
        QTest::mouseClick(form->FemaleButton(), Qt::LeftButton);
        // No answer was queued, so the dialog said No. The radio button must fall back to 男 as
        // well, or it would disagree with the grid.
        QCOMPARE(dialog.YesNoQuestions(), Strings({CMaintenanceForm::kSwitchQuestion}));
        QCOMPARE(form->Sex(), std::string("男"));
        QVERIFY(form->MaleButton()->isChecked());
        QCOMPARE(Cell(form->Grid(), 3, 2), QStringLiteral("禁止"));
        dialog.QueueYesNo(true);
        QTest::mouseClick(form->FemaleButton(), Qt::LeftButton);
        // The dialog keeps its record, so this second question brings the count to two.
        QCOMPARE(dialog.YesNoQuestions().size(), std::size_t(2));
        QCOMPARE(form->Sex(), std::string("女"));
        QCOMPARE(Cell(form->Grid(), 6, 5), QStringLiteral("禁止"));
        QCOMPARE(Cell(form->Grid(), 3, 2), QString());
        QTest::mouseClick(form->MaleButton(), Qt::LeftButton);
        QCOMPARE(dialog.YesNoQuestions().size(), std::size_t(2)); // nothing edited: no question
        QCOMPARE(Cell(form->Grid(), 3, 2), QString()); // the mark was not stored
        QCOMPARE(Cell(form->Grid(), 0, 1), QStringLiteral("禁止"));
    }

    void StoringWritesOnlyTheShownSex()
    {
        Open();
        // Nothing has been edited yet, so this switch asks nothing; the Silent() at the end
        // depends on that.
        QTest::mouseClick(form->FemaleButton(), Qt::LeftButton);
        DoubleClickCell(form->Grid(), 6, 5); // forbidden -> allowed
        DoubleClickCell(form->Grid(), 1, 3);
        Retype(form->LevelField(), QStringLiteral("2"));
        Click(form.get(), QStringLiteral("存储"));
        const QStringList lines = folder->Lines(kFile);
        // The shown sex is written ahead of the other one, although the file began with 男.
        QCOMPARE(lines.mid(0, 5), (QStringList {QStringLiteral("<xbys>"), QStringLiteral("<Level>"), QStringLiteral("2"), QStringLiteral("</Level>"), QStringLiteral("<女>")}));
        QCOMPARE(lines[6], QStringLiteral("\t第二节\t\t\t禁止\t\t\t"));
        QCOMPARE(lines.mid(13).join(u'\n') + u'\n', Q(Section("男", 1, 1) + "</xbys>\n"));

        // The constraint class reads the stored file afresh. It takes the day before the period,
        // the reverse of the grid's row and column.
        const CSex_Limit table(dialog);
        QCOMPARE(table.GetLevel(), 2);
        QVERIFY(!table.CanPlace("女", 3, 2, 1));
        QVERIFY(table.CanPlace("女", 5, 7, 1));
        QVERIFY(!table.CanPlace("男", 1, 1, 1));
        QVERIFY(table.CanPlace("男", 3, 2, 1));
        QVERIFY(dialog.Silent());
    }

    void ARefusedLevelKeepsTheShownSex()
    {
        Open();
        DoubleClickCell(form->Grid(), 2, 2);
        Retype(form->LevelField(), QStringLiteral("12"));
        // The answer is Yes, so it is the refused level 12 alone that stops the switch.
        dialog.QueueYesNo(true);
        QTest::mouseClick(form->FemaleButton(), Qt::LeftButton);
        QCOMPARE(dialog.Reports().size(), 1u);
        // The men's grid stays on the screen, so it stays the men's grid.
        QCOMPARE(form->Sex(), std::string("男"));
        QVERIFY(form->MaleButton()->isChecked());
        QCOMPARE(Cell(form->Grid(), 2, 2), QStringLiteral("禁止"));
        Retype(form->LevelField(), QStringLiteral("1"));
        Click(form.get(), QStringLiteral("存储"));
        const CSex_Limit table(dialog);
        // Cell (2, 2) is day 2, period 3. The mark must land under 男, and 女 must stay free of it.
        QVERIFY(!table.CanPlace("男", 2, 3, 1));
        QVERIFY(table.CanPlace("女", 2, 3, 1));
    }

    void AMissingFileMeansNothingForbidden()
    {
        // The file has to go before Open, because the form loads its data while opening.
        folder->Remove(kFile);
        Open();
        QCOMPARE(dialog.Reports().size(), 2u);
        // Without a file the level shows as -1, and the grid still has its seven rows.
        QCOMPARE(form->LevelField()->text(), QStringLiteral("-1"));
        for (int row = 0; row < 7; ++row)
            QCOMPARE(DayCells(form->Grid(), row), (QStringList {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")}));
    }

private:
    void Open()
    {
        form = std::make_unique<CXbys>(dialog);
        Show(form.get());
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CXbys> form;
};

QTEST_MAIN(XbysTest)
#include "XbysTest.moc"
