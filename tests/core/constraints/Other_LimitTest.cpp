#include "constraints/Other_Limit.h"
#include "foundation/Messages.h"

#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace {

class Other_LimitTest : public ::testing::Test {
protected:
    // The ten value lines in file order: age level, PE level, music level,
    // women's age and lessons, men's age and lessons, PE school and grade
    // maximum, music school maximum.
    void WriteValues(const std::string& values)
    {
        folder.Write(COther_Limit::kFileName, "<qtys>\n" + values + "</qtys>\n");
    }

    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(Other_LimitTest, AgeRule)
{
    WriteValues("1\n0\n0\n55\n3\n50\n4\n0\n0\n0\n");
    COther_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(table.GetAgeLevel(), 1);
    EXPECT_EQ(table.GetFemaleAgeLevel(), 1);
    struct Case {
        int age;
        int lessons;
        int threshold;
        bool male;
        bool female;
    };
    const Case cases[] = {
        {51, 4, 1, true, false},  {50, 4, 1, false, false}, {51, 3, 1, false, false},
        {56, 3, 1, false, true},  {55, 9, 1, true, false},  {56, 2, 1, false, false},
        {99, 9, 2, false, false}, {56, 4, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.age << " years, " << c.lessons << " lessons, threshold "
                                        << c.threshold);
        EXPECT_EQ(table.MaleAgeViolated(c.age, c.lessons, c.threshold), c.male);
        EXPECT_EQ(table.FemaleAgeViolated(c.age, c.lessons, c.threshold), c.female);
    }
}

TEST_F(Other_LimitTest, PhysicalEducationAndMusic)
{
    WriteValues("0\n1\n1\n0\n0\n0\n0\n2\n1\n3\n");
    COther_Limit table(dialog);
    EXPECT_EQ(table.GetPELevel(), 1);
    EXPECT_EQ(table.GetMusicLevel(), 1);
    struct Case {
        int school;
        int grade;
        bool pe;
        bool music;
    };
    const Case cases[] = {
        {3, 1, true, false}, {2, 2, true, false}, {2, 1, false, false}, {4, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "school " << c.school << ", grade " << c.grade);
        EXPECT_EQ(table.PEViolated(c.school, c.grade, 1), c.pe);
        EXPECT_EQ(table.MusicViolated(c.school, 1), c.music);
        EXPECT_FALSE(table.PEViolated(c.school, c.grade, 2));
        EXPECT_FALSE(table.MusicViolated(c.school, 2));
    }
}

TEST_F(Other_LimitTest, LevelZeroSwitchesARuleOff)
{
    WriteValues("0\n0\n0\n20\n1\n20\n1\n0\n0\n0\n");
    COther_Limit table(dialog);
    EXPECT_FALSE(table.MaleAgeViolated(90, 9, 1));
    EXPECT_FALSE(table.FemaleAgeViolated(90, 9, 1));
    EXPECT_FALSE(table.PEViolated(50, 50, 1));
    EXPECT_FALSE(table.MusicViolated(50, 1));
    EXPECT_TRUE(table.MusicViolated(50, 0));
}

TEST_F(Other_LimitTest, LinesBeforeTheTagAreIgnored)
{
    folder.Write(COther_Limit::kFileName, "7\n<qtys>\n1\n1\n1\n30\n2\n30\n2\n5\n5\n5\n</qtys>\n");
    COther_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(table.GetAgeLevel(), 1);
    EXPECT_FALSE(table.MusicViolated(5, 1));
    EXPECT_TRUE(table.MusicViolated(6, 1));
}

TEST_F(Other_LimitTest, MissingFile)
{
    COther_Limit table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::MissingFile(folder.PathOf("QTYS.txt"))});
    EXPECT_EQ(table.GetAgeLevel(), 0);
    EXPECT_FALSE(table.MusicViolated(1, 1));
    EXPECT_TRUE(table.MusicViolated(1, 0)); // the queries still use the fields
}

// A file that does not read whole is reported, never taken in part: a
// value lost would leave its rule with a value nobody gave it.
TEST_F(Other_LimitTest, DamagedFileIsAPlainReport)
{
    const std::string ten = "1\n1\n4\n50\n4\n55\n4\n7\n2\n4\n";
    struct Case {
        const char* what;
        std::string text;
        int line; // where the report says it is, 0 for none
        std::string damage;
        int musicLevel; // the fields read stay
    };
    const Case cases[] = {
        {"no end tag", "<qtys>\n1\n1\n4\n", 0, wug::msg::MissingCloseTag("</qtys>"), 4},
        {"end tag with a trailing blank", "<qtys>\n1\n1\n4\n</qtys> \n", 5,
         wug::msg::NotInteger("</qtys> "), 4},
        {"end tag on line 1000", std::string(988, '\n') + "<qtys>\n" + ten + "</qtys>\n", 0,
         wug::msg::LineLimitReached(999, "</qtys>"), 4},
        {"five values (cut short)", "<qtys>\n2\n1\n0\n40\n5\n</qtys>\n", 7,
         wug::msg::ValueCount(10, 5), 0},
        {"a value that is no number", "<qtys>\n2\n1\nabc\n40\n5\n55\n4\n7\n2\n4\n</qtys>\n", 4,
         wug::msg::NotInteger("abc"), 0},
        {"an eleventh value", "<qtys>\n" + ten + "9\n</qtys>\n", 12, wug::msg::SurplusLine(10), 4},
        {"the end tag without the start tag", "</qtys>\n<qtys>\n" + ten + "</qtys>\n", 1,
         wug::msg::MissingOpenTag("<qtys>"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.Clear();
        folder.Write(COther_Limit::kFileName, c.text);
        COther_Limit table(dialog);
        EXPECT_FALSE(table.IsValid());
        EXPECT_EQ(table.GetMusicLevel(), c.musicLevel);
        EXPECT_EQ(dialog.Reports(), std::vector<std::string> {wug::msg::DamagedFile(
                                        folder.PathOf("QTYS.txt"), c.line, c.damage)});
        EXPECT_TRUE(dialog.DamagedQuestions().empty());
    }
    // On line 999 the end tag is still met.
    dialog.Clear();
    folder.Write(COther_Limit::kFileName, std::string(987, '\n') + "<qtys>\n" + ten + "</qtys>\n");
    COther_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
}

TEST_F(Other_LimitTest, TextThatIsNotGbk)
{
    folder.WriteBytes(COther_Limit::kFileName, "<qtys>\r\n3\r\n\xff\r\n</qtys>\r\n");
    COther_Limit table(dialog);
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(table.GetAgeLevel(), 3);
    EXPECT_EQ(dialog.Reports(),
              std::vector<std::string> {wug::msg::BadEncoding(folder.PathOf("QTYS.txt"), 3)});
}

} // namespace
