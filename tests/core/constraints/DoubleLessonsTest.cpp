/*
 * Checks how CDoubleLessons reads LTYS.txt, answers from it and writes it back. The constructor
 * reads the file from the data folder, so a test puts the file in place first and then looks at
 * the table and at what the dialog was told. The tests keep the outcomes apart: an absent file is
 * valid and binds nothing, lines with bad values are refused together in one report, and a broken
 * section structure raises the damaged-file question. In the last two cases no content is kept.
 * For writing, the stored bytes are compared with those that were read, or with text spelled out
 * in full.
 */
#include "constraints/DoubleLessons.h"
#include "foundation/DataFolder.h"
#include "foundation/Messages.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The file as the clerk's example shows it: 语文 in every column, 物理 and
// 化学 in 高二(理) and 高三(理), a break after 第二节.
const std::string kExample = "<ltys>\n"
                             "<Level>\n"
                             "1\n"
                             "</Level>\n"
                             "<count>\n"
                             "\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n"
                             "\t物理\t0\t0\t0\t0\t1\t0\t1\t0\t\n"
                             "\t化学\t0\t0\t0\t0\t1\t0\t1\t0\t\n"
                             "</count>\n"
                             "<break>\n"
                             "\t2\t\n"
                             "</break>\n"
                             "</ltys>\n";

// The file with `count` and `breaks` as the lines of its two sections.
std::string FileWith(const std::string& count, const std::string& breaks = "",
                     const std::string& level = "1\n")
{
    return "<ltys>\n<Level>\n" + level + "</Level>\n<count>\n" + count + "</count>\n<break>\n"
        + breaks + "</break>\n</ltys>\n";
}

class DoubleLessonsTest : public ::testing::Test {
protected:
    // The path as CDataFolder forms it, because the expected messages have to match the reported
    // ones character for character.
    std::string Path() const { return CDataFolder::PathOf(CDoubleLessons::kFileName); }

    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(DoubleLessonsTest, AnAbsentFileIsNoFaultAndBindsNothing)
{
    const CDoubleLessons table(dialog);
    // Validity and presence are separate answers: a file that is not there leaves the table valid,
    // whereas a refused file is present but not valid.
    EXPECT_TRUE(table.IsValid());
    EXPECT_FALSE(table.IsPresent());
    EXPECT_FALSE(table.Binds());
    EXPECT_TRUE(table.Subjects().empty());
    EXPECT_TRUE(table.Breaks().empty());
    EXPECT_TRUE(dialog.Silent());
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / CDoubleLessons::kFileName));
}

// The example reads with its lines, and what is read is written back to
// the very bytes it was read from (GBK, CR LF).
TEST_F(DoubleLessonsTest, TheExampleReadsAndIsWrittenBackByteForByte)
{
    folder.Write(CDoubleLessons::kFileName, kExample);
    // Taken from the disk and not from kExample, since the string has plain line feeds in the
    // source's encoding while the file is GBK with CR LF.
    const std::string bytes = folder.ReadBytes(CDoubleLessons::kFileName);
    CDoubleLessons table(dialog);
    EXPECT_TRUE(dialog.Silent());
    ASSERT_TRUE(table.IsValid());
    EXPECT_TRUE(table.IsPresent());
    EXPECT_TRUE(table.Binds());
    EXPECT_EQ(table.Level(), 1);
    ASSERT_EQ(table.Subjects().size(), 3U);
    EXPECT_EQ(table.Subjects()[0].name, "语文");
    // Lines are counted from 1 over the whole file: five lines of tags and level come before the
    // first subject.
    EXPECT_EQ(table.Subjects()[0].line, 6);
    EXPECT_EQ(table.Subjects()[2].name, "化学");
    EXPECT_EQ(table.Subjects()[2].line, 8);
    // From grade 5 on a grade has two columns, and the flag picks the second. 物理 reads 0 0 0 0 1 0
    // 1 0, so grade 5 gives 1 from the fifth column without the flag and 0 from the sixth with it.
    EXPECT_EQ(table.CountOf("物理", 5, false), 1);
    EXPECT_EQ(table.CountOf("物理", 5, true), 0);
    EXPECT_EQ(table.CountOf("语文", 6, true), 1);
    // A subject the file does not list has a count of 0; asking for it is no error.
    EXPECT_EQ(table.CountOf("生物", 1, false), 0);
    EXPECT_EQ(table.Breaks(), std::vector<int> {2});

    // Removed first, so that the bytes compared afterwards can only come from Store.
    std::filesystem::remove(folder.Path() / CDoubleLessons::kFileName);
    ASSERT_TRUE(table.Store());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(folder.ReadBytes(CDoubleLessons::kFileName), bytes);
    EXPECT_EQ(CDoubleLessons::Format(table.Content()), kExample);
}

