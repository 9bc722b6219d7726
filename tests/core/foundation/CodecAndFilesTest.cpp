#include "foundation/GbkCodec.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/TaggedFileReader.h"
#include "foundation/TextFileWriter.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using EOutcome = CTaggedFileReader::EOutcome;
using EStep = CTaggedFileReader::EStep;

TEST(GbkCodec, RoundTripsChineseText)
{
    std::string gbk;
    ASSERT_TRUE(CGbkCodec::FromUtf8("初一\t3班", gbk));
    EXPECT_EQ(gbk, "\xB3\xF5\xD2\xBB\t3\xB0\xE0");
    std::string utf8;
    ASSERT_TRUE(CGbkCodec::ToUtf8(gbk, utf8));
    EXPECT_EQ(utf8, "初一\t3班");
}

TEST(GbkCodec, RejectsInvalidBytes)
{
    std::string out;
    EXPECT_FALSE(CGbkCodec::ToUtf8("ab\xFF", out));         // 0xFF is never GBK
    EXPECT_FALSE(CGbkCodec::ToUtf8("\xB3", out));           // half a character
    EXPECT_FALSE(CGbkCodec::FromUtf8("\xE4\xB8", out));     // truncated UTF-8
    EXPECT_FALSE(CGbkCodec::FromUtf8("\xF0\x9F\x98\x80", out)); // an emoji has no GBK form
}

// Code page 936's user-defined areas: the private-use points Windows gives
// them, both ways, at the corners of each area and across the gap at 7F.
TEST(GbkCodec, UserDefinedAreasMapToPrivateUse)
{
    struct SCase {
        const char* gbk;
        char32_t point;
    };
    const SCase cases[] = {
        {"\xAA\xA1", 0xE000}, {"\xAF\xFE", 0xE233}, {"\xAB\xA1", 0xE000 + 94},
        {"\xF8\xA1", 0xE234}, {"\xFE\xFE", 0xE4C5}, {"\xA1\x40", 0xE4C6},
        {"\xA1\x7E", 0xE4C6 + 62}, {"\xA1\x80", 0xE4C6 + 63}, {"\xA1\xA0", 0xE4C6 + 95},
        {"\xA2\x40", 0xE4C6 + 96}, {"\xA7\xA0", 0xE765},
    };
    for (const SCase& c : cases) {
        const std::string utf8 = {static_cast<char>(0xE0 | (c.point >> 12)),
                                  static_cast<char>(0x80 | ((c.point >> 6) & 0x3F)),
                                  static_cast<char>(0x80 | (c.point & 0x3F))};
        std::string decoded;
        ASSERT_TRUE(CGbkCodec::ToUtf8(c.gbk, decoded)) << std::hex << static_cast<unsigned>(c.point);
        EXPECT_EQ(decoded, utf8) << std::hex << static_cast<unsigned>(c.point);
        std::string encoded;
        ASSERT_TRUE(CGbkCodec::FromUtf8(utf8, encoded)) << std::hex << static_cast<unsigned>(c.point);
        EXPECT_EQ(encoded, c.gbk) << std::hex << static_cast<unsigned>(c.point);
    }

    // In a name, between ordinary characters, byte for byte both ways.
    const std::string name = "\xD5\xC5\xAA\xA1\xC8\xFD\xFE\xFE\t001";
    std::string utf8;
    ASSERT_TRUE(CGbkCodec::ToUtf8(name, utf8));
    EXPECT_EQ(utf8.substr(0, 3), "张");
    std::string back;
    ASSERT_TRUE(CGbkCodec::FromUtf8(utf8, back));
    EXPECT_EQ(back, name);

    std::string out;
    EXPECT_FALSE(CGbkCodec::ToUtf8("\xA1\x7F", out));      // 7F is no trail byte
    EXPECT_FALSE(CGbkCodec::FromUtf8("\xEE\x9D\xA6", out)); // U+E766: past the areas
    EXPECT_FALSE(CGbkCodec::ToUtf8("\xAA", out));           // half a character
}

