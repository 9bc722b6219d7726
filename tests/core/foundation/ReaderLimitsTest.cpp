// Every reader meets files far beyond anything a school writes: a line of
// 10 MB and a file of 100 MB. Each must come back, with a message where the
// file is refused, reading no more than its line limit allows and holding
// no more than a line in memory at a time (bench/limits measures that).
#include "constraints/Course_Limit.h"
#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "constraints/TextGrid.h"
#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

struct SReader {
    const char* name;
    const char* fileName;
    // Reads the file; true when the reader took it as valid.
    std::function<bool(IUserDialog&, IClock&)> read;
    // The class counts read a fixed number of lines and stop there, valid,
    // whatever follows; the others need their closing line and never find
    // it in the huge file (the lesson counts find its lines of one field
    // cut short first).
    bool hugeFileValid = false;
    // The opening tag of the first section the reader reads, when it is
    // not the first line of the example file (empty when it is).
    const char* firstSection = "";
    // COURSE.txt reads exactly as it is written: a line before its opening
    // tag is damage, and what keeps it from being read is told as damage.
    bool timetable = false;
};

template <class Table> bool ReadTable(IUserDialog& dialog, IClock&)
{
    return Table(dialog).IsValid();
}

const SReader kReaders[] = {
    {"Classes", CClass_Num::kFileName, ReadTable<CClass_Num>, true},
    {"LessonCounts", CCourse_Num::kFileName, ReadTable<CCourse_Num>},
    {"Teachers", CTecher::kFileName, ReadTable<CTecher>},
    {"Assignments", CTecher_Course::kFileName,
     [](IUserDialog& dialog, IClock& clock) { return CTecher_Course(dialog, clock).IsValid(); }},
    {"SubjectPeriods", CCourse_Limit::kFileName, ReadTable<CCourse_Limit>, false, "<Level>"},
    {"SexPeriods", CSex_Limit::kFileName, ReadTable<CSex_Limit>, false, "<Level>"},
    {"SelfStudy", CStudyOneself::kFileName, ReadTable<CStudyOneself>, false, "<Level>"},
    {"OtherLimits", COther_Limit::kFileName, ReadTable<COther_Limit>},
    {"Timetable", CCourse::kFileName,
     [](IUserDialog& dialog, IClock& clock) { return CCourse(dialog, clock).IsValid(); }, false, "",
     true},
    {"FormGridSection", "GRID.txt",
     [](IUserDialog& dialog, IClock&) {
         CTextGrid grid(6);
         return CInfomation(dialog, grid)
             .ReadSection(CDataFolder::PathOf("GRID.txt"), CGridFileReader::StartTagOf("语文"),
                          CGridFileReader::EndTagOf("语文"));
     },
     false, "<\xD3\xEF\xCE\xC4>"}, // "<语文>"
};

class ReaderLimits : public testing::TestWithParam<SReader> {
protected:
    void SetUp() override
    {
        m_folder.CopyExample("small");
        m_folder.Write("COURSE.txt", "<course>\n</course>\n");
    }

    // The first line of the reader's example file and the opening tag of
    // the first section the reader reads, so that what follows stands
    // inside that section (GRID.txt has no example: its section alone).
    std::string OpeningLine() const
    {
        std::string line;
        std::ifstream in(m_folder.Path() / GetParam().fileName, std::ios::binary);
        std::getline(in, line);
        const std::string section = GetParam().firstSection;
        if (line.empty())
            return section + "\r";
        return section.empty() ? line : line + "\n" + section + "\r";
    }

    // A 100 MB file: 2000 lines of 50 KB, no closing tag.
    void WriteHugeFile(const std::string& first) const
    {
        std::ofstream out(m_folder.Path() / GetParam().fileName, std::ios::binary);
        out << first << '\n';
        const std::string line = "\t" + std::string(50 * 1024, 'x') + "\t\r\n";
        for (int n = 0; n < 2000; ++n)
            out << line;
    }

    CTempDataFolder m_folder;
    CScriptedDialog m_dialog;
    CFakeClock m_clock;
};

