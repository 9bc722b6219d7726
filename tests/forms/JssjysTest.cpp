// "教师时间约束": the teachers' blocked periods, one teacher or one subject
// group at a time.
#include "EnableEditListCtrl.h"
#include "FormTestSupport.h"
#include "Jssjys.h"
#include "MaintenanceForm.h"

#include "constraints/TeacherTimeFile.h"
#include "constraints/Teacher_Time_Limit.h"
#include "foundation/Vocabulary.h"
#include "support/ScriptedDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace form_test;
using wug::SlotBit;

namespace {

const char* const kFile = "JSSJYS.txt";

// Seven rows of a teacher's section with "禁止" where `blocked` has a bit.
std::string Section(const std::string& id, wug::WeekMask blocked)
{
    std::string text = "<" + id + ">\n";
    const char* labels[] = {"第一节", "第二节", "第三节", "第四节", "第五节", "第六节", "第七节"};
    for (int p = 1; p <= 7; ++p) {
        text += std::string("\t") + labels[p - 1] + "\t";
        for (int d = 1; d <= 5; ++d)
            text += std::string(blocked & SlotBit(d, p) ? "禁止" : "") + "\t";
        text += "\n";
    }
    return text + "</" + id + ">\n";
}

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Chooses an entry that the form answers by keeping the one it had.
bool ChooseRefused(QComboBox* box, const QString& text)
{
    const int before = box->currentIndex();
    try {
        Choose(box, text);
    } catch (const std::runtime_error&) {
        // the entry was not kept: what is checked below
    }
    return box->currentIndex() == before;
}

const QStringList kNoDay = Texts({"", "", "", "", ""});

const wug::WeekMask kMondayMorningStart = SlotBit(1, 1) | SlotBit(1, 2);
const wug::WeekMask kWednesdayAfternoon = SlotBit(3, 5) | SlotBit(3, 6) | SlotBit(3, 7);

} // namespace

class JssjysTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<CFormFolder>();
        dialog.Clear();
        folder->Write("BJSWH.txt", "<jsda>\n2\n0\n0\n0\n0\n0\n0\n0\n</jsda>\n");
        folder->Write("JSDAWH.txt", "<techerinfo>\n"
                                    "\t017\t张伟\t1970\t男\t\n"
                                    "\t023\t李娜\t1985\t女\t\n"
                                    "\t031\t王强\t1990\t男\t\n"
                                    "</techerinfo>\n");
        folder->Write("JSRKWH.txt", "<techerkc>\n"
                                    "\t017\t张伟\t初一\t1班\t数学\t5\t\n"
                                    "\t023\t李娜\t初一\t1班\t语文\t6\t\n"
                                    "\t031\t王强\t初一\t2班\t数学\t5\t\n"
                                    "\t017\t张伟\t初一\t2班\t数学\t5\t\n"
                                    "\t031\t王强\t初一\t2班\t体育\t0\t\n"
                                    "</techerkc>\n");
        // 999 has no record: its section is kept as it is.
        folder->Write(kFile, "<jssjys>\n<Level>\n1\n</Level>\n" + Section("017", kMondayMorningStart)
                                 + Section("999", SlotBit(5, 7)) + "</jssjys>\n");
    }
    void cleanup()
    {
        form.reset();
        folder.reset();
    }

    void OpensOnTheFirstTeacher()
    {
        Open();
        QCOMPARE(form->windowTitle(), QStringLiteral("教师时间约束"));
        QVERIFY(form->TeacherButton()->isChecked());
        QCOMPARE(form->TeacherId(), std::string("017"));
        QCOMPARE(form->NumberBox()->currentText(), QStringLiteral("017"));
        QCOMPARE(form->NameBox()->currentText(), QStringLiteral("张伟"));
        QCOMPARE(DayCells(form->Grid(), 0), Texts({"禁止", "", "", "", ""}));
        QCOMPARE(DayCells(form->Grid(), 1), Texts({"禁止", "", "", "", ""}));
        QCOMPARE(DayCells(form->Grid(), 2), kNoDay);
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));
        // The subjects with lessons, each teacher once.
        QCOMPARE(form->SubjectBox()->count(), 2);
        QCOMPARE(form->SubjectBox()->itemText(0), QStringLiteral("数学"));
        QCOMPARE(form->SubjectBox()->itemText(1), QStringLiteral("语文"));
        QCOMPARE(form->TeachersOf("数学"), Strings({"017", "031"}));
        QCOMPARE(form->TeachersOf("体育"), Strings({}));
        QVERIFY(dialog.Silent());
    }

    void HalfDays_data()
    {
        QTest::addColumn<int>("halfDay");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("Monday morning") << 0 << QStringLiteral("星期一上午") << 1 << 1 << 4;
        QTest::newRow("Monday afternoon") << 1 << QStringLiteral("星期一下午") << 1 << 5 << 7;
        QTest::newRow("Wednesday afternoon") << 5 << QStringLiteral("星期三下午") << 3 << 5 << 7;
        QTest::newRow("Friday morning") << 8 << QStringLiteral("星期五上午") << 5 << 1 << 4;
        QTest::newRow("Friday afternoon") << 9 << QStringLiteral("星期五下午") << 5 << 5 << 7;
    }
    void HalfDays()
    {
        QFETCH(int, halfDay);
        QFETCH(QString, name);
        QFETCH(int, day);
        QFETCH(int, first);
        QFETCH(int, last);
        QCOMPARE(Q(CJssjys::HalfDayName(halfDay)), name);
        const wug::WeekMask week = CJssjys::HalfDayWeek(halfDay);
        QCOMPARE(week, wug::WeekMaskOf([&](int d, int p) { return d == day && p >= first && p <= last; }));
        Open();
        QCOMPARE(form->HalfDayBox()->count(), 10);
        QCOMPARE(form->HalfDayBox()->itemText(halfDay), name);
    }

    void StoringWritesTheFileByteForByte()
    {
        Open();
        Choose(form->NameBox(), QStringLiteral("李娜"));
        QCOMPARE(form->TeacherId(), std::string("023"));
        QCOMPARE(form->NumberBox()->currentText(), QStringLiteral("023"));
        DoubleClickCell(form->Grid(), 2, 3); // 星期三 第三节
        DoubleClickCell(form->Grid(), 6, 5); // 星期五 第七节
        Retype(form->LevelField(), QStringLiteral("3"));
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(dialog.Silent());

        STeacherTimeContent expected;
        expected.level = 3;
        expected.teachers = {{"017", kMondayMorningStart},
                             {"999", SlotBit(5, 7)},
                             {"023", SlotBit(3, 3) | SlotBit(5, 7)}};
        ExpectStored(expected);
        const QStringList lines = folder->Lines(kFile);
        QCOMPARE(lines.mid(0, 4), Texts({"<jssjys>", "<Level>", "3", "</Level>"}));
        QCOMPARE(lines[22], QStringLiteral("<023>"));
        QCOMPARE(lines[25], QStringLiteral("\t第三节\t\t\t禁止\t\t\t"));
        QCOMPARE(lines.last(), QStringLiteral("</jssjys>"));

        // A teacher freed of every period leaves the file.
        Choose(form->NumberBox(), QStringLiteral("017"));
        QCOMPARE(dialog.YesNoQuestions().size(), 0u); // stored: nothing to lose
        DoubleClickCell(form->Grid(), 0, 1);
        DoubleClickCell(form->Grid(), 1, 1);
        Click(form.get(), QStringLiteral("存储"));
        expected.teachers[0].blocked = 0;
        ExpectStored(expected);
        QVERIFY(folder->Read(kFile).find("<017>") == std::string::npos);
    }

    void WithoutTheFileNobodyIsBlocked()
    {
        folder->Remove(kFile);
        Open();
        QVERIFY(dialog.Silent()); // the file is optional
        for (int row = 0; row < 7; ++row)
            QCOMPARE(DayCells(form->Grid(), row), kNoDay);
        // What is stored binds at once.
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));
        Choose(form->NumberBox(), QStringLiteral("031"));
        DoubleClickCell(form->Grid(), 4, 2); // 星期二 第五节
        Click(form.get(), QStringLiteral("存储"));
        ExpectStored({1, {{"031", SlotBit(2, 5)}}});
        QVERIFY(dialog.Silent());
    }

    void ASubjectGroupsHalfDayBlocksEveryTeacherOfTheSubject()
    {
        Open();
        QTest::mouseClick(form->GroupButton(), Qt::LeftButton);
        QCOMPARE(form->Pick(), CJssjys::EPick::SubjectGroup);
        QCOMPARE(form->Subject(), std::string("数学"));
        // Only what all of 017 and 031 have blocked shows: nothing yet.
        for (int row = 0; row < 7; ++row)
            QCOMPARE(DayCells(form->Grid(), row), kNoDay);
        Choose(form->HalfDayBox(), QStringLiteral("星期三下午"));
        Click(form.get(), QStringLiteral("标记半天"));
        for (int row = 0; row < 7; ++row)
            QCOMPARE(Cell(form->Grid(), row, 3), row >= 4 ? QStringLiteral("禁止") : QString());
        DoubleClickCell(form->Grid(), 0, 1); // 星期一 第一节 for both of them
        Click(form.get(), QStringLiteral("存储"));
        QVERIFY(dialog.Silent());
        STeacherTimeContent expected;
        expected.teachers = {{"017", kMondayMorningStart | kWednesdayAfternoon},
                             {"999", SlotBit(5, 7)},
                             {"031", SlotBit(1, 1) | kWednesdayAfternoon}};
        ExpectStored(expected);

        // Unmarking in the group frees that period for each of them, and
        // nothing else: 017 keeps his 星期一 第二节.
        QCOMPARE(Cell(form->Grid(), 1, 1), QString());
        DoubleClickCell(form->Grid(), 6, 3);
        Click(form.get(), QStringLiteral("存储"));
        expected.teachers[0].blocked &= ~SlotBit(3, 7);
        expected.teachers[2].blocked &= ~SlotBit(3, 7);
        ExpectStored(expected);

        // The other group, and the teacher's own grid.
        Choose(form->SubjectBox(), QStringLiteral("语文"));
        QCOMPARE(form->Subject(), std::string("语文"));
        QCOMPARE(Cell(form->Grid(), 0, 1), QString());
        Choose(form->NumberBox(), QStringLiteral("031"));
        QCOMPARE(form->Pick(), CJssjys::EPick::Teacher);
        QVERIFY(form->TeacherButton()->isChecked());
        QCOMPARE(DayCells(form->Grid(), 0), Texts({"禁止", "", "", "", ""}));
        QCOMPARE(DayCells(form->Grid(), 4), Texts({"", "", "禁止", "", ""}));
        QCOMPARE(DayCells(form->Grid(), 6), kNoDay);
        QCOMPARE(dialog.YesNoQuestions().size(), 0u);
    }

    void EditsAreNotDiscardedWithoutAQuestion()
    {
        Open();
        const std::string before = folder->ReadBytes(kFile);
        DoubleClickCell(form->Grid(), 3, 2);
        // Another teacher: No keeps this one and the mark.
        QVERIFY(ChooseRefused(form->NameBox(), QStringLiteral("李娜")));
        QCOMPARE(dialog.YesNoQuestions(), Strings({CMaintenanceForm::kSwitchQuestion}));
        QCOMPARE(form->TeacherId(), std::string("017"));
        QCOMPARE(form->NameBox()->currentText(), QStringLiteral("张伟"));
        QCOMPARE(Cell(form->Grid(), 3, 2), QStringLiteral("禁止"));
        // The subject group: No again.
        QTest::mouseClick(form->GroupButton(), Qt::LeftButton);
        QCOMPARE(dialog.YesNoQuestions().size(), 2u);
        QCOMPARE(form->Pick(), CJssjys::EPick::Teacher);
        QVERIFY(form->TeacherButton()->isChecked());
        QCOMPARE(Cell(form->Grid(), 3, 2), QStringLiteral("禁止"));
        // A changed level counts as an edit too.
        Retype(form->LevelField(), QStringLiteral("2"));
        dialog.QueueYesNo(true);
        Choose(form->NameBox(), QStringLiteral("李娜"));
        QCOMPARE(dialog.YesNoQuestions().size(), 3u);
        QCOMPARE(form->TeacherId(), std::string("023"));
        QCOMPARE(form->LevelField()->text(), QStringLiteral("1"));
        Choose(form->NameBox(), QStringLiteral("张伟"));
        QCOMPARE(dialog.YesNoQuestions().size(), 3u); // nothing edited: no question
        QCOMPARE(Cell(form->Grid(), 3, 2), QString()); // the mark was thrown away

        // Closing: No stays, Yes closes; nothing is written either way.
        DoubleClickCell(form->Grid(), 5, 4);
        Click(form.get(), QStringLiteral("退出"));
        QCOMPARE(dialog.YesNoQuestions().back(), std::string(CMaintenanceForm::kDiscardQuestion));
        QVERIFY(!form->IsClosed());
        dialog.QueueYesNo(true);
        Click(form.get(), QStringLiteral("退出"));
        QCOMPARE(dialog.YesNoQuestions().size(), 5u);
        QVERIFY(form->IsClosed());
        QCOMPARE(folder->ReadBytes(kFile), before);
    }

    void ADamagedFileIsNotWrittenOver()
    {
        // No outer end tag: Abort leaves the form closed.
        folder->Write(kFile, "<jssjys>\n<Level>\n1\n</Level>\n" + Section("017", kMondayMorningStart));
        const std::string before = folder->ReadBytes(kFile);
        form = std::make_unique<CJssjys>(dialog);
        QCOMPARE(dialog.DamagedQuestions().size(), 1u);
        QVERIFY(form->IsClosed());
        QCOMPARE(folder->ReadBytes(kFile), before);
    }

private:
    void Open()
    {
        form = std::make_unique<CJssjys>(dialog);
        QVERIFY(!form->IsClosed());
        Show(form.get());
    }

    // The file holds exactly what the one writer of the format writes for
    // `expected` (GBK, CR LF), and the reader reads `expected` back.
    void ExpectStored(const STeacherTimeContent& expected)
    {
        folder->Write("expected.txt", CTeacherTimeFile::Format(expected));
        QCOMPARE(folder->ReadBytes(kFile), folder->ReadBytes("expected.txt"));
        CScriptedDialog quiet;
        const CTeacher_Time_Limit table(quiet);
        QVERIFY(table.IsValid());
        QVERIFY(quiet.Silent());
        STeacherTimeContent written = expected;
        std::erase_if(written.teachers, [](const auto& t) { return t.blocked == 0; });
        QVERIFY(CTeacherTimeFile::ContentOf(table) == written);
    }

    CScriptedDialog dialog;
    std::unique_ptr<CFormFolder> folder;
    std::unique_ptr<CJssjys> form;
};

QTEST_MAIN(JssjysTest)
#include "JssjysTest.moc"