// Every shape the writer makes reads back to the same text: empty
// sections, several breaks, a level below 1, subjects the school may not
// know (the checks against the school name them).
TEST_F(DoubleLessonsTest, WhatTheWriterMakesReadsBackToTheSameText)
{
    // Three shapes with levels 1, 0 and -1, of which only the first may bind. The second has
    // breaks but no subjects, and the third has a subject whose counts are all zero.
    for (const std::string& text :
         {FileWith(""), FileWith("", "\t1\t\n\t3\t\n\t6\t\n", "0\n"),
          FileWith("\t美术\t0\t0\t0\t0\t0\t0\t0\t0\t\n\t作文\t2\t2\t2\t0\t0\t0\t0\t0\t\n", "\t5\t\n",
                   "-1\n")}) {
        folder.Write(CDoubleLessons::kFileName, text);
        const std::string bytes = folder.ReadBytes(CDoubleLessons::kFileName);
        CDoubleLessons table(dialog);
        ASSERT_TRUE(table.IsValid()) << text;
        EXPECT_EQ(CDoubleLessons::Format(table.Content()), text);
        // Here Store writes over the file that was just read, where the test before it wrote into
        // an empty place.
        ASSERT_TRUE(table.Store());
        EXPECT_EQ(folder.ReadBytes(CDoubleLessons::kFileName), bytes) << text;
        EXPECT_EQ(table.Binds(), table.Level() >= 1) << text;
    }
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(DoubleLessonsTest, ContentSetIsStoredAndReadBack)
{
    CDoubleLessons table(dialog);
    CDoubleLessons::SContent content;
    content.level = 2;
    // The last member is the line in the file. It is 0 here because this entry was not read from
    // one; after the round trip the line is 6.
    content.subjects = {{"生物", {0, 1, 0, 0, 2, 0, 1, 0}, 0}};
    // Unsorted and with a duplicate on purpose: SetContent puts the breaks in order and drops the
    // repetition, giving 2 and 6. In a file, a repeated break is refused instead.
    content.breaks = {6, 2, 2};
    table.SetContent(content);
    EXPECT_EQ(table.Breaks(), (std::vector<int> {2, 6}));
    ASSERT_TRUE(table.Store());
    // Spelled out in full, so that the layout is fixed independently of Format and of the reader:
    // a tab before and after each field, and CR LF at each line end.
    EXPECT_EQ(folder.ReadUtf8(CDoubleLessons::kFileName),
              "<ltys>\r\n<Level>\r\n2\r\n</Level>\r\n<count>\r\n\t生物\t0\t1\t0\t0\t2\t0\t1\t0\t\r\n"
              "</count>\r\n<break>\r\n\t2\t\r\n\t6\t\r\n</break>\r\n</ltys>\r\n");
    const CDoubleLessons again(dialog);
    ASSERT_TRUE(again.IsValid());
    // Content set by hand and content read from the file have to compare as the same.
    EXPECT_TRUE(again.Content().SameAs(table.Content()));
    EXPECT_EQ(again.Subjects()[0].line, 6);
    EXPECT_TRUE(dialog.Silent());
}

// A line that reads but cannot be taken is reported with its line; every
// such line at once, and the file is not used at all.
TEST_F(DoubleLessonsTest, ABadLineIsReportedWithItsLineAndRefusesTheFile)
{
    const std::string good = "\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n";
    struct SCase {
        std::string count;
        std::string breaks;
        int line;
        std::string what;
    };
    const SCase cases[] = {
        {good + "\t物理\t0\t0\t0\tx\t1\t0\t1\t0\t\n", "", 7, wug::msg::DoubleCountNotInteger("物理", "高一", "x")},
        {good + "\t物理\t0\t0\t0\t0\t1.5\t0\t1\t0\t\n", "", 7, wug::msg::DoubleCountNotInteger("物理", "高二(理)", "1.5")},
        {"\t物理\t0\t0\t0\t0\t0\t0\t0\t-1\t\n", "", 6, wug::msg::DoubleCountNegative("物理", "高三(文)", "-1")},
        {"\t物理\t0\t0\t0\t0\t0\t0\t0\t\n", "", 6, wug::msg::DoubleCountFields(8, 8)},
        {"\t物理\t0\t0\t0\t0\t0\t0\t0\t0\t0\t\n", "", 6, wug::msg::DoubleCountFields(8, 10)},
        {"\t物理\t0\t0\t0\t0\t0\t0\t0\t0\n", "", 6, wug::msg::DoubleCountFields(8, 8)},
        {"物理\t0\t0\t0\t0\t0\t0\t0\t0\t\n", "", 6, wug::msg::DoubleCountFields(8, 8)},
        {"\t \t0\t0\t0\t0\t0\t0\t0\t0\t\n", "", 6, wug::msg::DoubleSubjectEmpty()},
        {good + "\n" + good, "", 8, wug::msg::DoubleSubjectRepeated("语文", 6)},
        {good, "\t4\t\n", 9, wug::msg::BreakAtMidday(4)},
        {good, "\t7\t\n", 9, wug::msg::BreakOutOfRange("7", 1, 6)},
        {good, "\t0\t\n", 9, wug::msg::BreakOutOfRange("0", 1, 6)},
        {good, "\t-2\t\n", 9, wug::msg::BreakOutOfRange("-2", 1, 6)},
        {good, "\t二\t\n", 9, wug::msg::BreakNotInteger("二")},
        {good, "\t2\t3\t\n", 9, wug::msg::BreakFields(2)},
        {good, "2\n", 9, wug::msg::BreakFields(0)},
        {good, "\t2\t\n\t5\t\n\t2\t\n", 11, wug::msg::BreakRepeated(2, 9)},
    };
    for (const SCase& c : cases) {
        folder.Write(CDoubleLessons::kFileName, FileWith(c.count, c.breaks));
        // A dialog of its own for each case, so that the list of reports can be compared with
        // exactly one entry.
        CScriptedDialog told;
        const CDoubleLessons table(told);
        EXPECT_FALSE(table.IsValid()) << c.what;
        EXPECT_TRUE(table.IsPresent()) << c.what;
        // The level in these files is 1, which would bind if the file were accepted.
        EXPECT_FALSE(table.Binds()) << c.what;
        EXPECT_TRUE(table.Subjects().empty()) << c.what;
        EXPECT_TRUE(table.Breaks().empty()) << c.what;
        // The sections themselves are intact, so the fault is only reported; there is nothing to
        // answer.
        EXPECT_TRUE(told.DamagedQuestions().empty()) << c.what;
        EXPECT_EQ(told.Reports(), std::vector<std::string> {wug::msg::RefusedLines(Path(), {{c.line, c.what}})})
            << c.what;
    }

    // Two faults, both named in one report.
    folder.Write(CDoubleLessons::kFileName,
                 FileWith("\t物理\ta\t0\t0\t0\t0\t0\t0\t0\t\n", "\t4\t\n"));
    const CDoubleLessons table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::RefusedLines(
                  Path(), {{6, wug::msg::DoubleCountNotInteger("物理", "初一", "a")},
                           {9, wug::msg::BreakAtMidday(4)}})});
    // The comparison above builds its text with the same message functions, so it would hold for
    // any wording. This one pins the words the clerk sees: file, line, subject, column and the
    // offending value.
    EXPECT_NE(dialog.Reports().front().find("LTYS.txt)第6行: 物理初一的连堂次数(a)不是整数"),
              std::string::npos);
}