TEST(GbkCodec, MarkedDecodingKeepsWhatCanBeRead)
{
    const std::string mark = CGbkCodec::kMark;
    struct SCase {
        std::string gbk;
        std::string utf8;
    };
    const std::vector<SCase> cases {
        {"\xD5\xC5\xC3\xF7", "张明"},                        // valid: as ToUtf8 gives it
        {"\xD5\xC5\xFF\xC3\xF7", "张" + mark + "明"},        // a byte that is never GBK
        {"\xD5\xC5\xB3", "张" + mark},                        // half a character at the end
        {"\xB3\t1980", mark + "\t1980"},                     // a lead byte before a tab
        {"\xA1\x7F", mark + "\x7F"},                          // 7F is no trail byte
        {"\xFF\xAA\xA1", mark + "\xEE\x80\x80"},            // a user-defined character stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGbkCodec::ToUtf8Marked(c.gbk), c.utf8);
    // The mark cannot be written back.
    std::string gbk;
    EXPECT_FALSE(CGbkCodec::FromUtf8("张" + mark, gbk));
}

// Reads a tagged file and collects its data lines.
struct Collected {
    EOutcome outcome;
    std::vector<std::string> lines;
    int resets = 0;
};

Collected ReadTagged(CScriptedDialog& dialog, const std::string& path, int limit = 2000)
{
    Collected got {};
    CTaggedFileReader reader(dialog, path, "<ksinfo>", "</ksinfo>", limit);
    got.outcome = reader.Read(
        [&] {
            got.lines.clear();
            ++got.resets;
        },
        [&](const std::string& line) {
            got.lines.push_back(line);
            return EStep::Continue;
        });
    return got;
}

class TaggedFileTest : public ::testing::Test {
protected:
    CTempDataFolder folder;
    CScriptedDialog dialog;
    std::string path = folder.PathOf("KSWH.txt");
};

TEST_F(TaggedFileTest, ReadsCrLfAndLfAlike)
{
    folder.Write("KSWH.txt", "before\n<ksinfo>\n\ta\t\n\n</ksinfo>\nafter\n", true);
    auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Closed);
    EXPECT_EQ(got.lines, (std::vector<std::string> {"\ta\t", ""}));

    folder.Write("KSWH.txt", "<ksinfo>\n\ta\t\n</ksinfo>", false);
    got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Closed);
    EXPECT_EQ(got.lines, (std::vector<std::string> {"\ta\t"}));
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(TaggedFileTest, MissingFileAndDirectoryAreReported)
{
    auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Missing);
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_EQ(dialog.Reports()[0], "文件(" + path + ")不存在");
    EXPECT_EQ(got.resets, 1); // the table is in its start state

    // A folder where the file should be is there, not missing: refused in
    // words of its own.
    std::filesystem::create_directory(path);
    dialog.Clear();
    EXPECT_EQ(ReadTagged(dialog, path).outcome, EOutcome::Unreadable);
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::NotRegularFile(path, "文件夹")});
}

TEST_F(TaggedFileTest, DamageQuestionAnswers)
{
    folder.Write("KSWH.txt", "<ksinfo>\nfirst\nsecond\n");
    const std::string question =
        "初始化失败\r\n文件(" + path + ")可能被破坏\r\n文件已结束, 缺少结束标记</ksinfo>";

    dialog.QueueDamaged(EDamageAnswer::Ignore);
    auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Ignored);
    EXPECT_TRUE(CTaggedFileReader::IsValidOutcome(got.outcome));
    EXPECT_EQ(got.lines.size(), 2u); // the end of the file adds no line
    EXPECT_EQ(dialog.DamagedQuestions(), std::vector<std::string> {question});

    dialog.Clear();
    dialog.QueueDamaged(EDamageAnswer::Abort);
    got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Aborted);
    EXPECT_FALSE(CTaggedFileReader::IsValidOutcome(got.outcome));
    EXPECT_EQ(got.lines.size(), 2u);

    // Retry starts again from a clean start state.
    dialog.Clear();
    dialog.QueueDamaged(EDamageAnswer::Retry);
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Ignored);
    EXPECT_EQ(got.resets, 2);
    EXPECT_EQ(got.lines.size(), 2u);
    EXPECT_EQ(dialog.DamagedQuestions().size(), 2u);
}

