/*
 * Checks how the table of teacher pairs that exclude each other is read from its file, judged and
 * written back. A test puts text or raw bytes into a temporary data folder and builds the table on
 * it, whose constructor does the reading and speaks through a scripted dialog. The result is then
 * compared through the table's state and the exact messages the dialog took down. Faults in pair
 * lines are gathered into one report, a broken frame leads to a question, and either way the table
 * ends up present but invalid and without pairs.
 */
#include "constraints/ExclusiveTeachers.h"
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

const std::string kExample = "<jshc>\n"
                             "<Level>\n"
                             "1\n"
                             "</Level>\n"
                             "\t017\t023\t\n"
                             "\t005\t011\t\n"
                             "</jshc>\n";

std::string FileWith(const std::string& pairs, const std::string& level = "1\n")
{
    return "<jshc>\n<Level>\n" + level + "</Level>\n" + pairs + "</jshc>\n";
}

class ExclusiveTeachersTest : public ::testing::Test {
protected:
    // The path as the product code works it out. It matches the file written through the folder
    // member, so the paths in the messages can be compared whole.
    std::string Path() const { return CDataFolder::PathOf(CExclusiveTeachers::kFileName); }
    // The teachers of the school: 005, 011, 017 and 023.
    static bool Known(const std::string& id)
    {
        // The table asks this predicate about the numbers it reads. A number outside the set, such
        // as 099, makes its line a bad one.
        static const std::set<std::string> known {"005", "011", "017", "023"};
        return known.count(id) != 0;
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(ExclusiveTeachersTest, AnAbsentFileIsNoFaultAndBindsNothing)
{
    const CExclusiveTeachers table(dialog, Known);
    EXPECT_TRUE(table.IsValid());
    EXPECT_FALSE(table.IsPresent());
    EXPECT_FALSE(table.Binds());
    EXPECT_TRUE(table.Pairs().empty());
    EXPECT_TRUE(dialog.Silent());
    // Reading must not leave an empty file behind, or the next reading would find the table
    // present.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / CExclusiveTeachers::kFileName));
}

// The example reads with its lines, and what is read is written back to
// the very bytes it was read from (GBK, CR LF).
TEST_F(ExclusiveTeachersTest, TheExampleReadsAndIsWrittenBackByteForByte)
{
    folder.Write(CExclusiveTeachers::kFileName, kExample);
    // The bytes on disk are kept for the comparison after Store, because Write takes the text with
    // plain line feeds while the file has CR LF.
    const std::string bytes = folder.ReadBytes(CExclusiveTeachers::kFileName);
    CExclusiveTeachers table(dialog, Known);
    EXPECT_TRUE(dialog.Silent());
    ASSERT_TRUE(table.IsValid());
    EXPECT_TRUE(table.Binds());
    ASSERT_EQ(table.Pairs().size(), 2U);
    EXPECT_EQ(table.Pairs()[0].first, "017");
    EXPECT_EQ(table.Pairs()[0].second, "023");
    EXPECT_EQ(table.Pairs()[0].line, 5);
    EXPECT_EQ(table.Pairs()[1].line, 6);
    // PartnerOf works from either side of the pair: 011 stands second on its line, and the answer
    // is the first number.
    EXPECT_EQ(table.Pairs()[1].PartnerOf("011"), "005");

    // With the file gone, the bytes compared below can only be those Store has written.
    std::filesystem::remove(folder.Path() / CExclusiveTeachers::kFileName);
    ASSERT_TRUE(table.Store());
    EXPECT_EQ(folder.ReadBytes(CExclusiveTeachers::kFileName), bytes);
    EXPECT_EQ(CExclusiveTeachers::Format(table.Content()), kExample);
}

// Below level 1 the pairs are read but do not bind; no pairs is a file too.
TEST_F(ExclusiveTeachersTest, ALevelBelowOneAndNoPairsBindNothing)
{
    for (const std::string& text : {FileWith("\t017\t023\t\n", "0\n"), FileWith("")}) {
        folder.Write(CExclusiveTeachers::kFileName, text);
        const CExclusiveTeachers table(dialog, Known);
        EXPECT_TRUE(table.IsValid()) << text;
        EXPECT_TRUE(table.IsPresent()) << text;
        // The first text has level 0 and one pair, so Binds must be false. The second has level 1
        // and no pairs, and there either answer of Binds is accepted.
        EXPECT_FALSE(table.Binds() && !table.Pairs().empty()) << text;
        EXPECT_EQ(CExclusiveTeachers::Format(table.Content()), text);
    }
    EXPECT_TRUE(dialog.Silent());
}

// Every bad line is named with its line in one report, and the table then
// holds nothing of the file.
TEST_F(ExclusiveTeachersTest, BadLinesAreNamedTogetherAndRefuseTheWholeFile)
{
    folder.Write(CExclusiveTeachers::kFileName, FileWith("\t017\t023\t\n"      // 5: sound
                                                         "\t017\t099\t\n"      // 6: no such teacher
                                                         "\t011\t011\t\n"      // 7: himself
                                                         "\t023\t017\t\n"      // 8: the pair of line 5 again
                                                         "\t017\t\n"           // 9: one number
                                                         "\t005\t011\t017\t\n" // 10: three
                                                         "\t005\t\t\n"         // 11: an empty number
                                                         "005\t011\t\n"));     // 12: no tab first
    CScriptedDialog told;
    const CExclusiveTeachers table(told, Known);
    EXPECT_FALSE(table.IsValid());
    EXPECT_TRUE(table.IsPresent());
    EXPECT_FALSE(table.Binds());
    EXPECT_TRUE(table.Pairs().empty());
    EXPECT_EQ(told.Reports(),
              std::vector<std::string> {wug::msg::RefusedLines(
                  Path(), {{6, wug::msg::ExclusiveUnknownTeacher("099")},
                           {7, wug::msg::ExclusiveWithHimself("011")},
                           {8, wug::msg::ExclusiveRepeated("023", "017", 5)},
                           {9, wug::msg::ExclusiveFields(1)},
                           {10, wug::msg::ExclusiveFields(3)},
                           {11, wug::msg::ExclusiveFields(2)},
                           {12, wug::msg::ExclusiveFields(1)}})});
    // The expected report above is built with the same message functions as the real one, so the
    // wording itself is checked here once as literal text.
    EXPECT_NE(told.Reports().front().find("JSHC.txt)第6行: 教师档案里没有编号为099的教师"), std::string::npos);
}

// A broken frame gets the damaged-file question naming the line; neither
// Abort nor Ignore lets any of the file be used.
TEST_F(ExclusiveTeachersTest, ABrokenFrameAsksTheQuestionAndIsNeverUsedInPart)
{
    const std::string pair = "\t017\t023\t\n";
    struct SCase {
        std::string text;
        int line;
        std::string damage;
    };
    const SCase cases[] = {
        {"<jshc>\n<Level>\n1\n</Level>\n" + pair, 0, wug::msg::MissingCloseTag("</jshc>")},
        {"<jshc>\n<Level>\n1\n" + pair, 4, wug::msg::NotInteger(pair.substr(0, pair.size() - 1))},
        {"<jshc>\n<Level>\n1\n</jshc>\n", 4, wug::msg::SectionNotClosed("<Level>", "</Level>")},
        {"<jshc>\n" + pair + "</jshc>\n", 3, wug::msg::MissingSection("<Level>")},
        {"<jshc>\n<Level>\nx\n</Level>\n</jshc>\n", 3, wug::msg::NotInteger("x")},
        {"<jshc>\n<Level>\n1\n2\n</Level>\n</jshc>\n", 5, wug::msg::LevelLines(2)},
        {"<jshc>\n<Level>\n1\n</Level>\n<Level>\n1\n</Level>\n</jshc>\n", 5, wug::msg::RepeatedSection("<Level>")},
        {"<jshc>\n<Level>\n1\n</Level>\n<pair>\n</pair>\n</jshc>\n", 5, wug::msg::UnknownSection("<pair>", "<Level>")},
        {"<jshc>\n<Level>\n1\n</Level>\n</pair>\n</jshc>\n", 5, wug::msg::StrayEndTag("</pair>")},
        {"</jshc>\n<jshc>\n", 1, wug::msg::MissingOpenTag("<jshc>")},
        {"", 0, wug::msg::MissingOpenTag("<jshc>")},
    };
    for (const SCase& c : cases)
        for (EDamageAnswer answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
            folder.Write(CExclusiveTeachers::kFileName, c.text);
            CScriptedDialog asked;
            // One answer is queued and exactly one question is expected, so the table must not ask
            // again after either answer.
            asked.QueueDamaged(answer);
            const CExclusiveTeachers table(asked, Known);
            EXPECT_EQ(asked.DamagedQuestions(),
                      std::vector<std::string> {wug::msg::DamagedFile(Path(), c.line, c.damage)})
                << c.text;
            EXPECT_TRUE(asked.Reports().empty()) << c.text;
            EXPECT_FALSE(table.IsValid()) << c.text;
            EXPECT_TRUE(table.IsPresent()) << c.text;
            EXPECT_TRUE(table.Pairs().empty()) << c.text;
        }
}

// Blank lines and lines before the file's tag are passed over; blanks
// around the numbers are allowed.
TEST_F(ExclusiveTeachersTest, BlankLinesAndLinesBeforeTheTagArePassedOver)
{
    folder.Write(CExclusiveTeachers::kFileName, "教师互斥\n<jshc>\n\n<Level>\n 2 \n</Level>\n\n\t 017 \t023 \t\n\n</jshc>\n");
    const CExclusiveTeachers table(dialog, Known);
    EXPECT_TRUE(dialog.Silent());
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table.Level(), 2);
    ASSERT_EQ(table.Pairs().size(), 1U);
    EXPECT_EQ(table.Pairs()[0].first, "017");
    EXPECT_EQ(table.Pairs()[0].second, "023");
    EXPECT_EQ(table.Pairs()[0].line, 8);
}

// What is not GBK text, or not a file, is reported by the reading and
// refuses the table; a write that fails is reported and leaves what was there.
TEST_F(ExclusiveTeachersTest, WhatIsNotGbkTextOrNotAFileIsRefused)
{
    const std::string gbk = "<jshc>\r\n<Level>\r\n1\r\n</Level>\r\n";
    folder.WriteBytes(CExclusiveTeachers::kFileName, gbk + "\t\xff\xff\t017\t\r\n</jshc>\r\n");
    CScriptedDialog told;
    const CExclusiveTeachers table(told, Known);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(told.Reports(), std::vector<std::string> {wug::msg::BadEncoding(Path(), 5)});

    std::filesystem::remove(folder.Path() / CExclusiveTeachers::kFileName);
    // A directory under the file's name counts as present but unreadable. It must not pass for an
    // absent file, which would be valid and silent.
    std::filesystem::create_directory(folder.Path() / CExclusiveTeachers::kFileName);
    CScriptedDialog again;
    const CExclusiveTeachers folderInPlace(again, Known);
    EXPECT_FALSE(folderInPlace.IsValid());
    EXPECT_TRUE(folderInPlace.IsPresent());
    ASSERT_EQ(again.Reports().size(), 1U);
    EXPECT_NE(again.Reports().front().find("不是普通文件"), std::string::npos);

    CScriptedDialog write;
    // Write is called without a table, so the single report comes from the failed writing and not
    // from a reading before it.
    EXPECT_FALSE(CExclusiveTeachers::Write(write, {1, {{"017", "023", 0}}}));
    EXPECT_EQ(write.Reports().size(), 1U);
    // The directory must still be there: a failed write may not clear away what holds the name.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / CExclusiveTeachers::kFileName));
}

} // namespace
