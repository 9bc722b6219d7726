/*
 * Checks the three dated school files, for absences, lesson changes and calendar exceptions, from
 * reading through editing to storing. A test usually writes a file into a temporary folder,
 * constructs the table, which reads it at once, and compares the records and what the scripted
 * dialog was told. A table keeps apart whether its file was there and whether it could be taken:
 * an absent file is valid, a refused one is present but yields no records. Storing depends on
 * this, since a refused table does not write until its records are set anew. The last tests need
 * no file.
 */
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "schooldata/Absences.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolCalendar.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The three files as the 教务处 keeps them, and the shapes the writer makes.
const std::string kAbsences = "<qjdj>\n"
                              "\t2027-03-08\t2027-03-09\t017\t1-7\t病假\t\n"
                              "\t2027-03-10\t2027-03-10\t023\t5-7\t公出\t\n"
                              "\t2027-03-11\t2027-03-12\t031\t2,3\t\t\n"
                              "\t2027-03-15\t2027-03-19\t017\t1,2,5-7\t去县里听课\t\n"
                              "</qjdj>\n";
// A row has nine fields: date, period, grade, class number, subject, teacher, covering teacher,
// kind and other lesson. The last is filled only for an exchange, as date and period joined by a
// comma; a dash in the seventh stands for no covering teacher.
const std::string kCoverRecords = "<dkjl>\n"
                                  "\t2027-03-08\t3\t初二\t4\t数学\t017\t023\t代课\t\t\n"
                                  "\t2027-03-08\t5\t初二\t4\t英语\t031\t017\t调课\t2027-03-10,2\t\n"
                                  "\t2027-03-09\t1\t初一\t2\t语文\t017\t-\t自习\t\t\n"
                                  "\t2027-03-09\t7\t高三\t12\t物理\t105\t017\t自习\t\t\n"
                                  "</dkjl>\n";
// The field count tells two kinds of entry apart: three fields are a holiday with its first and
// last day, two are a make-up day with the weekday it follows. 2027-10-09 stands before
// 2027-09-26, so writing this back unchanged also shows that entries are not sorted by date.
const std::string kCalendar = "<xl>\n"
                              "\t2027-10-01\t2027-10-07\t放假\t\n"
                              "\t2027-10-09\t星期一\t\n"
                              "\t2027-09-26\t星期五\t\n"
                              "\t2028-01-20\t2028-02-20\t放假\t\n"
                              "</xl>\n";

// Tables get only the dialog and look for their file in the data folder, so a test that needs a
// file must write it before it constructs the table.
class DatedFilesTest : public ::testing::Test {
protected:
    CTempDataFolder folder;
    CScriptedDialog dialog;
};

// Each kind of file read from `text`, written back through its own writer
// after the file was removed: the same bytes (GBK, CR LF), and the same text
// from Format.
template <class Table, class Formatter>
void ExpectReadsAndWritesBack(CTempDataFolder& folder, CScriptedDialog& dialog, const char* name,
                              const std::string& text, Formatter format)
{
    folder.Write(name, text);
    // The bytes are kept now because the file is removed before Store; what is compared afterwards
    // can then come only from the writer, not from a file left untouched.
    const std::string bytes = folder.ReadBytes(name);
    Table table(dialog);
    ASSERT_TRUE(table.IsValid()) << text;
    EXPECT_TRUE(table.IsPresent());
    EXPECT_EQ(format(table), text);
    std::filesystem::remove(folder.Path() / name);
    ASSERT_TRUE(table.Store());
    EXPECT_EQ(folder.ReadBytes(name), bytes) << text;
    EXPECT_TRUE(dialog.Silent()) << text;
}