// A form's reading may take a line that is not GBK, marked; the frame is
// judged as ever.
TEST_F(TaggedFileTest, MarkedLinesAreHandedOnWithTheirNumbers)
{
    folder.WriteBytes("KSWH.txt", "<ksinfo>\r\n\tok\t\r\n\t\xFF\xD5\xC5\t\r\n");
    CTaggedFileReader reader(dialog, path, "<ksinfo>", "</ksinfo>", 2000,
                             CTaggedFileReader::EBadText::Mark);
    std::vector<std::string> lines;
    std::vector<int> marked;
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    const auto outcome = reader.Read([&] { lines.clear(); },
                                     [&](const std::string& line) {
                                         lines.push_back(line);
                                         if (reader.CurrentLineMarked())
                                             marked.push_back(reader.CurrentLine());
                                         return EStep::Continue;
                                     });
    EXPECT_EQ(outcome, EOutcome::Ignored);
    EXPECT_EQ(lines, (std::vector<std::string> {"\tok\t", "\t" + std::string(CGbkCodec::kMark) + "张\t"}));
    EXPECT_EQ(marked, std::vector<int> {3});
    EXPECT_TRUE(dialog.Reports().empty());
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);
}

TEST_F(TaggedFileTest, RetryReadsTheMendedFile)
{
    folder.Write("KSWH.txt", "<ksinfo>\nfirst\n");
    std::vector<std::string> lines;
    int asked = 0;
    struct MendingDialog : CScriptedDialog {
        std::function<void()> onAsk;
        EDamageAnswer AskDamaged(const std::string& text) override
        {
            onAsk();
            return CScriptedDialog::AskDamaged(text);
        }
    } mending;
    mending.onAsk = [&] {
        ++asked;
        folder.Write("KSWH.txt", "<ksinfo>\nmended\n</ksinfo>\n");
    };
    mending.QueueDamaged(EDamageAnswer::Retry);
    CTaggedFileReader again(mending, path, "<ksinfo>", "</ksinfo>", 2000);
    const auto outcome = again.Read([&] { lines.clear(); },
                                    [&](const std::string& line) {
                                        lines.push_back(line);
                                        return EStep::Continue;
                                    });
    EXPECT_EQ(outcome, EOutcome::Closed);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lines, std::vector<std::string> {"mended"});
}

TEST_F(TaggedFileTest, TagWithTrailingBlankIsNoTag)
{
    folder.Write("KSWH.txt", "<ksinfo> \n\ta\t\n</ksinfo> \n");
    const auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Aborted);
    EXPECT_TRUE(got.lines.empty());
}

TEST_F(TaggedFileTest, LineLimitCountsEveryLine)
{
    // With a limit of 2000 the closing tag must stand among the first 1999 lines.
    auto fileWithCloseOn = [&](int closeLine) {
        std::string text = "junk\n<ksinfo>\n";
        for (int line = 3; line < closeLine; ++line)
            text += "\tx\t\n";
        text += "</ksinfo>\n";
        folder.Write("KSWH.txt", text);
    };
    fileWithCloseOn(1999);
    EXPECT_EQ(ReadTagged(dialog, path).outcome, EOutcome::Closed);
    EXPECT_TRUE(dialog.Silent());

    fileWithCloseOn(2000);
    const auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Aborted);
    EXPECT_EQ(got.lines.size(), 1997u); // lines 3 … 1999
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);
}

TEST_F(TaggedFileTest, InvalidGbkIsReportedWithItsLine)
{
    folder.WriteBytes("KSWH.txt", "<ksinfo>\r\n\tok\t\r\n\t\xFF\xFE\t\r\n</ksinfo>\r\n");
    const auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Unreadable);
    EXPECT_FALSE(CTaggedFileReader::IsValidOutcome(got.outcome));
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_EQ(dialog.Reports()[0], "文件(" + path + ")第3行不是有效的GBK编码");
    EXPECT_TRUE(dialog.DamagedQuestions().empty());
}

