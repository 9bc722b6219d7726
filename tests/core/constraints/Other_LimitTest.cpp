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

TEST_F(Other_LimitTest, FieldsTheFileDoesNotSetAreZero)
{
    // Five value lines (one of them not a number): the age level, PE level,
    // music level, women's age and women's lessons.
    WriteValues("2\n1\nabc\n40\n5\n");
    COther_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetAgeLevel(), 2);
    EXPECT_EQ(table.GetPELevel(), 1);
    EXPECT_EQ(table.GetMusicLevel(), 0);
    EXPECT_TRUE(table.FemaleAgeViolated(41, 5, 1));
    EXPECT_FALSE(table.FemaleAgeViolated(40, 5, 1));
    EXPECT_FALSE(table.FemaleAgeViolated(41, 4, 1));
    // Men's age and lessons unset: any man older than 0 with 0 lessons.
    EXPECT_TRUE(table.MaleAgeViolated(1, 0, 1));
    EXPECT_FALSE(table.MaleAgeViolated(0, 0, 1));
    // PE maxima unset: a single class breaks the rule.
    EXPECT_TRUE(table.PEViolated(1, 0, 1));
    EXPECT_FALSE(table.PEViolated(0, 0, 1));
}

TEST_F(Other_LimitTest, LinesAfterTheTenthAndBeforeTheTagAreIgnored)
{
    folder.Write(COther_Limit::kFileName,
                 "7\n<qtys>\n1\n1\n1\n30\n2\n30\n2\n5\n5\n5\n9\n9\n</qtys>\n");
    COther_Limit table(dialog);
    EXPECT_TRUE(table.IsValid());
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

TEST_F(Other_LimitTest, DamagedFileIsAPlainReport)
{
    struct Case {
        const char* what;
        std::string text;
        int musicLevel;
    };
    const Case cases[] = {
        {"no end tag", "<qtys>\n1\n1\n4\n", 4},
        {"end tag with a trailing blank", "<qtys>\n1\n1\n4\n</qtys> \n", 4},
        {"end tag on line 1000", "<qtys>\n1\n1\n4\n" + std::string(995, '\n') + "</qtys>\n", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.Clear();
        folder.Write(COther_Limit::kFileName, c.text);
        COther_Limit table(dialog);
        EXPECT_FALSE(table.IsValid());
        EXPECT_EQ(table.GetMusicLevel(), c.musicLevel); // the fields read stay
        EXPECT_EQ(dialog.Reports(),
                  std::vector<std::string> {wug::msg::DamagedFile(folder.PathOf("QTYS.txt"))});
        EXPECT_TRUE(dialog.DamagedQuestions().empty());
    }
    // On line 999 the end tag is still met.
    dialog.Clear();
    folder.Write(COther_Limit::kFileName, "<qtys>\n1\n1\n4\n" + std::string(994, '\n') + "</qtys>\n");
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