TEST_F(DatedFilesTest, EachFileIsWrittenBackByteForByte)
{
    struct SCase {
        const char* name;
        std::string text;
    };
    // Each table is also tried with nothing between its tags: an empty list must come back as the
    // two tag lines, not as an empty or missing file.
    const SCase cases[] = {
        {CAbsences::kFileName, kAbsences},
        {CAbsences::kFileName, "<qjdj>\n</qjdj>\n"},
        {CCoverRecords::kFileName, kCoverRecords},
        {CCoverRecords::kFileName, "<dkjl>\n</dkjl>\n"},
        {CSchoolCalendar::kFileName, kCalendar},
        {CSchoolCalendar::kFileName, "<xl>\n</xl>\n"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // The table type is a template argument and must be fixed when compiling, so the name
        // picks one of three calls. A failed ASSERT in the helper leaves only the helper, and the
        // loop goes on with the next case.
        if (name == CAbsences::kFileName)
            ExpectReadsAndWritesBack<CAbsences>(folder, dialog, c.name, c.text, [](const CAbsences& t) {
                return CAbsences::Format(t.Records());
            });
        else if (name == CCoverRecords::kFileName)
            ExpectReadsAndWritesBack<CCoverRecords>(
                folder, dialog, c.name, c.text,
                [](const CCoverRecords& t) { return CCoverRecords::Format(t.Records()); });
        else
            ExpectReadsAndWritesBack<CSchoolCalendar>(
                folder, dialog, c.name, c.text,
                [](const CSchoolCalendar& t) { return CSchoolCalendar::Format(t.Entries()); });
    }
}

TEST_F(DatedFilesTest, TheAbsencesReadAsRecordsInFileOrder)
{
    folder.Write(CAbsences::kFileName, kAbsences);
    const CAbsences absences(dialog);
    ASSERT_TRUE(absences.IsValid());
    const auto& records = absences.Records();
    ASSERT_EQ(records.size(), 4U);
    EXPECT_EQ(records[0].from, (SSchoolDate {2027, 3, 8}));
    EXPECT_EQ(records[0].to, (SSchoolDate {2027, 3, 9}));
    EXPECT_EQ(records[0].teacherId, "017");
    EXPECT_EQ(records[0].periods, (std::vector<int> {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(records[0].reason, "病假");
    EXPECT_EQ(records[0].line, 2);
    EXPECT_EQ(records[1].periods, (std::vector<int> {5, 6, 7}));
    EXPECT_EQ(records[2].periods, (std::vector<int> {2, 3}));
    EXPECT_EQ(records[2].reason, "");
    EXPECT_EQ(records[3].periods, (std::vector<int> {1, 2, 5, 6, 7}));
    EXPECT_EQ(records[3].line, 5);

    // Both end dates belong to the absence: 017 is away 03-08 to 03-09 and again 03-15 to 03-19,
    // so 03-09 counts and 03-10 does not. Period 3 on 03-15 is free because 1,2,5-7 leaves out 3
    // and 4.
    EXPECT_TRUE(absences.IsAway("017", {2027, 3, 9}, 7));
    EXPECT_FALSE(absences.IsAway("017", {2027, 3, 10}, 1));
    EXPECT_TRUE(absences.IsAway("023", {2027, 3, 10}, 5));
    EXPECT_FALSE(absences.IsAway("023", {2027, 3, 10}, 4));
    EXPECT_FALSE(absences.IsAway("017", {2027, 3, 15}, 3));
    EXPECT_EQ(absences.OfTeacherOn("017", {2027, 3, 16}).size(), 1U);
    EXPECT_TRUE(absences.OfTeacherOn("031", {2027, 3, 10}).empty());
}

TEST_F(DatedFilesTest, TheChangesReadAsRecordsInFileOrder)
{
    folder.Write(CCoverRecords::kFileName, kCoverRecords);
    const CCoverRecords changes(dialog);
    ASSERT_TRUE(changes.IsValid());
    const auto& records = changes.Records();
    ASSERT_EQ(records.size(), 4U);
    EXPECT_EQ(records[0].date, (SSchoolDate {2027, 3, 8}));
    EXPECT_EQ(records[0].period, 3);
    // Grades are numbered 1 to 6 from 初一 to 高三: 初二 becomes 2, and 高三 in the last record becomes 6.
    EXPECT_EQ(records[0].grade, 2);
    EXPECT_EQ(records[0].classNo, 4);
    EXPECT_EQ(records[0].subject, "数学");
    EXPECT_EQ(records[0].teacherId, "017");
    EXPECT_EQ(records[0].coverId, "023");
    EXPECT_EQ(records[0].kind, ECoverKind::Substitute);
    EXPECT_EQ(records[0].otherPeriod, 0);
    EXPECT_EQ(records[1].kind, ECoverKind::Exchange);
    EXPECT_EQ(records[1].otherDate, (SSchoolDate {2027, 3, 10}));
    EXPECT_EQ(records[1].otherPeriod, 2);
    EXPECT_EQ(records[2].kind, ECoverKind::SelfStudy);
    // The dash of the file becomes an empty number in memory and is turned back into a dash when
    // written.
    EXPECT_EQ(records[2].coverId, "");
    EXPECT_EQ(records[2].line, 4);
    EXPECT_EQ(records[3].grade, 6);
    EXPECT_EQ(records[3].classNo, 12);
    // On goes by a record's own date alone. The exchange of 03-08 has its other lesson on 03-10,
    // yet 03-10 gives nothing here; ChangesOn is what finds that side.
    EXPECT_EQ(changes.On({2027, 3, 8}).size(), 2U);
    EXPECT_TRUE(changes.On({2027, 3, 10}).empty());
}

// Absent files are no fault: nothing is read, nothing is said, nothing is
// made.
TEST_F(DatedFilesTest, AbsentFilesAreNoFaultAndSayNothing)
{
    const CAbsences absences(dialog);
    const CCoverRecords changes(dialog);
    const CSchoolCalendar calendar(dialog);
    EXPECT_TRUE(absences.IsValid() && changes.IsValid() && calendar.IsValid());
    EXPECT_FALSE(absences.IsPresent() || changes.IsPresent() || calendar.IsPresent());
    EXPECT_TRUE(absences.Records().empty() && changes.Records().empty()
                && calendar.Entries().empty());
    // Without calendar entries a date follows its own weekday: 2027-03-08 is a Monday, so 1.
    EXPECT_EQ(calendar.TimetableDay({2027, 3, 8}), 1);
    EXPECT_TRUE(dialog.Silent());
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

// Records added, changed and removed in memory are stored whole and read
// back as they were, in their order.
TEST_F(DatedFilesTest, EditedRecordsAreStoredWholeAndReadBack)
{
    folder.Write(CCoverRecords::kFileName, kCoverRecords);
    CCoverRecords changes(dialog);
    ASSERT_EQ(changes.Records().size(), 4U);
    // A copy is changed and handed to Replace. That comes before Remove because removal moves the
    // later records up: after Remove(0) the exchange stands at index 0, no longer at 1.
    SCoverRecord exchange = changes.Records()[1];
    exchange.otherDate = {2027, 3, 12};
    exchange.otherPeriod = 6;
    ASSERT_TRUE(changes.Replace(1, exchange));
    ASSERT_TRUE(changes.Remove(0));
    EXPECT_FALSE(changes.Remove(9));
    EXPECT_FALSE(changes.Replace(9, exchange));
    // The kind and the other lesson are left at their defaults, which are written as 代课 with an
    // empty last field.
    SCoverRecord added;
    added.date = {2027, 3, 11};
    added.period = 2;
    added.grade = 4;
    added.classNo = 1;
    added.subject = "化学";
    added.teacherId = "040";
    added.coverId = "041";
    changes.Add(added);
    ASSERT_TRUE(changes.Store());
    EXPECT_EQ(folder.ReadUtf8(CCoverRecords::kFileName),
              "<dkjl>\r\n"
              "\t2027-03-08\t5\t初二\t4\t英语\t031\t017\t调课\t2027-03-12,6\t\r\n"
              "\t2027-03-09\t1\t初一\t2\t语文\t017\t-\t自习\t\t\r\n"
              "\t2027-03-09\t7\t高三\t12\t物理\t105\t017\t自习\t\t\r\n"
              "\t2027-03-11\t2\t高一\t1\t化学\t040\t041\t代课\t\t\r\n"
              "</dkjl>\r\n");
    const CCoverRecords again(dialog);
    ASSERT_TRUE(again.IsValid());
    ASSERT_EQ(again.Records().size(), 4U);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(again.Records()[i].SameAs(changes.Records()[i])) << i;

    CAbsences absences(dialog);
    // Three or more periods in a row are written as a range, two with a comma: 3, 4, 5, 7 becomes
    // 3-5,7 while 1, 2 becomes 1,2. No such file exists yet; an absent file leaves the table
    // valid, so Store may make it.
    absences.Add({{2027, 4, 1}, {2027, 4, 2}, "017", {3, 4, 5, 7}, "培训", 0});
    absences.Add({{2027, 4, 6}, {2027, 4, 6}, "023", {1, 2}, "事假", 0});
    ASSERT_TRUE(absences.Store());
    EXPECT_EQ(folder.ReadUtf8(CAbsences::kFileName),
              "<qjdj>\r\n\t2027-04-01\t2027-04-02\t017\t3-5,7\t培训\t\r\n"
              "\t2027-04-06\t2027-04-06\t023\t1,2\t事假\t\r\n</qjdj>\r\n");

    CSchoolCalendar calendar(dialog);
    calendar.Add(SHoliday {{2027, 5, 1}, {2027, 5, 5}, 0});
    calendar.Add(SMakeUpDay {{2027, 5, 8}, 3, 0});
    ASSERT_TRUE(calendar.Store());
    EXPECT_EQ(folder.ReadUtf8(CSchoolCalendar::kFileName),
              "<xl>\r\n\t2027-05-01\t2027-05-05\t放假\t\r\n\t2027-05-08\t星期三\t\r\n</xl>\r\n");
    const CSchoolCalendar read(dialog);
    ASSERT_EQ(read.Holidays().size(), 1U);
    EXPECT_TRUE(read.Holidays()[0].SameAs(calendar.Holidays()[0]));
    ASSERT_EQ(read.MakeUpDays().size(), 1U);
    EXPECT_TRUE(read.MakeUpDays()[0].SameAs(calendar.MakeUpDays()[0]));
    EXPECT_EQ(read.MakeUpDays()[0].line, 3);
    EXPECT_TRUE(dialog.Silent());
}

// A file with lines that read but cannot be taken: each is named with its
// line in one report, and the table holds nothing of the file.
struct SBadLine {
    const char* name;
    std::string line;
    std::string what;
};

// Adds a loader that chooses the table type from a file name at run time, so one list of cases can
// cover all three files. The table lives only inside the call, hence the flags go out by reference
// and the record count by value.
class DatedFilesBadLineTest : public DatedFilesTest {
protected:
    // Loads the table of `name` and answers what it holds.
    std::size_t LoadCount(const std::string& name, bool& valid, bool& present)
    {
        if (name == CAbsences::kFileName) {
            const CAbsences t(dialog);
            valid = t.IsValid();
            present = t.IsPresent();
            return t.Records().size();
        }
        if (name == CCoverRecords::kFileName) {
            const CCoverRecords t(dialog);
            valid = t.IsValid();
            present = t.IsPresent();
            return t.Records().size();
        }
        const CSchoolCalendar t(dialog);
        valid = t.IsValid();
        present = t.IsPresent();
        return t.Entries().size();
    }
};

TEST_F(DatedFilesBadLineTest, EachBadLineIsRefusedWithItsLine)
{
    using namespace wug::msg;
    const char* qj = CAbsences::kFileName;
    const char* dk = CCoverRecords::kFileName;
    const char* xl = CSchoolCalendar::kFileName;
    const std::string grades = "初一、初二、初三、高一、高二、高三";
    const std::string kinds = "代课、调课、自习";
    // Each case pairs a line with the message expected for it. Periods must lie in 1 to 7 without
    // repeats: 1-3,3 names 3 twice and 7-5 runs backwards. 2027-02-29 is refused because 2027 is
    // no leap year, 2027-3-8 because month and day need two digits. FieldCount takes the fields
    // expected and those found, so 5 and 3 for the short absence. In the calendar the number of
    // fields decides the kind of entry: three must end in 放假, two in a weekday, and 星期六 is not
    // accepted as one.
    const SBadLine cases[] = {
        {qj, "\t2027-02-29\t2027-03-01\t017\t1-7\t病假\t", BadDate("起始日期", "2027-02-29")},
        {qj, "\t2027-03-08\t2027/03/09\t017\t1-7\t病假\t", BadDate("结束日期", "2027/03/09")},
        {qj, "\t\t2027-03-09\t017\t1-7\t病假\t", BadDate("起始日期", "")},
        {qj, "\t2027-03-09\t2027-03-08\t017\t1-7\t病假\t", DateOrder("2027-03-09", "2027-03-08")},
        {qj, "\t2027-03-08\t2027-03-09\t017\t0-7\t病假\t", BadPeriods("0-7", 7)},
        {qj, "\t2027-03-08\t2027-03-09\t017\t1-8\t病假\t", BadPeriods("1-8", 7)},
        {qj, "\t2027-03-08\t2027-03-09\t017\t2,8\t病假\t", BadPeriods("2,8", 7)},
        {qj, "\t2027-03-08\t2027-03-09\t017\t7-5\t病假\t", BadPeriods("7-5", 7)},
        {qj, "\t2027-03-08\t2027-03-09\t017\t1-3,3\t病假\t", BadPeriods("1-3,3", 7)},
        {qj, "\t2027-03-08\t2027-03-09\t017\t2,\t病假\t", BadPeriods("2,", 7)},
        {qj, "\t2027-03-08\t2027-03-09\t017\t\t病假\t", BadPeriods("", 7)},
        {qj, "\t2027-03-08\t2027-03-09\t\t1-7\t病假\t", EmptyField("教师编号")},
        {qj, "\t2027-03-08\t2027-03-09\t017\t", FieldCount(5, 3)},
        {dk, "\t2027-3-8\t3\t初二\t4\t数学\t017\t023\t代课\t\t", BadDate("日期", "2027-3-8")},
        {dk, "\t2027-03-08\t8\t初二\t4\t数学\t017\t023\t代课\t\t", BadPeriod("8", 7)},
        {dk, "\t2027-03-08\t0\t初二\t4\t数学\t017\t023\t代课\t\t", BadPeriod("0", 7)},
        {dk, "\t2027-03-08\t3\t初四\t4\t数学\t017\t023\t代课\t\t", UnknownGrade("初四", grades)},
        {dk, "\t2027-03-08\t3\t初二\t0\t数学\t017\t023\t代课\t\t", BadClassNumber("0")},
        {dk, "\t2027-03-08\t3\t初二\t-2\t数学\t017\t023\t代课\t\t", BadClassNumber("-2")},
        {dk, "\t2027-03-08\t3\t初二\t4班\t数学\t017\t023\t代课\t\t", BadClassNumber("4班")},
        {dk, "\t2027-03-08\t3\t初二\t4\t\t017\t023\t代课\t\t", EmptyField("科目")},
        {dk, "\t2027-03-08\t3\t初二\t4\t数学\t\t023\t代课\t\t", EmptyField("教师编号")},
        {dk, "\t2027-03-08\t3\t初二\t4\t数学\t017\t\t代课\t\t", EmptyField("代课教师编号")},
        {dk, "\t2027-03-08\t3\t初二\t4\t数学\t017\t023\t换课\t\t", UnknownCoverKind("换课", kinds)},
        {dk, "\t2027-03-08\t5\t初二\t4\t英语\t031\t017\t调课\t\t", ExchangeWithoutOther("调课")},
        {dk, "\t2027-03-08\t5\t初二\t4\t英语\t031\t017\t调课\t2027-03-10\t",
         BadOtherLesson("2027-03-10")},
        {dk, "\t2027-03-08\t5\t初二\t4\t英语\t031\t017\t调课\t2027-03-10,9\t",
         BadOtherLesson("2027-03-10,9")},
        {dk, "\t2027-03-08\t5\t初二\t4\t英语\t031\t017\t调课\t2027-02-30,2\t",
         BadOtherLesson("2027-02-30,2")},
        {dk, "\t2027-03-08\t3\t初二\t4\t数学\t017\t023\t代课\t2027-03-10,2\t",
         OtherLessonNotExpected("代课", "2027-03-10,2")},
        {dk, "\t2027-03-08\t3\t初二\t4\t数学\t017\t-\t自习\t2027-03-10,2\t",
         OtherLessonNotExpected("自习", "2027-03-10,2")},
        {dk, "\t2027-03-08\t3\t初二\t4\t数学\t017\t-\t代课\t\t", CoverTeacherMissing("代课")},
        {dk, "\t2027-03-08\t3\t初二\t4\t数学\t017\t017\t代课\t\t", CoverTeacherSame("017")},
        {dk, "\t2027-03-08\t3\t初二\t4\t数学\t017\t", FieldCount(9, 6)},
        {xl, "\t2027-10-01\t2027-09-30\t放假\t", DateOrder("2027-10-01", "2027-09-30")},
        {xl, "\t2027-10-32\t2027-10-07\t放假\t", BadDate("起始日期", "2027-10-32")},
        {xl, "\t2027-10-01\t10-07\t放假\t", BadDate("结束日期", "10-07")},
        {xl, "\t2027-10-01\t2027-10-07\t休息\t", NotHolidayWord("休息", "放假")},
        {xl, "\t2027-10-01\t", CalendarLine(1)},
        {xl, "\t2027-10-09\t星期六\t", BadMakeUpWeekday("星期六")},
        {xl, "\t2027-10-09\t周一\t", BadMakeUpWeekday("周一")},
        {xl, "\t2027-10-9\t星期一\t", BadDate("日期", "2027-10-9")},
    };
    for (const SBadLine& c : cases) {
        SCOPED_TRACE(c.line);
        dialog.Clear();
        const std::string tag = std::string(c.name) == qj ? "qjdj" : std::string(c.name) == dk ? "dkjl" : "xl";
        const std::string good = tag == "qjdj" ? "\t2027-03-08\t2027-03-09\t017\t1-7\t病假\t\n"
            : tag == "dkjl"                    ? "\t2027-03-08\t3\t初二\t4\t数学\t017\t023\t代课\t\t\n"
                                               : "\t2027-10-09\t星期一\t\n";
        // The bad line stands third, after a good line and a blank one.
        folder.Write(c.name, "<" + tag + ">\n" + good + "\n" + c.line + "\n" + good + "</" + tag + ">\n");
        // Both flags start with the opposite of what is expected, so a load that did not set them
        // would be noticed. The good lines around the bad one must be dropped as well, hence the
        // count of 0.
        bool valid = true;
        bool present = false;
        const std::size_t held = LoadCount(c.name, valid, present);
        EXPECT_FALSE(valid);
        EXPECT_TRUE(present);
        EXPECT_EQ(held, 0U);
        // A line with bad content is not a broken frame: it is told in a report, and the user is
        // not asked to retry or ignore.
        EXPECT_TRUE(dialog.DamagedQuestions().empty());
        // The calendar's good line, written twice, is itself a repeated
        // make-up day.
        std::vector<std::pair<int, std::string>> expected {{4, c.what}};
        if (tag == "xl")
            expected.emplace_back(5, MakeUpRepeated("2027-10-09", 2));
        EXPECT_EQ(dialog.Reports(),
                  std::vector<std::string> {RefusedLines(CDataFolder::PathOf(c.name), expected)});
    }
}

TEST_F(DatedFilesBadLineTest, EveryBadLineIsNamedInOneReport)
{
    folder.Write(CAbsences::kFileName, "<qjdj>\n"
                                       "\t2027-03-08\t2027-03-09\t017\t1-9\t病假\t\n"
                                       "\t2027-03-08\t2027-03-09\t017\t1-7\t病假\t\n"
                                       "\t2027-03-08\t2027-03-07\t017\t1-7\t病假\t\n"
                                       "</qjdj>\n");
    const CAbsences absences(dialog);
    EXPECT_FALSE(absences.IsValid());
    EXPECT_TRUE(absences.Records().empty());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::RefusedLines(
                  CDataFolder::PathOf(CAbsences::kFileName),
                  {{2, wug::msg::BadPeriods("1-9", 7)},
                   {4, wug::msg::DateOrder("2027-03-08", "2027-03-07")}})});
}

// A broken frame asks the damaged-file question naming the line; even taken
// as it is (Ignore), nothing of the file is used.
TEST_F(DatedFilesBadLineTest, ABrokenFrameAsksAndNothingIsTakenEvenOnIgnore)
{
    for (const char* name :
         {CAbsences::kFileName, CCoverRecords::kFileName, CSchoolCalendar::kFileName}) {
        SCOPED_TRACE(name);
        dialog.Clear();
        const std::string tag = std::string(name) == CAbsences::kFileName ? "qjdj"
            : std::string(name) == CCoverRecords::kFileName              ? "dkjl"
                                                                          : "xl";
        const std::string good = tag == "qjdj" ? "\t2027-03-08\t2027-03-09\t017\t1-7\t病假\t\n"
            : tag == "dkjl"                    ? "\t2027-03-08\t3\t初二\t4\t数学\t017\t023\t代课\t\t\n"
                                               : "\t2027-10-09\t星期一\t\n";
        folder.Write(name, "<" + tag + ">\n" + good); // no closing tag
        // The answer must be queued before the load, since the constructor asks. Ignore ends the
        // matter after one question, but unlike in the lesson-count table it does not make the
        // file valid.
        dialog.QueueDamaged(EDamageAnswer::Ignore);
        bool valid = true;
        bool present = false;
        EXPECT_EQ(LoadCount(name, valid, present), 0U);
        EXPECT_FALSE(valid);
        EXPECT_TRUE(present);
        ASSERT_EQ(dialog.DamagedQuestions().size(), 1U);
        EXPECT_EQ(wug::msg::DamagedFilePath(dialog.DamagedQuestions()[0]), CDataFolder::PathOf(name));
        EXPECT_NE(dialog.DamagedQuestions()[0].find("</" + tag + ">"), std::string::npos)
            << dialog.DamagedQuestions()[0];
    }
}

// A line that is not GBK ends the reading with a report naming it: the
// table holds nothing.
TEST_F(DatedFilesBadLineTest, ALineThatIsNotGbkRefusesTheFile)
{
    folder.WriteBytes(CCoverRecords::kFileName,
                      "<dkjl>\r\n\t2027-03-08\t3\t\xff\xff\t4\tx\t017\t023\t\xb4\xfa\xbf\xce\t\t\r\n</dkjl>\r\n");
    const CCoverRecords changes(dialog);
    EXPECT_FALSE(changes.IsValid());
    EXPECT_TRUE(changes.IsPresent());
    EXPECT_TRUE(changes.Records().empty());
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::BadEncoding(
                                    CDataFolder::PathOf(CCoverRecords::kFileName), 2)});
}

// A folder where the file should be is no absent file.
TEST_F(DatedFilesBadLineTest, AFolderInThePlaceOfTheFileIsAFault)
{
    std::filesystem::create_directory(folder.Path() / CSchoolCalendar::kFileName);
    const CSchoolCalendar calendar(dialog);
    EXPECT_FALSE(calendar.IsValid());
    // Something bears the file's name, so the table counts as present and invalid and is not taken
    // for a new, empty calendar.
    EXPECT_TRUE(calendar.IsPresent());
    EXPECT_FALSE(dialog.Silent());
}

// A table whose file could not be taken is not written over: the lines it
// did not take would be lost. Given anew as a whole, it is written.
TEST_F(DatedFilesBadLineTest, ARefusedFileIsNotWrittenOverUntilGivenAnew)
{
    const std::string bad = "<dkjl>\n\t2027-03-08\t3\t初二\t4\t数学\t017\t023\t代课\t\t\n"
                            "\t2027-03-08\t9\t初二\t4\t数学\t017\t023\t代课\t\t\n</dkjl>\n";
    folder.Write(CCoverRecords::kFileName, bad);
    const std::string bytes = folder.ReadBytes(CCoverRecords::kFileName);
    CCoverRecords changes(dialog);
    ASSERT_FALSE(changes.IsValid());
    dialog.Clear();
    SCoverRecord record;
    record.date = {2027, 3, 8};
    record.period = 1;
    record.grade = 1;
    record.classNo = 1;
    record.subject = "语文";
    record.teacherId = "017";
    record.kind = ECoverKind::SelfStudy;
    changes.Add(record);
    EXPECT_FALSE(changes.Store());
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::PartlyRead(
                                    CDataFolder::PathOf(CCoverRecords::kFileName))});
    EXPECT_EQ(folder.ReadBytes(CCoverRecords::kFileName), bytes);

    // SetRecords replaces the whole content, so the table no longer stands for a file half
    // understood: it becomes valid and may write over the old one.
    changes.SetRecords({record});
    EXPECT_TRUE(changes.IsValid());
    ASSERT_TRUE(changes.Store());
    EXPECT_EQ(folder.ReadUtf8(CCoverRecords::kFileName),
              "<dkjl>\r\n\t2027-03-08\t1\t初一\t1\t语文\t017\t-\t自习\t\t\r\n</dkjl>\r\n");

    for (const char* name : {CAbsences::kFileName, CSchoolCalendar::kFileName}) {
        SCOPED_TRACE(name);
        const std::string tag = std::string(name) == CAbsences::kFileName ? "qjdj" : "xl";
        // The line has two fields, the second empty: too few for an absence, and for the calendar
        // a make-up day without a weekday. Either way the table is refused.
        folder.Write(name, "<" + tag + ">\n\t2027-03-08\t\t\n</" + tag + ">\n");
        const std::string before = folder.ReadBytes(name);
        dialog.Clear();
        bool stored = true;
        if (tag == "qjdj") {
            const CAbsences absences(dialog);
            stored = absences.Store();
        } else {
            const CSchoolCalendar calendar(dialog);
            stored = calendar.Store();
        }
        EXPECT_FALSE(stored);
        EXPECT_EQ(folder.ReadBytes(name), before);
        EXPECT_EQ(dialog.Reports().back(), wug::msg::PartlyRead(CDataFolder::PathOf(name)));
    }
}