// Only the lines between the tags are judged: a UTF-8 comment or an
// overlong line before the opening tag does not refuse the file; the same
// bytes inside it do, naming the line where it is the line's fault.
TEST_F(TaggedFileTest, OnlyReadLinesAreJudged)
{
    const std::string utf8Comment = "# \xE8\xAF\xBE\xE6\x97\xB6 (UTF-8)\r\n";
    const std::string overlong = std::string(CLineReader::kMaxLineBytes + 10, 'y') + "\r\n";
    for (const std::string& outside : {utf8Comment, overlong}) {
        dialog.Clear();
        folder.WriteBytes("KSWH.txt", outside + "<ksinfo>\r\n\tok\t\r\n</ksinfo>\r\n");
        const auto got = ReadTagged(dialog, path);
        EXPECT_EQ(got.outcome, EOutcome::Closed);
        EXPECT_EQ(got.lines, std::vector<std::string> {"\tok\t"});
        EXPECT_TRUE(dialog.Silent());
    }
    const struct {
        const char* what;
        std::string inside;
        std::string report;
    } cases[] = {
        {"not GBK", "\t\xFF\xFE\t\r\n", wug::msg::BadEncoding(path, 2)},
        {"a NUL byte", std::string("\t1\0\t\r\n", 6), wug::msg::NulByte(path, 2)},
        // Valid GBK too, but the whole file is UTF-8: it was saved so.
        {"UTF-8", utf8Comment, wug::msg::Utf8File(path)},
    };
    for (const auto& k : cases) {
        dialog.Clear();
        folder.WriteBytes("KSWH.txt", "<ksinfo>\r\n" + k.inside + "</ksinfo>\r\n");
        const auto got = ReadTagged(dialog, path);
        EXPECT_EQ(got.outcome, EOutcome::Unreadable) << k.what;
        EXPECT_EQ(dialog.Reports(), std::vector<std::string> {k.report}) << k.what;
    }
}

// A byte-order mark is looked at before any line: a file saved with one
// is not GBK, wherever its tags stand.
TEST_F(TaggedFileTest, AByteOrderMarkRefusesTheFile)
{
    folder.WriteBytes("KSWH.txt", "\xEF\xBB\xBF<ksinfo>\r\n\tok\t\r\n</ksinfo>\r\n");
    const auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Unreadable);
    EXPECT_TRUE(got.lines.empty());
    EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::ByteOrderMark(path)});
}

// The closing tag before the opening tag: the data are not where the
// reader looks, and the file is damaged, not empty.
TEST_F(TaggedFileTest, AClosingTagWithoutTheOpeningTagIsDamage)
{
    folder.Write("KSWH.txt", "<ksinfo> \n\ta\t\n</ksinfo>\n");
    dialog.QueueDamaged(EDamageAnswer::Abort);
    const auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Aborted);
    EXPECT_EQ(dialog.DamagedQuestions(),
              std::vector<std::string> {wug::msg::DamagedFile(path, 3, "缺少开始标记<ksinfo>")});
}

TEST_F(TaggedFileTest, LongLines)
{
    const std::string longField(100000, 'x');
    folder.Write("KSWH.txt", "<ksinfo>\n\t" + longField + "\t\n</ksinfo>\n");
    auto got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Closed);
    ASSERT_EQ(got.lines.size(), 1u);
    EXPECT_EQ(got.lines[0].size(), longField.size() + 2);

    folder.Write("KSWH.txt", "<ksinfo>\n" + std::string(CLineReader::kMaxLineBytes + 10, 'y')
                                 + "\n</ksinfo>\n");
    got = ReadTagged(dialog, path);
    EXPECT_EQ(got.outcome, EOutcome::Unreadable);
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_EQ(dialog.Reports()[0], "文件(" + path + ")第2行过长");
}

TEST_F(TaggedFileTest, WriterWritesGbkCrLfAndReplacesWhole)
{
    folder.WriteBytes("KSWH.txt", "old content that is longer than the new one\r\n");
    ASSERT_TRUE(CTextFileWriter::Write(dialog, path, "<ksinfo>\n\t数学\t\n</ksinfo>"));
    EXPECT_EQ(folder.ReadBytes("KSWH.txt"), "<ksinfo>\r\n\t\xCA\xFD\xD1\xA7\t\r\n</ksinfo>");
    EXPECT_TRUE(dialog.Silent());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 1); // no temporary file left behind
}

TEST_F(TaggedFileTest, WriterFailuresKeepTheOldFile)
{
    folder.WriteBytes("KSWH.txt", "old");
    EXPECT_FALSE(CTextFileWriter::Write(dialog, path, "emoji \xF0\x9F\x98\x80"));
    EXPECT_EQ(folder.ReadBytes("KSWH.txt"), "old");
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_NE(dialog.Reports()[0].find(path), std::string::npos);

    dialog.Clear();
    const std::string missing = (folder.Path() / "no-such-folder" / "KSWH.txt").string();
    EXPECT_FALSE(CTextFileWriter::Write(dialog, missing, "x"));
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {"创建文件(" + missing + ")失败: 文件或文件夹不存在"});
}

} // namespace
