// A school's data folder: the files of a new school as the tables read
// them, the files a folder lacks made empty, a school copied.
#include "constraints/Course_Limit.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "engine/DataFingerprint.h"
#include "foundation/SchoolLock.h"
#include "foundation/SeededClock.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "support/LockHolder.h"
#include "support/ScriptedDialog.h"
#include "support/TempDataFolder.h"
#include "timetable/SchoolFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One count for each grade from 1 to 6, then the numbers of the liberal arts classes in grades 5
// and 6 as comma lists. The first test reads some of them back: grade 4 has 6 classes, and class 6
// is liberal arts in grade 5 but not in grade 6.
SClassCounts SomeClasses()
{
    SClassCounts classes;
    classes.counts = {4, 4, 3, 6, 6, 5};
    classes.liberalArts5 = "5,6";
    classes.liberalArts6 = "5";
    return classes;
}

// Keeps the raw bytes under each file's name, so that a change of encoding or line ending shows as
// well as a change of content. It covers the names of DataFiles() only, which leaves out the
// timetable COURSE.txt.
std::map<std::string, std::string> Snapshot(const CTempDataFolder& folder)
{
    std::map<std::string, std::string> bytes;
    for (const char* name : CSchoolFolder::DataFiles())
        bytes[name] = folder.ReadBytes(name);
    return bytes;
}