// A write that cannot be made is reported and answers false: a pipe where
// the file should be is not written into.
TEST_F(DatedFilesTest, AStoreThatCannotWriteIsReported)
{
    // The calendar is built before the pipe exists, so it loads as absent and valid and only the
    // write can fail. By default, opening a pipe for writing waits for a reader, so a plain open
    // in Store would hang the test.
    CSchoolCalendar calendar(dialog);
    calendar.Add(SMakeUpDay {{2027, 10, 9}, 1, 0});
    ASSERT_EQ(::mkfifo((folder.Path() / CSchoolCalendar::kFileName).c_str(), 0600), 0);
    EXPECT_FALSE(calendar.Store());
    EXPECT_EQ(dialog.Reports().size(), 1U);
    // A writer that renames a finished file over the name would remove the pipe, which this line
    // rules out.
    EXPECT_TRUE(std::filesystem::is_fifo(folder.Path() / CSchoolCalendar::kFileName));
}

// The teacher numbers are checked against the teachers the school has:
// each unknown one named with its line.
TEST_F(DatedFilesTest, UnknownTeachersAreNamedWithTheirLines)
{
    folder.Write(CAbsences::kFileName, kAbsences);
    folder.Write(CCoverRecords::kFileName, kCoverRecords);
    const CAbsences absences(dialog);
    const CCoverRecords changes(dialog);
    const std::set<std::string> all {"017", "023", "031", "105"};
    EXPECT_TRUE(absences.Faults(all).empty());
    EXPECT_TRUE(changes.Faults(all).empty());
    const std::set<std::string> some {"017", "031"};
    EXPECT_EQ(absences.Faults(some),
              (std::vector<CAbsences::SFault> {{3, wug::msg::UnknownTeacher("023")}}));
    EXPECT_EQ(changes.Faults(some),
              (std::vector<CCoverRecords::SFault> {{2, wug::msg::UnknownTeacher("023")},
                                                   {5, wug::msg::UnknownTeacher("105")}}));
    EXPECT_TRUE(dialog.Silent());
}

