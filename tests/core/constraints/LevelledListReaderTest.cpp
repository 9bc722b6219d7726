#include "constraints/LevelledListReader.h"
#include "foundation/Messages.h"

#include "ConstraintTestHelpers.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace constraint_test;

namespace {

constexpr const char* kFile = "LIST.txt";
constexpr int kLineLimit = 99;

class LevelledListReaderTest : public ::testing::Test {
protected:
    // Reads the file, taking every data line but "bad" (refused as "bad
    // line"), the taken lines kept with their numbers.
    bool Read(int& level)
    {
        CLevelledListReader reader(dialog, folder.PathOf(kFile), "<list>", "</list>", kLineLimit);
        return reader.Read([&] { taken.clear(); },
                           [&](const std::string& line, int lineNumber) -> std::string {
                               if (line == "bad")
                                   return "bad line";
                               taken.emplace_back(lineNumber, line);
                               return {};
                           },
                           level);
    }

    CTempDataFolder folder;
    CMendingDialog dialog;
    std::vector<std::pair<int, std::string>> taken;
};

// Only the data lines reach the table, each with its number: not the
// lines before the opening tag, the tags, the level or blank lines.
TEST_F(LevelledListReaderTest, OnlyTheDataLinesReachTheTableWithTheirNumbers)
{
    folder.Write(kFile, "a title\n<list>\n\n<Level>\n3\n</Level>\nfirst\n \nsecond\n</list>\nafter\n");
    int level = 0;
    EXPECT_TRUE(Read(level));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(taken, (std::vector<std::pair<int, std::string>> {{7, "first"}, {9, "second"}}));
    EXPECT_TRUE(dialog.Silent());
}

// Retry reads the mended file from a fresh start: what the first pass
// took, its level and its refused lines are forgotten.
TEST_F(LevelledListReaderTest, RetryForgetsWhatTheFirstPassTookAndRefused)
{
    folder.Write(kFile, "<list>\n<Level>\n1\n</Level>\nold\nbad\n");
    dialog.mend = [&] { folder.Write(kFile, "<list>\n<Level>\n2\n</Level>\nnew\n</list>\n"); };
    dialog.QueueDamaged(EDamageAnswer::Retry);
    int level = 0;
    EXPECT_TRUE(Read(level));
    EXPECT_EQ(level, 2);
    EXPECT_EQ(taken, (std::vector<std::pair<int, std::string>> {{5, "new"}}));
    EXPECT_EQ(dialog.DamagedQuestions(),
              std::vector<std::string> {
                  wug::msg::DamagedFile(folder.PathOf(kFile), 0, wug::msg::MissingCloseTag("</list>"))});
    EXPECT_TRUE(dialog.Reports().empty());
}

// Refused lines are named in one report once the file is read whole; a
// file that is not read whole reports none of them.
TEST_F(LevelledListReaderTest, RefusedLinesAreReportedOnlyForAWholeFile)
{
    folder.Write(kFile, "<list>\n<Level>\n1\n</Level>\nbad\nfine\nbad\n</list>\n");
    int level = 0;
    EXPECT_FALSE(Read(level));
    EXPECT_EQ(level, -1);
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::RefusedLines(folder.PathOf(kFile), {{5, "bad line"}, {7, "bad line"}})});

    dialog.Clear();
    folder.Write(kFile, "<list>\n<Level>\n1\n</Level>\nbad\n");
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    EXPECT_FALSE(Read(level));
    EXPECT_EQ(level, -1);
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1U);
    EXPECT_TRUE(dialog.Reports().empty());
}

} // namespace
