#include "foundation/Messages.h"
#include "schooldata/Techer.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TecherTest : public ::testing::Test {
protected:
    CTempDataFolder folder;
    CScriptedDialog dialog;
};

TEST_F(TecherTest, ReadsRecordsInFileOrder)
{
    folder.Write("JSDAWH.txt", "<techerinfo>\n\t007\t王芳\t1960\t女\t\n\t008\t\n\n"
                               "\t007\t重复\t1970\t男\t\n\t009\t李雷\tabc\t其他\textra\t\n"
                               "</techerinfo>\n");
    CTecher table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_TRUE(dialog.Silent());
    EXPECT_EQ(table.GetCount(), 5); // the empty line gives an empty record

    std::string name, sex;
    int year = -1;
    ASSERT_TRUE(table.GetName("007", name));
    EXPECT_EQ(name, "王芳"); // the first record with the number wins
    ASSERT_TRUE(table.GetBirthYear("007", year));
    EXPECT_EQ(year, 1960);
    ASSERT_TRUE(table.GetSex("007", sex));
    EXPECT_EQ(sex, "女");
    EXPECT_FALSE(table.GetName("7", name)); // numbers are text: leading zeros count
    EXPECT_EQ(name, "");
    EXPECT_FALSE(table.GetBirthYear("7", year));
    EXPECT_EQ(year, 0);

    std::string id;
    ASSERT_TRUE(table.GetTeacherAt(1, id, name, year, sex));
    EXPECT_EQ(id, "008");
    EXPECT_EQ(name, "");
    EXPECT_EQ(year, 0);
    EXPECT_EQ(sex, "");
    ASSERT_TRUE(table.GetTeacherAt(4, id, name, year, sex));
    EXPECT_EQ(year, 0);
    EXPECT_EQ(sex, "其他");
    EXPECT_FALSE(table.GetTeacherAt(5, id, name, year, sex));
}

TEST_F(TecherTest, CaptionsTellNamesakesApart)
{
    folder.Write("JSDAWH.txt", "<techerinfo>\n"
                               "\t017\t张伟\t1970\t男\t\n"
                               "\t023\t张伟\t1980\t男\t\n"
                               "\t030\t王芳\t1975\t女\t\n"
                               "\t030\t王芳\t1975\t女\t\n"   // the same teacher twice
                               "\t040\t李雷\t1970\t男\t\n"
                               "\t030\t李雷\t1970\t男\t\n"   // hidden behind 030's first record
                               "\t051\t\t\t\t\n"
                               "\t052\t\t\t\t\n"
                               "</techerinfo>\n");
    const CTecher table(dialog);
    struct SCase {
        std::string id;
        bool found;
        std::string caption;
    };
    const std::vector<SCase> cases {
        {"017", true, "张伟(017)"}, {"023", true, "张伟(023)"}, {"030", true, "王芳"},
        {"040", true, "李雷"},      {"051", true, ""},           {"099", false, ""},
    };
    for (const auto& c : cases) {
        std::string caption = "old";
        EXPECT_EQ(table.GetCaption(c.id, caption), c.found) << c.id;
        EXPECT_EQ(caption, c.caption) << c.id;
    }
}

TEST_F(TecherTest, MissingAndDamaged)
{
    {
        CTecher table(dialog);
        EXPECT_FALSE(table.IsValid());
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_EQ(dialog.Reports().size(), 1u);
    }
    // A tag with a trailing blank opens nothing: the closing tag then
    // finds the file without its opening tag, damaged rather than empty.
    folder.Write("JSDAWH.txt", "<techerinfo> \n\t001\t张三\t1970\t男\t\n</techerinfo>\n");
    dialog.Clear();
    {
        dialog.QueueDamaged(EDamageAnswer::Abort);
        CTecher table(dialog);
        EXPECT_FALSE(table.IsValid());
        EXPECT_EQ(table.GetCount(), 0);
        EXPECT_EQ(dialog.DamagedQuestions(),
                  std::vector<std::string> {wug::msg::DamagedFile(
                      folder.PathOf("JSDAWH.txt"), 3, wug::msg::MissingOpenTag("<techerinfo>"))});
    }
    dialog.Clear();
    folder.Write("JSDAWH.txt", "<techerinfo> \n\t001\t张三\t1970\t男\t\n");
    dialog.QueueDamaged(EDamageAnswer::Ignore);
    CTecher table(dialog);
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(dialog.DamagedQuestions().size(), 1u);
}

} // namespace