// Creates a school, then opens it with the tables a run would use. They share one dialog, so a
// complaint from any of them, at whatever step, shows in the single check for silence at the end.
TEST(SchoolFolderTest, NewSchoolIsReadByEveryTableWithoutAWord)
{
    CTempDataFolder folder;
    CScriptedDialog dialog;
    ASSERT_TRUE(CSchoolFolder::CreateSchool(dialog, folder.Path().string(), SomeClasses()));
    // Checked before the tables are opened, so a file that was not made is noticed here and not as
    // a table that fails to load.
    EXPECT_TRUE(CSchoolFolder::MissingFiles(folder.Path().string()).empty());

    const CClass_Num classes(dialog);
    ASSERT_TRUE(classes.IsValid());
    int count = 0;
    // The count comes back through the second argument and success through the return value; grade
    // 4 takes the fourth entry of counts.
    ASSERT_TRUE(classes.GetClassCount(4, count));
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(classes.IsLiberalArtsClass(5, 6));
    EXPECT_FALSE(classes.IsLiberalArtsClass(6, 6));

    const CCourse_Num lessons(dialog);
    ASSERT_TRUE(lessons.IsValid());
    // Starts at -1 so that the 0 expected for 物理 in 初一 must have been written by the call and
    // cannot be a value left over.
    int weekly = -1;
    ASSERT_TRUE(lessons.GetLessonCount("物理", 1, false, weekly));
    EXPECT_EQ(weekly, 0); // physics begins in 初二
    ASSERT_TRUE(lessons.GetLessonCount("物理", 2, false, weekly));
    EXPECT_GT(weekly, 0);
    ASSERT_TRUE(lessons.GetLessonCount("化学", 2, false, weekly));
    EXPECT_EQ(weekly, 0); // chemistry in 初三
    ASSERT_TRUE(lessons.GetLessonCount("化学", 3, false, weekly));
    EXPECT_GT(weekly, 0);
    // The streams of 高三 differ where they should.
    int science = 0;
    // The third argument of GetLessonCount picks the stream, true for liberal arts. Both variables
    // are filled twice, first for 物理 and then for 历史, and the comparison turns round between them.
    int arts = 0;
    ASSERT_TRUE(lessons.GetLessonCount("物理", 6, false, science));
    ASSERT_TRUE(lessons.GetLessonCount("物理", 6, true, arts));
    EXPECT_GT(science, arts);
    ASSERT_TRUE(lessons.GetLessonCount("历史", 6, false, science));
    ASSERT_TRUE(lessons.GetLessonCount("历史", 6, true, arts));
    EXPECT_LT(science, arts);
    // Every grade and stream fills most of its week, never more than it.
    const std::vector<std::string> subjects = wug::SplitList(wug::SubjectList);
    for (int grade = 1; grade <= wug::kGradeCount; ++grade)
        for (const bool liberal : {false, true}) {
            // Streams begin in grade 5, as in SClassCounts, so the grades below have one total to
            // check and those from 5 on have two.
            if (liberal && grade < 5)
                continue;
            int total = 0;
            for (const std::string& subject : subjects) {
                int n = 0;
                EXPECT_TRUE(lessons.GetLessonCount(subject, grade, liberal, n)) << subject;
                total += n;
            }
            // On failure the grade and the stream are printed run together: 51 is grade 5, liberal
            // arts.
            EXPECT_LE(total, wug::kDayCount * wug::kPeriodCount) << grade << liberal;
            EXPECT_GE(total, 28) << grade << liberal;
        }

    const CTecher teachers(dialog);
    EXPECT_TRUE(teachers.IsValid());
    // A teacher table without teachers is valid, not an error; the same holds for the assignments
    // below.
    EXPECT_EQ(teachers.GetCount(), 0);
    CSeededClock clock(0, 2026);
    const CTecher_Course assignments(dialog, clock);
    EXPECT_TRUE(assignments.IsValid());
    EXPECT_EQ(assignments.GetCount(), 0);

    // Every constraint is there, off, and would allow everything if it
    // were switched on.
    const CCourse_Limit subjectPeriods(dialog);
    const CSex_Limit gender(dialog);
    const CStudyOneself selfStudy(dialog);
    const COther_Limit others(dialog);
    EXPECT_TRUE(subjectPeriods.IsValid() && gender.IsValid() && selfStudy.IsValid()
                && others.IsValid());
    for (const int level : {subjectPeriods.GetLevel(), gender.GetLevel(), selfStudy.GetLevel(),
                            others.GetAgeLevel(), others.GetPELevel(), others.GetMusicLevel()})
        EXPECT_EQ(level, 0);
    for (int day = 1; day <= wug::kDayCount; ++day)
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            for (const std::string& subject : subjects)
                EXPECT_TRUE(subjectPeriods.CanPlace(subject, day, period, 0)) << subject;
            EXPECT_TRUE(gender.CanPlace("男", day, period, 0));
            EXPECT_TRUE(gender.CanPlace("女", day, period, 0));
            // This table answers the other way round: it says where self-study is set, so one that
            // restricts nothing gives false for every cell, where the others give true.
            EXPECT_FALSE(selfStudy.IsSelfStudy(day, period, 0));
        }
    // All physical education of the school fits the limits of one period.
    EXPECT_FALSE(others.PEViolated(2, 2, 0));
    EXPECT_FALSE(others.MusicViolated(2, 0));
    EXPECT_FALSE(others.FemaleAgeViolated(50, 4, 0));
    EXPECT_TRUE(dialog.Silent());
}