TEST(PeriodsTextTest, PeriodsAreWrittenAsTheFileWritesThemAndReadBack)
{
    struct SCase {
        std::vector<int> periods;
        const char* text;
    };
    const SCase cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, "1-7"}, {{5, 6, 7}, "5-7"}, {{2, 3}, "2,3"}, {{4}, "4"},
        {{1, 2, 5, 6, 7}, "1,2,5-7"},   {{1, 3, 5, 7}, "1,3,5,7"}, {{1, 2, 3, 5, 6}, "1-3,5,6"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CAbsences::PeriodsText(c.periods), c.text);
        std::vector<int> read;
        ASSERT_TRUE(CAbsences::ParsePeriods(c.text, read)) << c.text;
        EXPECT_EQ(read, c.periods) << c.text;
    }
    std::vector<int> read;
    // Order in the text is free and the result is sorted: 3,1-2 reads as 1, 2, 3, which
    // PeriodsText would write as 1-3.
    EXPECT_TRUE(CAbsences::ParsePeriods("3,1-2", read));
    EXPECT_EQ(read, (std::vector<int> {1, 2, 3}));
    // Nothing is trimmed or repaired: a leading space, an empty part, a repeat as in 1-2,2 or a
    // period outside 1 to 7 refuses the whole text.
    for (const char* bad : {"", "-", "1-", "-7", "1--7", "1-7-", "8", "0", "1,,2", "1-2,2", "a", "1.5", " 1"})
        EXPECT_FALSE(CAbsences::ParsePeriods(bad, read)) << bad;
}

