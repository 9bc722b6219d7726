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

namespace {

struct SReader {
    const char* name;
    const char* fileName;
    // Reads the file; true when the reader took it as valid.
    std::function<bool(IUserDialog&, IClock&)> read;
    // The class counts and the lesson counts read a fixed number of lines
    // and stop there, valid, whatever follows; the others need their
    // closing line and never find it in the huge file.
    bool hugeFileValid = false;
    // The opening tag of the first section the reader reads, when it is
    // not the first line of the example file (empty when it is).
    const char* firstSection = "";
};

template <class Table> bool ReadTable(IUserDialog& dialog, IClock&)
{
    return Table(dialog).IsValid();
}

const SReader kReaders[] = {
    {"Classes", CClass_Num::kFileName, ReadTable<CClass_Num>, true},
    {"LessonCounts", CCourse_Num::kFileName, ReadTable<CCourse_Num>, true},
    {"Teachers", CTecher::kFileName, ReadTable<CTecher>},
    {"Assignments", CTecher_Course::kFileName,
     [](IUserDialog& dialog, IClock& clock) { return CTecher_Course(dialog, clock).IsValid(); }},
    {"SubjectPeriods", CCourse_Limit::kFileName, ReadTable<CCourse_Limit>, false, "<Level>"},
    {"SexPeriods", CSex_Limit::kFileName, ReadTable<CSex_Limit>, false, "<Level>"},
    {"SelfStudy", CStudyOneself::kFileName, ReadTable<CStudyOneself>, false, "<Level>"},
    {"OtherLimits", COther_Limit::kFileName, ReadTable<COther_Limit>},
    {"Timetable", CCourse::kFileName,
     [](IUserDialog& dialog, IClock& clock) { return CCourse(dialog, clock).IsValid(); }},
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
    EXPECT_EQ(m_dialog.Reports(), std::vector<std::string> {wug::msg::LineTooLong(path, lineNumber)});
}

// What a reader passes over is not judged: a byte-order mark with a UTF-8
// comment (not GBK) and an overlong line above the opening tag leave the
// file as readable as it was.
TEST_P(ReaderLimits, LinesAboveTheOpeningTagAreNotJudged)
{
    std::string original = m_folder.ReadBytes(GetParam().fileName);
    if (original.empty()) // GRID.txt: one empty section
        original = OpeningLine() + "\n</\xD3\xEF\xCE\xC4>\r\n";
    m_folder.WriteBytes(GetParam().fileName,
                        "\xEF\xBB\xBF# \xE8\xAF\xBE\xE8\xA1\xA8\xFF\r\n"
                            + std::string(CLineReader::kMaxLineBytes + 1, '#') + "\r\n" + original);
    EXPECT_TRUE(GetParam().read(m_dialog, m_clock));
    EXPECT_TRUE(m_dialog.Silent()) << (m_dialog.Reports().empty() ? "" : m_dialog.Reports()[0]);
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
              std::vector<std::string> {wug::msg::DamagedFile(folder.PathOf("JSRKWH.txt"))});
}

} // namespace
