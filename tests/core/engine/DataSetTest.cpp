// What keeps a data file from being read whole is a problem that refuses a
// run, whatever the file and whatever the answer to the damaged-file
// question: a file in UTF-8, with a byte-order mark, cut short, holding a
// NUL byte, or something other than a file in its place.
#include "engine/DataSet.h"
#include "foundation/GbkCodec.h"
#include "foundation/Messages.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/Course.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct SSpoil {
    const char* what;
    const char* file;
    std::function<void(const CTempDataFolder&, const std::string& name)> spoil;
};

void AsUtf8(const CTempDataFolder& folder, const std::string& name)
{
    std::string utf8;
    ASSERT_TRUE(CGbkCodec::ToUtf8(folder.ReadBytes(name), utf8));
    ASSERT_NE(utf8, folder.ReadBytes(name)) << name << " holds only ASCII";
    folder.WriteBytes(name, utf8);
}

void WithByteOrderMark(const CTempDataFolder& folder, const std::string& name)
{
    folder.WriteBytes(name, "\xEF\xBB\xBF" + folder.ReadBytes(name));
}

std::function<void(const CTempDataFolder&, const std::string&)> CutAt(int percent)
{
    return [percent](const CTempDataFolder& folder, const std::string& name) {
        const std::string bytes = folder.ReadBytes(name);
        folder.WriteBytes(name, bytes.substr(0, bytes.size() * static_cast<std::size_t>(percent) / 100));
    };
}

void Fifo(const CTempDataFolder& folder, const std::string& name)
{
    fs::remove(folder.Path() / name);
    ASSERT_EQ(::mkfifo((folder.Path() / name).c_str(), 0600), 0);
}

void Folder(const CTempDataFolder& folder, const std::string& name)
{
    fs::remove(folder.Path() / name);
    fs::create_directory(folder.Path() / name);
}

// A NUL byte before the first class count.
void NulBeforeACount(const CTempDataFolder& folder, const std::string& name)
{
    std::string bytes = folder.ReadBytes(name);
    bytes.insert(bytes.find('\n') + 1, 1, '\0');
    folder.WriteBytes(name, bytes);
}

const SSpoil kSpoils[] = {
    {"subject periods in UTF-8", "KMKCYS.txt", AsUtf8},
    {"subject periods with a byte-order mark", "KMKCYS.txt", WithByteOrderMark},
    {"subject periods cut at 25%", "KMKCYS.txt", CutAt(25)},
    {"subject periods cut at 50%", "KMKCYS.txt", CutAt(50)},
    {"subject periods cut at 75%", "KMKCYS.txt", CutAt(75)},
    {"sex periods in UTF-8", "XBYS.txt", AsUtf8},
    {"sex periods cut at 25%", "XBYS.txt", CutAt(25)},
    {"sex periods cut at 50%", "XBYS.txt", CutAt(50)},
    {"sex periods cut at 75%", "XBYS.txt", CutAt(75)},
    {"self-study cut at 50%", "ZCKYS.txt", CutAt(50)},
    {"other limits cut at 50%", "QTYS.txt", CutAt(50)},
    {"fixed lessons with a byte-order mark", "GDKC.txt", WithByteOrderMark},
    {"fixed lessons in UTF-8", "GDKC.txt", AsUtf8},
    {"fixed lessons cut at 50%", "GDKC.txt", CutAt(50)},
    {"fixed lessons as a pipe", "GDKC.txt", Fifo},
    {"teacher times as a folder", "JSSJYS.txt", Folder},
    {"teacher times cut at 50%", "JSSJYS.txt", CutAt(50)},
    {"class counts with a NUL byte", "BJSWH.txt", NulBeforeACount},
    {"class counts as a pipe", "BJSWH.txt", Fifo},
    {"lesson counts cut at 50%", "KSWH.txt", CutAt(50)},
    {"teachers in UTF-8", "JSDAWH.txt", AsUtf8},
    {"assignments as a folder", "JSRKWH.txt", Folder},
};

class DataSetTest : public testing::TestWithParam<SSpoil> {
protected:
    void SetUp() override { m_folder.CopyExample("school"); }

    CTempDataFolder m_folder;
    CScriptedDialog m_dialog;
    CFakeClock m_clock;
};

TEST(DataSet, TheExampleSchoolReadsWhole)
{
    CTempDataFolder folder;
    folder.CopyExample("school");
    CScriptedDialog dialog;
    CFakeClock clock;
    EXPECT_TRUE(CDataSet(dialog, clock).ReadProblems().empty());
    EXPECT_TRUE(dialog.Silent());
}

// A run's timetable model judges by the tables the run read: it reads
// none of them again (they may be gone from the folder by then), and its
// rules see what the data set holds. It fixes no lesson of its own.
TEST(DataSet, ARunsModelJudgesByTheTablesItIsHanded)
{
    CTempDataFolder folder;
    folder.CopyExample("school");
    CScriptedDialog dialog;
    CFakeClock clock;
    const CDataSet data(dialog, clock);
    ASSERT_TRUE(data.ReadProblems().empty());
    for (const char* name : {"BJSWH.txt", "KSWH.txt", "JSDAWH.txt", "KMKCYS.txt", "XBYS.txt", "QTYS.txt",
                             "ZCKYS.txt", "GDKC.txt"})
        fs::remove(folder.Path() / name);
    CCourse course(data.Tables(), dialog, clock, CCourse::EStart::Empty);
    EXPECT_TRUE(dialog.Silent()) << testing::PrintToString(dialog.Reports());
    EXPECT_EQ(&course.ClassCounts(), &data.classes);
    EXPECT_EQ(&course.FixedLessons(), &data.fixedLessons);
    ASSERT_FALSE(data.fixedLessons.Lessons().empty());
    const SFixedLesson& fixed = data.fixedLessons.Lessons().front();
    EXPECT_TRUE(course.IsLessonFixed(fixed.grade, fixed.classNo, fixed.day, fixed.period));
    EXPECT_FALSE(course.FreeLesson(fixed.grade, fixed.classNo, fixed.day, fixed.period));
    EXPECT_FALSE(fs::exists(folder.Path() / "GDKC.txt"));
}

// The optional files may be absent; that is no problem.
TEST(DataSet, AbsentOptionalFilesAreNoProblem)
{
    CTempDataFolder folder;
    folder.CopyExample("school");
    fs::remove(folder.Path() / "GDKC.txt");
    fs::remove(folder.Path() / "JSSJYS.txt");
    CScriptedDialog dialog;
    CFakeClock clock;
    EXPECT_TRUE(CDataSet(dialog, clock).ReadProblems().empty());
    const CDataSet data(dialog, clock);
    EXPECT_TRUE(data.AllValid());
    EXPECT_FALSE(data.fixedLessons.IsPresent());
    EXPECT_FALSE(data.teacherTimes.IsPresent());
}

TEST_P(DataSetTest, ASpoiltFileIsAProblemNamingIt)
{
    GetParam().spoil(m_folder, GetParam().file);
    const std::string path = m_folder.PathOf(GetParam().file);
    // Abort and Ignore alike: what was not read whole stays a problem.
    for (const EDamageAnswer answer : {EDamageAnswer::Abort, EDamageAnswer::Ignore}) {
        m_dialog.Clear();
        for (int i = 0; i < 20; ++i)
            m_dialog.QueueDamaged(answer);
        const std::vector<std::string> problems = CDataSet(m_dialog, m_clock).ReadProblems();
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find("文件(" + path + ")"), std::string::npos) << problems.front();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDataFile, DataSetTest, testing::ValuesIn(kSpoils),
                         [](const testing::TestParamInfo<SSpoil>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