TEST_P(ReaderLimits, TenMegabyteLineIsRefusedWithItsLineNumber)
{
    const std::string path = m_folder.PathOf(GetParam().fileName);
    const std::string opening = OpeningLine();
    const int lineNumber = 2 + static_cast<int>(std::count(opening.begin(), opening.end(), '\n'));
    m_folder.WriteBytes(GetParam().fileName,
                        opening + "\n\t" + std::string(10 << 20, 'y') + "\t\r\n");
    EXPECT_FALSE(GetParam().read(m_dialog, m_clock));
    EXPECT_EQ(m_dialog.Reports(),
              std::vector<std::string> {
                  GetParam().timetable
                      ? wug::msg::DamagedFile(path, lineNumber, wug::msg::TooLongText())
                      : wug::msg::LineTooLong(path, lineNumber)});
}

// The file as the reader finds it, and GRID.txt (no example) as one
// empty section.
std::string Original(const CTempDataFolder& folder, const SReader& reader, const std::string& opening)
{
    std::string original = folder.ReadBytes(reader.fileName);
    if (original.empty())
        original = opening + "\n</\xD3\xEF\xCE\xC4>\r\n";
    return original;
}

// What a reader passes over is not judged: a comment neither GBK nor
// UTF-8 and an overlong line above the opening tag leave the file as
// readable as it was. COURSE.txt has nothing above its opening tag.
TEST_P(ReaderLimits, LinesAboveTheOpeningTagAreNotJudged)
{
    const std::string original = Original(m_folder, GetParam(), OpeningLine());
    m_folder.WriteBytes(GetParam().fileName,
                        "# \xE8\xAF\xBE\xE8\xA1\xA8\xFF\r\n"
                            + std::string(CLineReader::kMaxLineBytes + 1, '#') + "\r\n" + original);
    EXPECT_EQ(GetParam().read(m_dialog, m_clock), !GetParam().timetable);
    if (GetParam().timetable) {
        ASSERT_EQ(m_dialog.Reports().size(), 1u);
        EXPECT_EQ(m_dialog.Reports()[0].rfind(
                      wug::msg::DamagedFile(m_folder.PathOf(GetParam().fileName)) + "\r\n第1行: ", 0),
                  0u)
            << m_dialog.Reports()[0];
    } else {
        EXPECT_TRUE(m_dialog.Silent()) << (m_dialog.Reports().empty() ? "" : m_dialog.Reports()[0]);
    }
}

// A file saved with a byte-order mark was saved as UTF-8: refused, in its
// own words, before any line is read.
TEST_P(ReaderLimits, AByteOrderMarkIsRefused)
{
    const std::string original = Original(m_folder, GetParam(), OpeningLine());
    m_folder.WriteBytes(GetParam().fileName, "\xEF\xBB\xBF" + original);
    EXPECT_FALSE(GetParam().read(m_dialog, m_clock));
    ASSERT_EQ(m_dialog.Reports().size(), 1u);
    EXPECT_NE(m_dialog.Reports()[0].find("(BOM)"), std::string::npos) << m_dialog.Reports()[0];
    EXPECT_NE(m_dialog.Reports()[0].find(m_folder.PathOf(GetParam().fileName)), std::string::npos);
    EXPECT_TRUE(m_dialog.DamagedQuestions().empty());
}

// The same file re-encoded as UTF-8 is refused as a whole; one that holds
// nothing but ASCII reads as it did, being the same bytes.
TEST_P(ReaderLimits, AFileInUtf8IsRefused)
{
    const std::string original = Original(m_folder, GetParam(), OpeningLine());
    std::string utf8;
    ASSERT_TRUE(CGbkCodec::ToUtf8(original, utf8));
    m_folder.WriteBytes(GetParam().fileName, utf8);
    const bool same = utf8 == original;
    EXPECT_EQ(GetParam().read(m_dialog, m_clock), same);
    if (same) {
        EXPECT_TRUE(m_dialog.Silent());
        return;
    }
    ASSERT_EQ(m_dialog.Reports().size(), 1u);
    EXPECT_NE(m_dialog.Reports()[0].find(wug::msg::Utf8FileText()), std::string::npos)
        << m_dialog.Reports()[0];
    EXPECT_TRUE(m_dialog.DamagedQuestions().empty());
}