TEST(SchoolFolderTest, MissingFilesAreMadeEmptyAndTheOthersKept)
{
    CTempDataFolder folder;
    folder.CopyExample("small");
    const std::string dir = folder.Path().string();
    // Taken before the files are removed, so it also holds the three that will go; the comparison
    // below has to skip them.
    const std::map<std::string, std::string> before = Snapshot(folder);
    for (const char* name : {"KSWH.txt", "XBYS.txt", "JSRKWH.txt"})
        fs::remove(folder.Path() / name);
    // The names are expected in an order other than that of the removals above, so the list
    // follows its own order and not the order in which files vanished.
    const std::vector<std::string> missing = CSchoolFolder::MissingFiles(dir);
    EXPECT_EQ(missing, (std::vector<std::string> {"KSWH.txt", "JSRKWH.txt", "XBYS.txt"}));

    CScriptedDialog dialog;
    ASSERT_TRUE(CSchoolFolder::CreateEmptyFiles(dialog, dir, missing));
    EXPECT_TRUE(CSchoolFolder::MissingFiles(dir).empty());
    for (const auto& [name, bytes] : before) {
        // Files that were made anew differ from the example by design. The others must keep their
        // exact bytes, which shows that filling the gaps rewrites nothing that was there.
        if (std::find(missing.begin(), missing.end(), name) == missing.end()) {
            EXPECT_EQ(folder.ReadBytes(name), bytes) << name;
        }
    }
    // GBK with CR LF, as every file of the system.
    EXPECT_EQ(folder.ReadUtf8("JSRKWH.txt"), "<techerkc>\r\n</techerkc>\r\n");

    // The tables take them in: no lessons, no assignments, no constraint.
    const CCourse_Num lessons(dialog);
    EXPECT_TRUE(lessons.IsValid());
    // The subject is still found in the empty lesson file, with 0 lessons a week, so the lookup
    // succeeds and overwrites the -1.
    int weekly = -1;
    EXPECT_TRUE(lessons.GetLessonCount("语文", 1, false, weekly));
    EXPECT_EQ(weekly, 0);
    CSeededClock clock(0, 2026);
    const CTecher_Course assignments(dialog, clock);
    EXPECT_TRUE(assignments.IsValid());
    EXPECT_EQ(assignments.GetCount(), 0);
    const CSex_Limit gender(dialog);
    EXPECT_TRUE(gender.IsValid());
    EXPECT_EQ(gender.GetLevel(), 0);
    EXPECT_TRUE(dialog.Silent());
}

TEST(SchoolFolderTest, EveryEmptyFileSaysWhatItHolds)
{
    // Said when the files a school lacks are offered for creation.
    for (const char* name : CSchoolFolder::DataFiles())
        EXPECT_FALSE(CSchoolFolder::EmptyContentNote(name).empty()) << name;
    // The note for the lesson counts also warns that timetabling cannot start until they are
    // filled in, as every count is 0.
    EXPECT_EQ(CSchoolFolder::EmptyContentNote("KSWH.txt"), "每门课的课时数都是0, 填好之前不能排课");
    EXPECT_TRUE(CSchoolFolder::EmptyContentNote("COURSE.txt").empty());
}

// The timetable is not one of the data files, so asking for it among them fails and writes
// nothing; CreateEmptyTimetable is the call meant for it.
TEST(SchoolFolderTest, NamesThatAreNoDataFileAreRefused)
{
    CTempDataFolder folder;
    CScriptedDialog dialog;
    EXPECT_FALSE(CSchoolFolder::CreateEmptyFiles(dialog, folder.Path().string(), {"COURSE.txt"}));
    EXPECT_FALSE(fs::exists(folder.Path() / "COURSE.txt"));
}