// A broken frame gets the damaged-file question naming the line; neither
// Abort nor Ignore lets any of the file be used.
TEST_F(DoubleLessonsTest, ABrokenFrameAsksTheQuestionAndIsNeverUsedInPart)
{
    const std::string count = "\t语文\t1\t1\t1\t1\t1\t1\t1\t1\t\n";
    const std::string cut = "<ltys>\n<Level>\n1\n</Level>\n<count>\n" + count + "</count>\n";
    struct SCase {
        std::string text;
        int line;
        std::string damage;
    };
    const SCase cases[] = {
        {cut, 0, wug::msg::MissingCloseTag("</ltys>")},
        {"<ltys>\n<Level>\n1\n</Level>\n<count>\n" + count, 0,
         wug::msg::SectionNotClosed("<count>", "</count>")},
        {"<ltys>\n<Level>\n1\n</Level>\n<count>\n" + count + "</ltys>\n", 7,
         wug::msg::SectionNotClosed("<count>", "</count>")},
        {"<ltys>\n<Level>\n1\n</Level>\n<count>\n" + count + "<break>\n</break>\n</ltys>\n", 7,
         wug::msg::SectionNotClosed("<count>", "</count>")},
        {"<ltys>\n<count>\n" + count + "</count>\n</ltys>\n", 5, wug::msg::MissingSection("<Level>")},
        {"<ltys>\n<Level>\nx\n</Level>\n</ltys>\n", 3, wug::msg::NotInteger("x")},
        {"<ltys>\n<Level>\n1\n2\n</Level>\n</ltys>\n", 5, wug::msg::LevelLines(2)},
        {"<ltys>\n<Level>\n1\n</Level>\n<Level>\n1\n</Level>\n</ltys>\n", 5,
         wug::msg::RepeatedSection("<Level>")},
        {cut + "<count>\n</count>\n</ltys>\n", 8, wug::msg::RepeatedSection("<count>")},
        {cut + "<breaks>\n</breaks>\n</ltys>\n", 8,
         wug::msg::UnknownSection("<breaks>", "<Level>、<count>、<break>")},
        {cut + "</break>\n</ltys>\n", 8, wug::msg::StrayEndTag("</break>")},
        {cut + "\t2\t\n</ltys>\n", 8, wug::msg::LineOutsideSection()},
        {"</ltys>\n<ltys>\n", 1, wug::msg::MissingOpenTag("<ltys>")},
        {"", 0, wug::msg::MissingOpenTag("<ltys>")},
    };
    // Both answers must lead to the same result. Ignore does not keep the readable sections here,
    // unlike in CCourse_Limit, where the table stays usable after it.
    for (const SCase& c : cases)
        for (EDamageAnswer answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
            folder.Write(CDoubleLessons::kFileName, c.text);
            CScriptedDialog asked;
            // Queued before the table is built, because the constructor asks the question.
            asked.QueueDamaged(answer);
            const CDoubleLessons table(asked);
            EXPECT_EQ(asked.DamagedQuestions(),
                      std::vector<std::string> {wug::msg::DamagedFile(Path(), c.line, c.damage)})
                << c.text;
            // The question already names the damage, so no report may follow it.
            EXPECT_TRUE(asked.Reports().empty()) << c.text;
            EXPECT_FALSE(table.IsValid()) << c.text;
            EXPECT_TRUE(table.IsPresent()) << c.text;
            EXPECT_TRUE(table.Subjects().empty()) << c.text;
        }

}