// A pipe or a folder where the file should be is refused at once in words
// of its own, never waited on and never taken as a missing file.
TEST_P(ReaderLimits, SomethingOtherThanARegularFileIsRefused)
{
    const std::filesystem::path path = m_folder.Path() / GetParam().fileName;
    for (const std::string kind : {"管道", "文件夹"}) {
        std::filesystem::remove(path);
        if (kind == "管道")
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(path);
        m_dialog.Clear();
        EXPECT_FALSE(GetParam().read(m_dialog, m_clock)) << kind;
        ASSERT_FALSE(m_dialog.Reports().empty()) << kind;
        EXPECT_EQ(m_dialog.Reports()[0],
                  wug::msg::NotRegularFile(m_folder.PathOf(GetParam().fileName), kind));
    }
}

// A path longer than the system allows has its own reason, not "不存在".
TEST_P(ReaderLimits, APathTooLongHasItsOwnReason)
{
    const std::string folder = m_folder.Path().string() + "/" + std::string(5000, 'd');
    CDataFolder::Set(folder);
    EXPECT_FALSE(GetParam().read(m_dialog, m_clock));
    ASSERT_FALSE(m_dialog.Reports().empty());
    EXPECT_NE(m_dialog.Reports()[0].find("文件名太长"), std::string::npos) << m_dialog.Reports()[0];
    EXPECT_EQ(m_dialog.Reports()[0].find("不存在"), std::string::npos) << m_dialog.Reports()[0];
    CDataFolder::Set(m_folder.Path().string());
}

TEST_P(ReaderLimits, HundredMegabyteFileIsReadUpToTheLimit)
{
    WriteHugeFile(OpeningLine());
    ASSERT_GE(std::filesystem::file_size(m_folder.Path() / GetParam().fileName), 100000000u);
    m_dialog.QueueDamaged(EDamageAnswer::Abort);
    EXPECT_EQ(GetParam().read(m_dialog, m_clock), GetParam().hugeFileValid);
    if (!GetParam().hugeFileValid) {
        EXPECT_FALSE(m_dialog.Silent()) << "an invalid file must be reported";
    }
    EXPECT_TRUE(m_dialog.YesNoQuestions().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryReader, ReaderLimits, testing::ValuesIn(kReaders),
                         [](const testing::TestParamInfo<SReader>& info) {
                             return std::string(info.param.name);
                         });

// The assignments file allows 2000 lines: a closing tag on line 1999 is
// read, one on line 2000 is past the limit and raises the damaged-file
// question.
TEST(AssignmentFileLimit, ClosingTagOnLine1999LoadsOn2000Asks)
{
    CTempDataFolder folder;
    folder.CopyExample("small");
    auto fileWithCloseOn = [&](int closeLine) {
        std::string text = "<techerkc>\n";
        for (int line = 2; line < closeLine; ++line)
            text += "\t001\t王芳\t初一\t1班\t数学\t1\t\n";
        text += "</techerkc>\n";
        folder.Write(CTecher_Course::kFileName, text);
    };
    CScriptedDialog dialog;
    CFakeClock clock;

    fileWithCloseOn(1999);
    {
        CTecher_Course table(dialog, clock);
        EXPECT_TRUE(table.IsValid());
        EXPECT_EQ(table.GetCount(), 1997);
        EXPECT_TRUE(dialog.Silent());
    }

    fileWithCloseOn(2000);
    dialog.QueueDamaged(EDamageAnswer::Abort);
    CTecher_Course table(dialog, clock);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(dialog.DamagedQuestions(),
              std::vector<std::string> {wug::msg::DamagedFile(
                  folder.PathOf("JSRKWH.txt"), 0, wug::msg::LineLimitReached(1999, "</techerkc>"))});
}

} // namespace
