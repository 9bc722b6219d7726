// The one home of each data file: what it reads from a bundled school it
// writes back byte for byte, and the text it writes is what the readers
// take in again.
#include "constraints/OtherLimitFile.h"
#include "foundation/TextFileWriter.h"
#include "schooldata/ClassCountFile.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FileFormatTest : public ::testing::TestWithParam<const char*> {
protected:
    FileFormatTest() { folder.CopyExample(GetParam()); }

    // Writes the text the way every store does and tells whether the file
    // came out as the bundled one.
    void ExpectStoredAsBundled(const char* name, const std::string& text)
    {
        SCOPED_TRACE(name);
        const std::string bundled = folder.ReadBytes(name);
        ASSERT_FALSE(bundled.empty());
        ASSERT_TRUE(CTextFileWriter::Write(dialog, folder.PathOf(name), text));
        EXPECT_EQ(folder.ReadBytes(name), bundled);
    }

    static std::vector<std::vector<std::string>> Rows(const std::vector<CFieldLineFile::SLine>& lines)
    {
        std::vector<std::vector<std::string>> rows;
        for (const auto& line : lines)
            rows.push_back(line.fields);
        return rows;
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_P(FileFormatTest, ReadAndFormattedAgainGivesTheSameBytes)
{
    SClassCounts counts;
    ASSERT_EQ(CClassCountFile::Read(dialog, folder.PathOf("BJSWH.txt"),
                                    CClassCountFile::EEnd::ClosingTag, counts),
              CTaggedFileReader::EOutcome::Closed);
    ExpectStoredAsBundled("BJSWH.txt", CClassCountFile::Format(counts));

    const struct {
        const char* name;
        const CFieldLineFile& file;
    } fieldFiles[] = {{"KSWH.txt", CCourse_Num::kFile},
                      {"JSDAWH.txt", CTecher::kFile},
                      {"JSRKWH.txt", CTecher_Course::kFile}};
    for (const auto& [name, file] : fieldFiles) {
        std::vector<CFieldLineFile::SLine> lines;
        ASSERT_EQ(file.ReadAll(dialog, folder.PathOf(name), 2000, lines),
                  CTaggedFileReader::EOutcome::Closed);
        ExpectStoredAsBundled(name, file.Format(Rows(lines)));
    }

    COtherLimitFile::Values values {};
    ASSERT_EQ(COtherLimitFile::Read(dialog, folder.PathOf("QTYS.txt"),
                                    CGridFileReader::EOnDamage::Ask, values),
              CGridFileReader::EOutcome::Completed);
    ExpectStoredAsBundled("QTYS.txt", COtherLimitFile::Format(values));
    EXPECT_TRUE(dialog.Silent());
}

INSTANTIATE_TEST_SUITE_P(Examples, FileFormatTest, testing::Values("small", "school"));

TEST(FieldLineFileTest, FieldsAreCleanedAndPaddedAsTheyAreWritten)
{
    const CFieldLineFile file("<t>", "</t>", 3);
    EXPECT_EQ(file.Format({{" 007 ", "王\t芳\r\n", "x", "beyond the field count"}, {"8"}, {}}),
              "<t>\n\t007\t王 芳\tx\t\n\t8\t\t\t\n\t\t\t\t\n</t>\n");

    CTempDataFolder folder;
    CScriptedDialog dialog;
    folder.Write("T.txt", "<t>\n\t1\t2\t3\t4\t\nno tab\n\t5\t\n</t>\n");
    std::vector<CFieldLineFile::SLine> lines;
    ASSERT_EQ(file.ReadAll(dialog, folder.PathOf("T.txt"), 100, lines),
              CTaggedFileReader::EOutcome::Closed);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].fields, (std::vector<std::string> {"1", "2", "3"}));
    EXPECT_EQ(lines[0].lineNumber, 2);
    EXPECT_TRUE(lines[1].fields.empty());
    EXPECT_EQ(lines[2].fields, (std::vector<std::string> {"5"}));
    EXPECT_EQ(lines[2].lineNumber, 4);
}

TEST(ClassCountFileTest, TheTableStopsAfterTheListsTheFormAtTheClosingTag)
{
    CTempDataFolder folder;
    CScriptedDialog dialog;
    // Eight data lines and no closing tag.
    folder.Write("BJSWH.txt", "<jsda>\n1\n2\n3\n4\n5\n6\n9,10\n10\n");
    SClassCounts counts;
    EXPECT_EQ(CClassCountFile::Read(dialog, folder.PathOf("BJSWH.txt"),
                                    CClassCountFile::EEnd::AfterLists, counts),
              CTaggedFileReader::EOutcome::StoppedValid);
    EXPECT_EQ(counts.counts, (std::array<int, 6> {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(counts.liberalArts6, "10");
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(CClassCountFile::Read(dialog, folder.PathOf("BJSWH.txt"),
                                    CClassCountFile::EEnd::ClosingTag, counts),
              CTaggedFileReader::EOutcome::Aborted);
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);
}

} // namespace