// What each kind of record changes on a date: the lesson at its own date and
// period, and for 调课 also the partner's lesson at the other date.
TEST(CoverChangesTest, EachRecordChangesItsLessonsOnTheirDates)
{
    // ASSERT returns without a value and cannot stand in a lambda that returns one, so a bad date
    // is only noted and the test goes on.
    const auto date = [](const char* text) {
        SSchoolDate parsed;
        EXPECT_TRUE(SSchoolDate::Parse(text, parsed)) << text;
        return parsed;
    };
    // The records share one lesson, period 5 of 031 on 2027-03-08, and differ in kind, cover and
    // other lesson. A null other leaves otherDate at its default.
    const auto record = [&](ECoverKind kind, const char* cover, const char* other, int otherPeriod) {
        SCoverRecord made;
        made.date = date("2027-03-08");
        made.period = 5;
        made.grade = 2;
        made.classNo = 4;
        made.subject = "英语";
        made.teacherId = "031";
        made.coverId = cover;
        made.kind = kind;
        if (other)
            made.otherDate = date(other);
        made.otherPeriod = otherPeriod;
        return made;
    };
    struct SCase {
        SCoverRecord record;
        const char* on;
        std::vector<std::tuple<int, std::string, std::string, bool>> changes; // period, owner, teacher, moved
    };
    // In the exchange with 017 for 03-10, period 2, teacher 017 takes period 5 of 031 on 03-08,
    // and 031 takes period 2 of 017 on 03-10, marked as moved. When both lessons fall on one day
    // both changes come back, the record's own first. Self-study gives an empty teacher.
    const SCase cases[] = {
        {record(ECoverKind::Substitute, "023", nullptr, 0), "2027-03-08", {{5, "031", "023", false}}},
        {record(ECoverKind::Substitute, "023", nullptr, 0), "2027-03-09", {}},
        {record(ECoverKind::SelfStudy, "", nullptr, 0), "2027-03-08", {{5, "031", "", false}}},
        {record(ECoverKind::Exchange, "017", "2027-03-10", 2), "2027-03-08", {{5, "031", "017", false}}},
        {record(ECoverKind::Exchange, "017", "2027-03-10", 2), "2027-03-10", {{2, "017", "031", true}}},
        {record(ECoverKind::Exchange, "017", "2027-03-10", 2), "2027-03-09", {}},
        {record(ECoverKind::Exchange, "017", "2027-03-08", 1), "2027-03-08",
         {{5, "031", "017", false}, {1, "017", "031", true}}},
    };
    for (const SCase& c : cases) {
        std::vector<std::tuple<int, std::string, std::string, bool>> changes;
        for (const SRecordLesson& change : c.record.ChangesOn(date(c.on)))
            changes.emplace_back(change.period, change.ownerId, change.teacherId, change.moved);
        EXPECT_EQ(changes, c.changes) << CCoverRecords::KindText(c.record.kind) << " on " << c.on;
    }
}

} // namespace