TEST(SchoolFolderTest, CopyTakesEveryFileOrNothing)
{
    CTempDataFolder source;
    source.CopyExample("small");
    source.Write("COURSE.txt", "<course>\n</course>\n");
    // Neither folder of this path exists yet, so the copy has to make both. It lies inside the
    // source, which does no harm as the copy goes by file names and not by the folder tree.
    const fs::path target = source.Path() / "copies" / "school";
    CScriptedDialog dialog;
    ASSERT_TRUE(CSchoolFolder::CopySchool(dialog, source.Path().string(), target.string()));
    // The optional rules only when the school has them.
    EXPECT_FALSE(fs::exists(target / "JSSJYS.txt"));
    EXPECT_FALSE(fs::exists(target / "GDKC.txt"));
    EXPECT_FALSE(fs::exists(target / "LTYS.txt"));
    EXPECT_FALSE(fs::exists(target / "JSHC.txt"));
    // These four are added only now, and the second copy goes into the folder the first one
    // filled. It therefore tests both that optional files are taken along and that existing files
    // can be replaced.
    source.Write("JSSJYS.txt", "<jssjys>\n<Level>\n1\n</Level>\n</jssjys>\n");
    source.Write("GDKC.txt", "<gdkc>\n\t初一\t1\t1\t1\t语文\t001\t\n</gdkc>\n");
    source.Write("LTYS.txt", "<ltys>\n<Level>\n1\n</Level>\n<count>\n</count>\n<break>\n\t2\t\n</break>\n</ltys>\n");
    source.Write("JSHC.txt", "<jshc>\n<Level>\n1\n</Level>\n\t001\t002\t\n</jshc>\n");
    ASSERT_TRUE(CSchoolFolder::CopySchool(dialog, source.Path().string(), target.string()));
    // A sample from each group: three data files, the timetable and the four optional rule files.
    for (const char* name :
         {"BJSWH.txt", "KMKCYS.txt", "QTYS.txt", "COURSE.txt", "JSSJYS.txt", "GDKC.txt", "LTYS.txt", "JSHC.txt"}) {
        // Opened in binary so that CR LF is not translated on reading, which would hide a
        // difference in line endings.
        std::ifstream in(target / name, std::ios::binary);
        const std::string copied((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        EXPECT_EQ(copied, source.ReadBytes(name)) << name;
    }
    // Has to come before the failing copy below, whose one report is then counted from none.
    EXPECT_TRUE(dialog.Silent());

    // A source without all its data files copies nothing and says which.
    fs::remove(source.Path() / "QTYS.txt");
    const fs::path other = source.Path() / "other";
    EXPECT_FALSE(CSchoolFolder::CopySchool(dialog, source.Path().string(), other.string()));
    // The missing file must be noticed before the target folder is made, or an empty folder would
    // be left behind.
    EXPECT_FALSE(fs::exists(other));
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_NE(dialog.Reports()[0].find("QTYS.txt"), std::string::npos);
}

// The dated files of the school's days go along with a copy, as they are;
// yet a run does not read them, so a clerk entering a cover while a run
// goes on does not stop its save.
TEST(SchoolFolderTest, ACopyTakesTheDatedFilesThatARunDoesNotRead)
{
    CTempDataFolder source;
    source.CopyExample("small");
    source.Write("QJDJ.txt", "<qjdj>\n\t2027-03-08\t2027-03-09\t017\t1-7\t病假\t\n</qjdj>\n");
    source.Write("DKJL.txt", "<dkjl>\n\t2027-03-08\t3\t初二\t4\t数学\t017\t023\t代课\t\t\n</dkjl>\n");
    source.Write("XL.txt", "<xl>\n\t2027-10-01\t2027-10-07\t放假\t\n\t2027-10-09\t星期一\t\n</xl>\n");
    const fs::path target = source.Path() / "copies" / "school";
    CScriptedDialog dialog;
    ASSERT_TRUE(CSchoolFolder::CopySchool(dialog, source.Path().string(), target.string()));
    for (const char* name : CSchoolFolder::DatedFiles()) {
        std::ifstream in(target / name, std::ios::binary);
        const std::string copied((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        EXPECT_EQ(copied, source.ReadBytes(name)) << name;
    }
    EXPECT_TRUE(dialog.Silent());

    // Takes the state of the folder when it is constructed, so it has to stand before the changes
    // it is to be asked about.
    const CDataFingerprint fingerprint(target.string());
    fs::remove(target / "QJDJ.txt");
    // The stream is a temporary that closes at the end of the statement, so the new row is on disk
    // before Changed() looks. With the removal above and the emptied XL.txt below, the dated files
    // are changed in three different ways.
    std::ofstream(target / "DKJL.txt", std::ios::app) << "\t2027-03-09\t1\t初一\t2\t语文\t017\t-\t自习\t\t\r\n";
    std::ofstream(target / "XL.txt", std::ios::trunc) << "<xl>\r\n</xl>\r\n";
    EXPECT_EQ(fingerprint.Changed(), std::vector<std::string> {});
    // The files a run reads still count.
    std::ofstream(target / "QTYS.txt", std::ios::app) << "\r\n";
    // One blank line at the end is enough to count as a change, and the list names that file
    // alone, although three dated files have changed too.
    EXPECT_EQ(fingerprint.Changed(), std::vector<std::string> {"QTYS.txt"});
}

TEST(SchoolFolderTest, AFolderThatCannotBeMadeIsReported)
{
    CTempDataFolder folder;
    // A plain file stands where a parent folder is needed, so the folder below it cannot be
    // created, whatever rights the user has.
    folder.Write("plain", "not a folder\n");
    CScriptedDialog dialog;
    const std::string inside = (folder.Path() / "plain" / "school").string();
    EXPECT_FALSE(CSchoolFolder::CreateSchool(dialog, inside, SomeClasses()));
    // Must stop the test on failure, as the next line reads the first report.
    ASSERT_EQ(dialog.Reports().size(), 1u);
    EXPECT_EQ(dialog.Reports()[0], "创建文件夹(" + inside + ")失败");
}

// A school is made or copied whole or not at all: a file that cannot be
// written (a folder stands in its place) leaves the others unwritten.
TEST(SchoolFolderTest, AFileThatCannotBeWrittenLeavesNoneWritten)
{
    CTempDataFolder source;
    source.CopyExample("small");
    CTempDataFolder target;
    // A folder with the name of a data file makes writing that one file fail while the rest of the
    // target stays writable.
    fs::create_directory(target.Path() / "KSWH.txt");
    CScriptedDialog dialog;
    EXPECT_FALSE(CSchoolFolder::CopySchool(dialog, source.Path().string(), target.Path().string()));
    EXPECT_FALSE(CSchoolFolder::CreateSchool(dialog, target.Path().string(), SomeClasses()));
    // The first name could be written and the second cannot, so the first must not be left behind
    // either.
    EXPECT_FALSE(CSchoolFolder::CreateEmptyFiles(dialog, target.Path().string(),
                                                 {"BJSWH.txt", "KSWH.txt"}));
    // One report for each of the three failed calls, not one for each file.
    EXPECT_EQ(dialog.Reports().size(), 3u);
    std::vector<std::string> names;
    // Lists whatever is in the folder and not just the data files, so a temporary or lock file
    // left by the failed calls would show too.
    for (const auto& entry : fs::directory_iterator(target.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string> {"KSWH.txt"});
}

// While another program writes a school, nothing of it is made or copied.
TEST(SchoolFolderTest, ASchoolAnotherProgramWritesIsLeftAlone)
{
    CTempDataFolder source;
    source.CopyExample("small");
    CTempDataFolder target;
    // Holds the lock of the target as an import would, until the end of the test. The source is
    // free, so the copy is refused on account of the folder it would write to.
    CLockHolder other(target.Path().string(), CSchoolLock::kImport);
    // Without the lock in hand the refusals below would prove nothing, so the test stops here if
    // it was not obtained.
    ASSERT_TRUE(other.Held());
    CScriptedDialog dialog;
    EXPECT_FALSE(CSchoolFolder::CopySchool(dialog, source.Path().string(), target.Path().string()));
    EXPECT_FALSE(CSchoolFolder::CreateSchool(dialog, target.Path().string(), SomeClasses()));
    EXPECT_FALSE(CSchoolFolder::CreateEmptyFiles(dialog, target.Path().string(), {"BJSWH.txt"}));
    // Unlike the three calls above, this one returns true and adds no report while the lock is
    // held elsewhere, yet the last check shows that no timetable was made.
    EXPECT_TRUE(CSchoolFolder::CreateEmptyTimetable(dialog, target.Path().string()));
    ASSERT_EQ(dialog.Reports().size(), 3u);
    for (const std::string& report : dialog.Reports())
        EXPECT_NE(report.find("这所学校的数据正在被另一个程序使用 ("), std::string::npos) << report;
    // Each data file is still missing, so none of the refused calls wrote even a part of the
    // school.
    EXPECT_EQ(CSchoolFolder::MissingFiles(target.Path().string()).size(),
              CSchoolFolder::kDataFileCount);
    EXPECT_FALSE(fs::exists(target.Path() / "COURSE.txt"));
}

} // namespace
