// "教师档案维护": the teacher records form.
#include "EnterRouter.h"
#include "FormTestSupport.h"
#include "ReportList.h"
#include "TecherInfo.h"

#include "foundation/GbkCodec.h"
#include "foundation/Messages.h"
#include "schooldata/Techer.h"
#include "support/ScriptedDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace form_test;

namespace {

const char* const kFile = "JSDAWH.txt";

} // namespace

class TecherInfoTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        dialog.Clear();
        CTecherInfo::ClearSortDirection();
        folder->Write(kFile, "<techerinfo>\n"
                             "\t003\t张明\t1962\t男\t\n"
                             "\t001\t王芳\t1975\t女\t\n"
                             "\n"            // no field: no row
                             "\t002\t李强\t\n" // a short line
                             "</techerinfo>\n");
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    void OpensWithTheListAndTheInputAreaHidden()
    {
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("教师档案维护"));
        QCOMPARE(Rows(form->List()),
                 (QList<QStringList> {{QStringLiteral("003"), QStringLiteral("张明"), QStringLiteral("1962"), QStringLiteral("男")},
                                      {QStringLiteral("001"), QStringLiteral("王芳"), QStringLiteral("1975"), QStringLiteral("女")},
                                      {QStringLiteral("002"), QStringLiteral("李强"), QStringLiteral(""), QStringLiteral("")}}));
        QVERIFY(!form->IsInputAreaShown());
        QCOMPARE(Mode()->text(), QString());
        QCOMPARE(Year()->text(), QStringLiteral("0"));
        QCOMPARE(Sex()->count(), 2);
        QCOMPARE(Sex()->itemText(0), QStringLiteral("男"));
        QCOMPARE(Sex()->itemText(1), QStringLiteral("女"));
        QVERIFY(CEnterRouter::EnterToDialog);
    }

    void EnterWalksTheFieldsAndAdds()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        QVERIFY(form->IsInputAreaShown());
        QCOMPARE(Mode()->text(), QStringLiteral("添\n加"));
        QCOMPARE(form->focusWidget(), Number());

        Type(Number(), QStringLiteral("004"));
        PressEnter(Number());
        QCOMPARE(form->focusWidget(), Name());
        Type(Name(), QStringLiteral("赵六"));
        PressEnter(Name());
        QCOMPARE(form->focusWidget(), Year());
        Retype(Year(), QStringLiteral("1980"));
        PressEnter(Year());
        QCOMPARE(form->focusWidget(), Sex());
        Choose(Sex(), QStringLiteral("女"));
        PressEnter(Sex());

        QCOMPARE(form->List()->Row(3), (QStringList {QStringLiteral("004"), QStringLiteral("赵六"), QStringLiteral("1980"), QStringLiteral("女")}));
        // Ready for the next teacher: the name goes, year and sex stay, the
        // number is selected.
        QCOMPARE(Name()->text(), QString());
        QCOMPARE(Year()->text(), QStringLiteral("1980"));
        QCOMPARE(Sex()->currentText(), QStringLiteral("女"));
        QCOMPARE(form->focusWidget(), Number());
        QCOMPARE(Number()->selectedText(), QStringLiteral("004"));
        QVERIFY(dialog.Silent());
    }

    void ATeacherAddedTwiceIsRefused()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        Type(Number(), QStringLiteral("005"));
        Type(Name(), QStringLiteral("钱七"));
        Click(form.get(), QStringLiteral("确定"));
        QCOMPARE(form->List()->RowCount(), 4);
        QVERIFY(dialog.Silent());

        for (const char* number : {"005", " 005 ", "001"}) {
            dialog.Clear();
            Retype(Number(), QString::fromLatin1(number));
            Type(Name(), QStringLiteral("又一个"));
            Click(form.get(), QStringLiteral("确定"));
            QCOMPARE(dialog.Reports(), Strings({"教师编号重复"}));
            QCOMPARE(form->List()->RowCount(), 4);
            QCOMPARE(Name()->text(), QStringLiteral("又一个")); // the fields keep their values
            Name()->clear();
        }
    }

    // The number and the name take no more characters than the readers
    // and the workbook import allow a teacher.
    void NumberAndNameStopAtTheirLimits()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        Type(Number(), QString(CTecher::kMaxIdChars + 5, QLatin1Char('9')));
        QCOMPARE(Number()->text(), QString(CTecher::kMaxIdChars, QLatin1Char('9')));
        Type(Name(), QString(CTecher::kMaxNameChars + 5, QChar(0x5F20))); // 张
        QCOMPARE(Name()->text(), QString(CTecher::kMaxNameChars, QChar(0x5F20)));
    }

    void TheYearIsCheckedAsItIsTyped()
    {
        Open();
        Click(form.get(), QStringLiteral("添加"));
        Retype(Year(), QStringLiteral("0196"));
        QCOMPARE(Year()->text(), QStringLiteral("196"));
        QVERIFY(dialog.Silent());
        Retype(Year(), QStringLiteral("1234567"));
        QCOMPARE(Year()->text(), QStringLiteral("123456"));
        QCOMPARE(dialog.Reports(), Strings({"班级数不能大于999999"}));
        // An empty year is no integer: nothing is added.
        dialog.Clear();
        Retype(Year(), QString());
        Type(Number(), QStringLiteral("009"));
        Click(form.get(), QStringLiteral("确定"));
        QCOMPARE(dialog.Reports(), Strings({"请输入一个整数。"}));
        QCOMPARE(form->List()->RowCount(), 3);
    }

    void ModifyModeChangesTheRowAtOnce()
    {
        Open();
        DoubleClickRow(form->List(), 1);
        QVERIFY(form->IsModifyMode());
        QCOMPARE(Mode()->text(), QStringLiteral("修\n改"));
        QVERIFY(form->IsInputAreaShown());
        QCOMPARE(form->CurrentRow(), 1);
        QCOMPARE(Number()->text(), QStringLiteral("001"));
        QCOMPARE(Name()->text(), QStringLiteral("王芳"));
        QCOMPARE(Year()->text(), QStringLiteral("1975"));
        QCOMPARE(Sex()->currentText(), QStringLiteral("女"));
        QCOMPARE(form->focusWidget(), Number());
        QVERIFY(!form->HasUnsavedEdits());

        Type(Name(), QStringLiteral("华"));
        QCOMPARE(form->List()->Text(1, 1), QStringLiteral("王芳华"));
        Retype(Year(), QStringLiteral("1976"));
        QCOMPARE(form->List()->Text(1, 2), QStringLiteral("1976"));
        Choose(Sex(), QStringLiteral("男"));
        QCOMPARE(form->List()->Text(1, 3), QStringLiteral("男"));
        // Typing into the sex box does not change the row; a number that
        // another row has is taken in modify mode.
        Sex()->lineEdit()->clear();
        Type(Sex()->lineEdit(), QStringLiteral("x"));
        QCOMPARE(form->List()->Text(1, 3), QStringLiteral("男"));
        Retype(Number(), QStringLiteral("003"));
        QCOMPARE(form->List()->Text(1, 0), QStringLiteral("003"));

        // No adding in modify mode.
        Click(form.get(), QStringLiteral("确定"));
        QCOMPARE(dialog.Reports(), Strings({"现在是修改状态不能添加,请按添加键"}));
        QCOMPARE(form->List()->RowCount(), 3);

        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(folder->Lines(kFile),
                 (QStringList {QStringLiteral("<techerinfo>"), QStringLiteral("\t003\t张明\t1962\t男\t"), QStringLiteral("\t003\t王芳华\t1976\t男\t"),
                               QStringLiteral("\t002\t李强\t\t\t"), QStringLiteral("</techerinfo>")}));
        const CTecher table(dialog);
        std::string name;
        QVERIFY(table.GetName("002", name));
        QCOMPARE(Q(name), QStringLiteral("李强"));

        // "添加" ends modify mode; the row no longer follows the fields.
        Click(form.get(), QStringLiteral("添加"));
        QVERIFY(!form->IsModifyMode());
        // The fields start empty for the new teacher: typing does not go
        // on from the modified row's texts.
        QCOMPARE(Number()->text(), QString());
        QCOMPARE(Name()->text(), QString());
        QCOMPARE(Year()->text(), QStringLiteral("0"));
        QCOMPARE(Sex()->currentText(), QString());
        Type(Name(), QStringLiteral("乙"));
        QCOMPARE(Name()->text(), QStringLiteral("乙"));
        QCOMPARE(form->List()->Text(1, 1), QStringLiteral("王芳华"));
        QCOMPARE(form->List()->Text(1, 0), QStringLiteral("003"));
    }

    void ModifyModeFollowsTheTeacherChosen_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("sortedBy"); // a column head clicked, or -1
        QTest::addColumn<QList<int>>("deleted");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<QList<QStringList>>("rows");
        const QStringList zhang {QStringLiteral("003"), QStringLiteral("张明"), QStringLiteral("1962"), QStringLiteral("男")};
        const QStringList wang {QStringLiteral("001"), QStringLiteral("王芳"), QStringLiteral("1975"), QStringLiteral("女")};
        const QStringList li {QStringLiteral("002"), QStringLiteral("李强"), QString(), QString()};
        const auto renamed = [](QStringList row) {
            row[1] += QStringLiteral("华");
            return row;
        };
        QTest::newRow("sorted by 姓名, from the first row to the last")
            << 0 << 1 << QList<int> {} << 2 << QList<QStringList> {li, wang, renamed(zhang)};
        QTest::newRow("sorted by 编号, from the middle to the top")
            << 1 << 0 << QList<int> {} << 0 << QList<QStringList> {renamed(wang), li, zhang};
        QTest::newRow("a row before it deleted")
            << 2 << -1 << QList<int> {0} << 1 << QList<QStringList> {wang, renamed(li)};
        QTest::newRow("a row after it deleted")
            << 0 << -1 << QList<int> {2} << 0 << QList<QStringList> {renamed(zhang), wang};
        QTest::newRow("itself deleted: no other teacher changes")
            << 1 << -1 << QList<int> {0, 1} << -1 << QList<QStringList> {li};
    }

    void ModifyModeFollowsTheTeacherChosen()
    {
        QFETCH(int, chosen);
        QFETCH(int, sortedBy);
        QFETCH(QList<int>, deleted);
        QFETCH(int, currentRow);
        QFETCH(QList<QStringList>, rows);
        Open();
        DoubleClickRow(form->List(), chosen);
        QVERIFY(form->IsModifyMode());
        if (sortedBy >= 0)
            ClickHead(form->List(), sortedBy);
        form->List()->clearSelection();
        for (const int row : deleted)
            form->List()->topLevelItem(row)->setSelected(true);
        if (!deleted.isEmpty())
            Click(form.get(), QStringLiteral("删除"));
        QCOMPARE(form->CurrentRow(), currentRow);

        Type(Name(), QStringLiteral("华"));
        QCOMPARE(Rows(form->List()), rows);
    }

    void SortingFollowsGbkOrderAndFlipsItsDirection()
    {
        Open();
        // GBK orders 李 (C0EE) before 王 (CDF5) before 张 (D5C5).
        ClickHead(form->List(), 1);
        QCOMPARE(Column(1), (QStringList {QStringLiteral("李强"), QStringLiteral("王芳"), QStringLiteral("张明")}));
        ClickHead(form->List(), 1);
        QCOMPARE(Column(1), (QStringList {QStringLiteral("张明"), QStringLiteral("王芳"), QStringLiteral("李强")}));
        ClickHead(form->List(), 0);
        QCOMPARE(Column(0), (QStringList {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
        QVERIFY(form->HasUnsavedEdits());

        // The direction carries over to the next opening of the form.
        QVERIFY(CTecherInfo::IsNextSortDescending());
        dialog.QueueYesNo(true);
        Open();
        ClickHead(form->List(), 3);
        QCOMPARE(Column(3), (QStringList {QStringLiteral("女"), QStringLiteral("男"), QStringLiteral("")}));
    }

    void DeleteAndDiscard()
    {
        Open();
        form->List()->topLevelItem(0)->setSelected(true);
        form->List()->topLevelItem(2)->setSelected(true);
        Click(form.get(), QStringLiteral("删除"));
        QCOMPARE(Column(0), (QStringList {QStringLiteral("001")}));
        form->List()->clearSelection();
        Click(form.get(), QStringLiteral("删除"));
        QCOMPARE(form->List()->RowCount(), 1);

        Click(form.get(), QStringLiteral("放弃"));
        QCOMPARE(Column(0), (QStringList {QStringLiteral("003"), QStringLiteral("001"), QStringLiteral("002")}));
        QVERIFY(!form->HasUnsavedEdits());
        Click(form.get(), QStringLiteral("退出"));
        QVERIFY(form->IsClosed());
        QVERIFY(dialog.Silent());
        form.reset();
        QVERIFY(!CEnterRouter::EnterToDialog);
    }

    void ADamagedLineIsMendedAndStored()
    {
        // Line 3 has a byte that is no GBK in its name and has lost its
        // last tab, and with it the year and the sex.
        const auto gbk = [](const char* utf8) { return CGbkCodec::GbkForm(utf8); };
        WriteBytes(gbk("<techerinfo>\r\n\t003\t张明\t1962\t男\t\r\n\t004\t赵") + "\xFF"
                   + gbk("六\t1980\r\n\t001\t王芳\t1975\t女\t\r\n</techerinfo>\r\n"));
        const std::string path = folder->PathOf(kFile);
        {
            const CTecher table(dialog); // the tables refuse it as ever
            QVERIFY(!table.IsValid());
        }
        dialog.Clear();
        Open();
        QVERIFY(!form->IsClosed());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::MarkedLines(path, {3})});
        const QStringList zhang {QStringLiteral("003"), QStringLiteral("张明"), QStringLiteral("1962"), QStringLiteral("男")};
        const QStringList wang {QStringLiteral("001"), QStringLiteral("王芳"), QStringLiteral("1975"), QStringLiteral("女")};
        QCOMPARE(Rows(form->List()),
                 (QList<QStringList> {zhang, {QStringLiteral("004"), QStringLiteral("赵\uFFFD六"), QString(), QString()}, wang}));
        QCOMPARE(form->List()->FirstSelectedRow(), 1);

        // Not mended, it is not stored: the file stays as it was.
        const std::string damaged = folder->ReadBytes(kFile);
        dialog.Clear();
        Click(form.get(), QStringLiteral("存储"));
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::NotEncodable(path)});
        QCOMPARE(folder->ReadBytes(kFile), damaged);

        DoubleClickRow(form->List(), 1);
        Retype(Name(), QStringLiteral("赵六"));
        Retype(Year(), QStringLiteral("1980"));
        Choose(Sex(), QStringLiteral("男"));
        dialog.Clear();
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(dialog.Silent());
        QCOMPARE(folder->Lines(kFile),
                 (QStringList {QStringLiteral("<techerinfo>"), QStringLiteral("\t003\t张明\t1962\t男\t"),
                               QStringLiteral("\t004\t赵六\t1980\t男\t"), QStringLiteral("\t001\t王芳\t1975\t女\t"),
                               QStringLiteral("</techerinfo>")}));
        const CTecher table(dialog);
        QVERIFY(table.IsValid());
        QVERIFY(dialog.Silent());
        QCOMPARE(table.GetCount(), 3);
        std::string name;
        std::string sex;
        int year = 0;
        QVERIFY(table.GetName("004", name));
        QVERIFY(table.GetSex("004", sex));
        QVERIFY(table.GetBirthYear("004", year));
        QCOMPARE(Q(name + " " + sex), QStringLiteral("赵六 男"));
        QCOMPARE(year, 1980);
    }

    void AMissingFileClosesTheForm()
    {
        folder->Remove(kFile);
        Open();
        QVERIFY(form->IsClosed());
        QCOMPARE(dialog.Reports(), std::vector<std::string> {wug::msg::MissingFile(folder->PathOf(kFile))});
    }

private:
    void WriteBytes(const std::string& bytes)
    {
        std::ofstream out(folder->PathOf(kFile), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    void Open()
    {
        form.reset();
        form = std::make_unique<CTecherInfo>(dialog);
        if (!form->IsClosed())
            Show(form.get());
    }
    QLineEdit* Number() { return Control<QLineEdit>(form.get(), 1051); }
    QLineEdit* Name() { return Control<QLineEdit>(form.get(), 1050); }
    QLineEdit* Year() { return Control<QLineEdit>(form.get(), 1049); }
    QComboBox* Sex() { return Control<QComboBox>(form.get(), 1048); }
    QLabel* Mode() { return Control<QLabel>(form.get(), 1052); }
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < form->List()->RowCount(); ++row)
            texts << form->List()->Text(row, column);
        return texts;
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CTecherInfo> form;
};

QTEST_MAIN(TecherInfoTest)
#include "TecherInfoTest.moc"
