/*
 * Checks CTeacherDayCaps, which holds the most lessons a day and in a row for the school and for
 * single teachers. The constructor reads the file, if there is one; Content, CapsOf and Binds then
 * answer from it, and SetContent, Store and Format lead back to text. Faults take two paths: a bad
 * line is reported with its number, while a broken frame of tags raises the damaged-file question.
 * Either way the whole table is refused, so a caller has to look at IsValid and not only at
 * IsPresent.
 */
#include "constraints/TeacherDayCaps.h"
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "schooldata/Techer.h"

#include "support/SchoolFiles.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Caps = CTeacherDayCaps::SCaps;
// An empty cap is kept apart from 0, so that both can be written back as they were read.
constexpr int kBlank = CTeacherDayCaps::kBlank;

// The clerk's example: 5 a day and 3 in a row for the school, 4 and 2 for 017.
const std::string kExample = "<jsrkl>\n"
                             "<Level>\n"
                             "1\n"
                             "</Level>\n"
                             "\t每天最多\t5\t\n"
                             "\t连续最多\t3\t\n"
                             "\t017\t4\t2\t\n"
                             "</jsrkl>\n";

std::string FileWith(const std::string& lines, const std::string& level = "1\n")
{
    return "<jsrkl>\n<Level>\n" + level + "</Level>\n" + lines + "</jsrkl>\n";
}