// Blank lines between and inside the sections and lines before the file's
// tag are passed over; blanks around the numbers are allowed.
TEST_F(DoubleLessonsTest, BlankLinesAndLinesBeforeTheTagArePassedOver)
{
    folder.Write(CDoubleLessons::kFileName,
                 "连堂约束\n<ltys>\n\n<Level>\n 2 \n</Level>\n\n<count>\n\n\t 物理 \t0\t0\t0\t 1\t0\t0\t0\t0 \t\n"
                 "</count>\n<break>\n\n\t 3\t\n</break>\n\n</ltys>\n");
    const CDoubleLessons table(dialog);
    EXPECT_TRUE(dialog.Silent());
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table.Level(), 2);
    ASSERT_EQ(table.Subjects().size(), 1U);
    EXPECT_EQ(table.Subjects()[0].name, "物理");
    EXPECT_EQ(table.Subjects()[0].line, 10);
    // The blank in front of the 1 in the fourth column, which is grade 4, does not spoil the
    // number.
    EXPECT_EQ(table.CountOf("物理", 4, false), 1);
    EXPECT_EQ(table.Breaks(), std::vector<int> {3});
}

// What is not GBK text, or not a file, is reported by the reading and
// refuses the table.
TEST_F(DoubleLessonsTest, WhatIsNotGbkTextOrNotAFileIsRefused)
{
    const std::string gbk = "<ltys>\r\n<Level>\r\n1\r\n</Level>\r\n<count>\r\n";
    struct SCase {
        std::string bytes;
        std::string report;
    };
    const SCase cases[] = {
        {"\xEF\xBB\xBF" + gbk, wug::msg::ByteOrderMark(Path())},
        {gbk + "\t\xE8\xAF\xAD\xE6\x96\x87\t1\t1\t1\t1\t1\t1\t1\t1\t\r\n</count>\r\n</ltys>\r\n",
         wug::msg::Utf8File(Path())},
        {gbk + "\t\xff\xff\t1\t1\t1\t1\t1\t1\t1\t1\t\r\n</count>\r\n</ltys>\r\n",
         wug::msg::BadEncoding(Path(), 6)},
        {gbk + std::string("\t\0\t\r\n", 5) + "</count>\r\n</ltys>\r\n", wug::msg::NulByte(Path(), 6)},
    };
    for (const SCase& c : cases) {
        // Written as raw bytes, since these contents must reach the disk unconverted.
        folder.WriteBytes(CDoubleLessons::kFileName, c.bytes);
        CScriptedDialog told;
        const CDoubleLessons table(told);
        EXPECT_FALSE(table.IsValid()) << c.report;
        // A file that cannot be decoded is still there, so it must not be mistaken for the absent
        // file that leaves the table valid.
        EXPECT_TRUE(table.IsPresent()) << c.report;
        EXPECT_TRUE(table.Subjects().empty()) << c.report;
        EXPECT_EQ(told.Reports(), std::vector<std::string> {c.report});
    }

    std::filesystem::remove(folder.Path() / CDoubleLessons::kFileName);
    // A directory under the file's name: something exists there, so the table counts it as
    // present, but it cannot be read as a file.
    std::filesystem::create_directory(folder.Path() / CDoubleLessons::kFileName);
    const CDoubleLessons folderInPlace(dialog);
    EXPECT_FALSE(folderInPlace.IsValid());
    EXPECT_TRUE(folderInPlace.IsPresent());
    ASSERT_EQ(dialog.Reports().size(), 1U);
    // Checks only the telling part of the message, not its full text.
    EXPECT_NE(dialog.Reports().front().find("不是普通文件"), std::string::npos);
}

// A write that fails is reported and leaves what was there.
TEST_F(DoubleLessonsTest, AFailedWriteIsReported)
{
    // A directory in the file's place makes the write fail.
    std::filesystem::create_directory(folder.Path() / CDoubleLessons::kFileName);
    CScriptedDialog told;
    CDoubleLessons::SContent content;
    content.subjects = {{"物理", {0, 0, 0, 0, 1, 0, 1, 0}, 0}};
    // Write is called without a table: it takes the dialog and the content directly, and tells of
    // failure by returning false as well as by a report.
    EXPECT_FALSE(CDoubleLessons::Write(told, content));
    EXPECT_EQ(told.Reports().size(), 1U);
    // The obstacle must still be a directory, so the failed write neither removed nor replaced it.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / CDoubleLessons::kFileName));
}

} // namespace
