// "课时数维护": the lesson count form with its in-place editing.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "KsNumSet.h"

#include "foundation/Messages.h"
#include "schooldata/Course_Num.h"
#include "support/ScriptedDialog.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace form_test;

namespace {

const char* const kFile = "KSWH.txt";

} // namespace

class KsNumSetTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        dialog.Clear();
        folder->Write(kFile, "<ksinfo>\n"
                             "\t2\t2\t2\t2\t2\t3\t1\t4\t\n"
                             "\t5\t5\t5\t5\t5\t5\t5\t5\t\n"
                             "\t5\t5\t5\t5\t6\t4\t6\t5\t\n"
                             "\t1\t2\t\n" // a short line
                             "</ksinfo>\n");
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    void ShowsFifteenSubjectsByEightColumns()
    {
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("课时数维护"));
        CEnableEditListCtrl* grid = form->Grid();
        QCOMPARE(grid->columnCount(), 9);
        const QStringList heads = {QStringLiteral(""), QStringLiteral("初一"), QStringLiteral("初二"), QStringLiteral("初三"), QStringLiteral("高一"), QStringLiteral("高二(理)"), QStringLiteral("高二(文)"), QStringLiteral("高三(理)"), QStringLiteral("高三(文)")};
        for (int c = 0; c < 9; ++c)
            QCOMPARE(grid->horizontalHeaderItem(c)->text(), heads[c]);
        QCOMPARE(grid->rowCount(), 15);
        QCOMPARE(Cell(grid, 0, 0), QStringLiteral("政治"));
        QCOMPARE(Cell(grid, 13, 0), QStringLiteral("劳技"));
        QCOMPARE(Cell(grid, 14, 0), QString());
        QCOMPARE(Cell(grid, 2, 6), QStringLiteral("4"));
        QCOMPARE(Cell(grid, 3, 2), QStringLiteral("2"));
        QCOMPARE(Cell(grid, 3, 3), QString());
        QVERIFY(grid->IsEditingEnabled());
        QVERIFY(dialog.Silent());
        // Every column shows its head and cells whole, without a horizontal
        // scroll bar.
        for (int c = 0; c < 9; ++c)
            QVERIFY(grid->columnWidth(c) >= grid->horizontalHeader()->sectionSizeHint(c));
        for (int r = 0; r < grid->rowCount(); ++r)
            QVERIFY(grid->columnWidth(0) > grid->fontMetrics().horizontalAdvance(Cell(grid, r, 0)));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        // All fifteen rows in sight at once, without scrolling.
        const QRect last = grid->visualRect(grid->model()->index(14, 0));
        QVERIFY2(last.bottom() < grid->viewport()->height(),
                 qPrintable(QStringLiteral("%1 of %2").arg(last.bottom()).arg(grid->viewport()->height())));
        QVERIFY(!grid->verticalScrollBar()->isVisible() || grid->verticalScrollBar()->maximum() == 0);
    }

    void EditedCellsAreStoredAndReadBack()
    {
        Open();
        CEnableEditListCtrl* grid = form->Grid();
        ClickCell(grid, 2, 5);
        QLineEdit* editor = grid->Editor();
        Retype(editor, QStringLiteral("7 "));
        PressEnter(editor); // on to 高二(文)
        Retype(editor, QString());
        PressEnter(editor);
        PressEnter(editor);
        PressEnter(editor); // past the last column: 英语, 初一
        QCOMPARE(grid->CurrentRow(), 3);
        QCOMPARE(grid->CurrentColumn(), 1);
        Retype(editor, QStringLiteral("3"));
        QVERIFY(form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(!form->HasUnsavedEdits());

        const QStringList lines = folder->Lines(kFile);
        QCOMPARE(lines.size(), 17);
        QCOMPARE(lines.front(), QStringLiteral("<ksinfo>"));
        QCOMPARE(lines[3], QStringLiteral("\t5\t5\t5\t5\t7\t\t6\t5\t"));
        QCOMPARE(lines[4], QStringLiteral("\t3\t2\t\t\t\t\t\t\t"));
        QCOMPARE(lines[15], QStringLiteral("\t\t\t\t\t\t\t\t\t"));
        QCOMPARE(lines.back(), QStringLiteral("</ksinfo>"));

        const CCourse_Num table(dialog);
        int count = -1;
        QVERIFY(table.GetLessonCount("数学", 5, false, count));
        QCOMPARE(count, 7);
        QVERIFY(table.GetLessonCount("数学", 5, true, count));
        QCOMPARE(count, 0);
        QVERIFY(table.GetLessonCount("英语", 1, false, count));
        QCOMPARE(count, 3);
        QVERIFY(dialog.Silent());
    }

    void DiscardRestoresTheFile()
    {
        Open();
        CEnableEditListCtrl* grid = form->Grid();
        ClickCell(grid, 0, 1);
        Retype(grid->Editor(), QStringLiteral("9"));
        ClickCell(grid, 3, 4);
        Retype(grid->Editor(), QStringLiteral("9"));
        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(Cell(grid, 0, 1), QStringLiteral("2"));
        QCOMPARE(Cell(grid, 3, 4), QString());
        QCOMPARE(grid->Editor()->text(), QString()); // the editor shows its cell afresh
        QVERIFY(!form->HasUnsavedEdits());

        // The file went away meanwhile: reported, and the form closes.
        folder->Remove(kFile);
        Click(form.get(), QStringLiteral("放弃"));
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(folder->PathOf(kFile))});
    }

    void RetryReadsTheFileAgain()
    {
        folder->Write(kFile, "<ksinfo>\n\t1\t1\t\n");
        dialog.QueueDamaged(EDamageAnswer::Retry);
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        Open();
        QCOMPARE(dialog.DamagedQuestions().size(), 2u);
        QCOMPARE(Cell(form->Grid(), 0, 1), QStringLiteral("1"));
        QVERIFY(!form->IsClosed());
    }

private:
    void Open()
    {
        form = std::make_unique<CKsNumSet>(dialog);
        if (!form->IsClosed())
            Show(form.get());
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CKsNumSet> form;
};

QTEST_MAIN(KsNumSetTest)
#include "KsNumSetTest.moc"