class TeacherDayCapsTest : public ::testing::Test {
protected:
    // The full path, as the messages name the file; tests that compare whole messages build them
    // with it.
    std::string Path() const { return CDataFolder::PathOf(CTeacherDayCaps::kFileName); }

    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(TeacherDayCapsTest, AnAbsentFileIsNoFaultAndHoldsNoTeacher)
{
    const CTeacherDayCaps table(dialog);
    // An absent file leaves the table valid, unlike CSex_Limit, where it is reported and makes the
    // table invalid. IsPresent is what tells it from an empty table.
    EXPECT_TRUE(table.IsValid());
    EXPECT_FALSE(table.IsPresent());
    EXPECT_FALSE(table.Binds(1));
    EXPECT_EQ(table.CapsOf("017"), (Caps {kBlank, kBlank}));
    EXPECT_TRUE(dialog.Silent());
}

// The example reads with its lines, a teacher's line replaces the school's
// caps for him, and what is read is written back to its very bytes.
TEST_F(TeacherDayCapsTest, TheExampleReadsAndIsWrittenBackByteForByte)
{
    folder.Write(CTeacherDayCaps::kFileName, kExample);
    // The bytes on disk are kept for the comparison because they differ from kExample: the stored
    // lines end in \r\n.
    const std::string bytes = folder.ReadBytes(CTeacherDayCaps::kFileName);
    CTeacherDayCaps table(dialog);
    EXPECT_TRUE(dialog.Silent());
    ASSERT_TRUE(table.IsValid());
    EXPECT_TRUE(table.Binds(1));
    // The file's level is 1, so the caps bind at threshold 1 and not at 2.
    EXPECT_FALSE(table.Binds(2));
    EXPECT_EQ(table.Content().school, (Caps {5, 3}));
    EXPECT_EQ(table.CapsOf("017"), (Caps {4, 2}));
    // 018 has no line of its own and gets the school's caps, whereas Find looks for a teacher's
    // own line.
    EXPECT_EQ(table.CapsOf("018"), (Caps {5, 3}));
    ASSERT_NE(table.Find("017"), nullptr);
    EXPECT_EQ(table.Find("017")->line, 7);

    // The file is removed first, so the bytes compared below can only come from Store and not from
    // the text written above.
    std::filesystem::remove(folder.Path() / CTeacherDayCaps::kFileName);
    ASSERT_TRUE(table.Store());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(folder.ReadBytes(CTeacherDayCaps::kFileName), bytes);
    EXPECT_EQ(CTeacherDayCaps::Format(table.Content()), kExample);
}

// An empty cap and 0 are both no cap, and each is written back as it was.
TEST_F(TeacherDayCapsTest, EmptyAndZeroAreNoCapAndKeepTheirText)
{
    // The three texts put empty and 0 in a school line, in either cap of a teacher's line, and in
    // a file of level 0 without any cap.
    for (const std::string& text :
         {FileWith("\t每天最多\t\t\n\t连续最多\t0\t\n"), FileWith("\t每天最多\t6\t\n\t连续最多\t\t\n\t017\t\t4\t\n\t9\t0\t\t\n"),
          FileWith("\t每天最多\t\t\n\t连续最多\t\t\n", "0\n")}) {
        folder.Write(CTeacherDayCaps::kFileName, text);
        const std::string bytes = folder.ReadBytes(CTeacherDayCaps::kFileName);
        CTeacherDayCaps table(dialog);
        ASSERT_TRUE(table.IsValid()) << text;
        EXPECT_EQ(CTeacherDayCaps::Format(table.Content()), text);
        ASSERT_TRUE(table.Store());
        EXPECT_EQ(folder.ReadBytes(CTeacherDayCaps::kFileName), bytes) << text;
    }
    // The loop left its third text in the folder, so the second one is written again for the
    // questions below.
    folder.Write(CTeacherDayCaps::kFileName, FileWith("\t每天最多\t6\t\n\t连续最多\t\t\n\t017\t\t4\t\n\t9\t0\t\t\n"));
    const CTeacherDayCaps table(dialog);
    // A teacher's line replaces both school caps at once: the empty day cap of 017 stays kBlank
    // and does not fall back to the school's 6.
    EXPECT_EQ(table.CapsOf("017"), (Caps {kBlank, 4}));
    EXPECT_EQ(table.CapsOf("9"), (Caps {0, kBlank}));
    // Callers need IsCap before they compare with a number: taken as a limit, the 0 of teacher 9
    // would forbid every lesson, but it means no cap.
    EXPECT_FALSE(CTeacherDayCaps::IsCap(table.CapsOf("9").day));
    EXPECT_FALSE(CTeacherDayCaps::IsCap(kBlank));
    EXPECT_TRUE(CTeacherDayCaps::IsCap(table.Content().school.day));
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(TeacherDayCapsTest, ContentSetIsStoredAndReadBack)
{
    // No file exists yet. The table starts valid and empty and can be filled and stored, which
    // creates the file.
    CTeacherDayCaps table(dialog);
    CTeacherDayCaps::SContent content;
    content.level = 2;
    content.school = {5, kBlank};
    // The last value is the line in the file. It is 0 because this entry was not read from one.
    content.teachers = {{"023", {3, 2}, 0}};
    table.SetContent(content);
    ASSERT_TRUE(table.Store());
    // The blank cap comes out as an empty field between two tabs, not as a number.
    EXPECT_EQ(folder.ReadUtf8(CTeacherDayCaps::kFileName),
              "<jsrkl>\r\n<Level>\r\n2\r\n</Level>\r\n\t每天最多\t5\t\r\n\t连续最多\t\t\r\n\t023\t3\t2\t\r\n</jsrkl>\r\n");
    const CTeacherDayCaps again(dialog);
    ASSERT_TRUE(again.IsValid());
    EXPECT_TRUE(again.Content().SameAs(table.Content()));
    EXPECT_TRUE(dialog.Silent());
}

// A line that reads but cannot be taken is reported with its line; every
// such line at once, and the table holds nothing.
TEST_F(TeacherDayCapsTest, ABadLineIsReportedWithItsLineAndRefusesTheFile)
{
    // The lines to put into the frame, the line number that the report must name, and the fault it
    // must give there.
    struct SCase {
        std::string lines;
        int line;
        std::string what;
    };
    const SCase cases[] = {
        {"\t每天最多\t五\t\n", 5, wug::msg::DayCapNotInteger("每天最多", "五")},
        {"\t连续最多\t2.5\t\n", 5, wug::msg::DayCapNotInteger("连续最多", "2.5")},
        {"\t每天最多\t-1\t\n", 5, wug::msg::DayCapNegative("每天最多", "-1")},
        {"\t017\t4\tx\t\n", 5, wug::msg::DayCapNotInteger("017的连续最多", "x")},
        {"\t017\t-4\t2\t\n", 5, wug::msg::DayCapNegative("017的每天最多", "-4")},
        {"\t每天最少\t2\t\n", 5, wug::msg::DayCapUnknownKey("每天最少", "每天最多或连续最多")},
        {"\t每天最多\t5\t\n\t每天最多\t6\t\n", 6, wug::msg::DayCapRepeated("每天最多", 5)},
        {"\t017\t4\t2\t\n\t018\t4\t2\t\n\t017\t3\t2\t\n", 7, wug::msg::DayCapRepeated("017", 5)},
        {"\t017\t\n", 5, wug::msg::DayCapFields(1)},
        {"\t017\t4\t2\t1\t\n", 5, wug::msg::DayCapFields(4)},
        {"\t每天最多\t5\t3\t\n", 5, wug::msg::DayCapFields(3)},
        {"017\t4\t2\t\n", 5, wug::msg::DayCapFields(2)},
        {"\t017\t4\t2\n", 5, wug::msg::DayCapFields(2)},
    };
    for (const SCase& c : cases) {
        folder.Write(CTeacherDayCaps::kFileName, FileWith(c.lines));
        // A new dialog for each case, so that Reports holds this file's report alone.
        CScriptedDialog told;
        const CTeacherDayCaps table(told);
        EXPECT_FALSE(table.IsValid()) << c.what;
        EXPECT_TRUE(table.IsPresent()) << c.what;
        EXPECT_FALSE(table.Binds(1)) << c.what;
        EXPECT_TRUE(table.Content().teachers.empty()) << c.what;
        EXPECT_EQ(table.Content().school, (Caps {kBlank, kBlank})) << c.what;
        EXPECT_TRUE(told.DamagedQuestions().empty()) << c.what;
        EXPECT_EQ(told.Reports(), std::vector<std::string> {wug::msg::RefusedLines(Path(), {{c.line, c.what}})})
            << c.what;
    }

    // Two faults, both named in one report, with the file's name.
    folder.Write(CTeacherDayCaps::kFileName, FileWith("\t每天最多\ta\t\n\t017\t4\t-2\t\n"));
    const CTeacherDayCaps table(dialog);
    EXPECT_FALSE(table.IsValid());
    ASSERT_EQ(dialog.Reports().size(), 1U);
    EXPECT_EQ(dialog.Reports().front(),
              wug::msg::RefusedLines(Path(), {{5, wug::msg::DayCapNotInteger("每天最多", "a")},
                                              {6, wug::msg::DayCapNegative("017的连续最多", "-2")}}));
    // The expected reports above come from the same message functions as the real ones, so they
    // would follow a changed wording. This literal text pins the file name, the line and the
    // words.
    EXPECT_NE(dialog.Reports().front().find("JSRKL.txt)第5行: 每天最多的节数(a)不是整数"), std::string::npos);
}

// A number the teacher records do not have refuses the table, named with
// its line; known numbers keep it.
TEST_F(TeacherDayCapsTest, AnUnknownTeacherRefusesTheTable)
{
    school_files::SSchool school;
    school.teachers = {{"017", "王芳", 1980, "女"}};
    folder.Write("JSDAWH.txt", school_files::TeacherFile(school));
    // The teacher records are read from their own file, which has to be written before this line.
    const CTecher teachers(dialog);
    ASSERT_TRUE(teachers.IsValid());

    folder.Write(CTeacherDayCaps::kFileName, kExample);
    CTeacherDayCaps known(dialog);
    // The constructor does not know the teacher records. The numbers are checked only by this
    // call, which must come after the reading and before the caps are used.
    known.RefuseUnknownTeachers(teachers);
    EXPECT_TRUE(known.IsValid());
    EXPECT_TRUE(dialog.Silent());

    folder.Write(CTeacherDayCaps::kFileName, FileWith("\t每天最多\t5\t\n\t017\t4\t2\t\n\t099\t3\t\t\n"));
    CScriptedDialog told;
    CTeacherDayCaps unknown(told);
    // The table is still valid at this point: 099 is well formed, and only the comparison with the
    // records refuses it.
    ASSERT_TRUE(unknown.IsValid());
    unknown.RefuseUnknownTeachers(teachers);
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_FALSE(unknown.Binds(1));
    // The known teacher 017 is dropped together with 099, since the table is refused as a whole.
    EXPECT_TRUE(unknown.Content().teachers.empty());
    EXPECT_EQ(told.Reports(),
              std::vector<std::string> {wug::msg::RefusedLines(
                  Path(), {{7, wug::msg::DayCapUnknownTeacher("099", CTecher::kFileName)}})});
}

// A broken frame gets the damaged-file question naming the line; neither
// Abort nor Ignore lets any of the file be used.
TEST_F(TeacherDayCapsTest, ABrokenFrameAsksTheQuestionAndIsNeverUsedInPart)
{
    struct SCase {
        std::string text;
        int line;
        std::string damage;
    };
    const SCase cases[] = {
        {"<jsrkl>\n<Level>\n1\n</Level>\n\t每天最多\t5\t\n", 0, wug::msg::MissingCloseTag("</jsrkl>")},
        {"<jsrkl>\n\t每天最多\t5\t\n</jsrkl>\n", 3, wug::msg::MissingSection("<Level>")},
        {"<jsrkl>\n<Level>\nx\n</Level>\n</jsrkl>\n", 3, wug::msg::NotInteger("x")},
        {"<jsrkl>\n<Level>\n1\n</jsrkl>\n", 4, wug::msg::SectionNotClosed("<Level>", "</Level>")},
        {FileWith("<Level>\n1\n</Level>\n"), 5, wug::msg::RepeatedSection("<Level>")},
        {FileWith("<caps>\n</caps>\n"), 5, wug::msg::UnknownSection("<caps>", "<Level>")},
        {FileWith("</caps>\n"), 5, wug::msg::StrayEndTag("</caps>")},
        {"</jsrkl>\n", 1, wug::msg::MissingOpenTag("<jsrkl>")},
    };
    for (const SCase& c : cases)
        for (EDamageAnswer answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
            folder.Write(CTeacherDayCaps::kFileName, c.text);
            CScriptedDialog asked;
            asked.QueueDamaged(answer);
            const CTeacherDayCaps table(asked);
            EXPECT_EQ(asked.DamagedQuestions(),
                      std::vector<std::string> {wug::msg::DamagedFile(Path(), c.line, c.damage)})
                << c.text;
            EXPECT_TRUE(asked.Reports().empty()) << c.text;
            // Ignore gives the same result as Abort here, while the time limit and self-study
            // tables become valid with what was read.
            EXPECT_FALSE(table.IsValid()) << c.text;
            EXPECT_FALSE(table.Binds(1)) << c.text;
        }
}

// Blank lines and lines before the tag are passed over; blanks around the
// numbers are allowed.
TEST_F(TeacherDayCapsTest, BlankLinesAndLinesBeforeTheTagArePassedOver)
{
    folder.Write(CTeacherDayCaps::kFileName,
                 "教师日课量\n<jsrkl>\n\n<Level>\n 1 \n</Level>\n\n\t 每天最多 \t 5 \t\n\n\t017\t 4\t2 \t\n</jsrkl>\n");
    const CTeacherDayCaps table(dialog);
    EXPECT_TRUE(dialog.Silent());
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table.Content().school, (Caps {5, kBlank}));
    EXPECT_EQ(table.CapsOf("017"), (Caps {4, 2}));
    EXPECT_EQ(table.Find("017")->line, 10);
}

// What is not a file is reported by the reading and refuses the table.
TEST_F(TeacherDayCapsTest, AFolderInPlaceIsRefused)
{
    std::filesystem::create_directory(folder.Path() / CTeacherDayCaps::kFileName);
    const CTeacherDayCaps table(dialog);
    EXPECT_FALSE(table.IsValid());
    // Something stands under the file's name, so the table counts as present and must not be taken
    // for the harmless case of an absent file.
    EXPECT_TRUE(table.IsPresent());
    ASSERT_EQ(dialog.Reports().size(), 1U);
    EXPECT_NE(dialog.Reports().front().find("不是普通文件"), std::string::npos);
}

} // namespace
