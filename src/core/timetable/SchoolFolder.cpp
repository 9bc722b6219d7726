#include "timetable/SchoolFolder.h"

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/TeacherDayCaps.h"
#include "constraints/ExclusiveTeachers.h"
#include "constraints/FixedLessons.h"
#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "constraints/OtherLimitFile.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "constraints/Teacher_Time_Limit.h"
#include "constraints/TextGrid.h"
#include "foundation/FileSetWriter.h"
#include "foundation/Messages.h"
#include "foundation/RegularFile.h"
#include "foundation/SchoolLock.h"
#include "foundation/TextFileWriter.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Absences.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/CoverRecords.h"
#include "schooldata/SchoolCalendar.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "timetable/Course.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Where the rows of the usual lessons stand in the lesson-count columns.
enum ELessonColumn { kJunior1, kJunior2, kJunior3, kSenior1, kSenior2, kSenior2Arts, kSenior3,
                     kSenior3Arts };

// The level every constraint of a made school starts with: off.
constexpr int kOffLevel = 0;

std::string PathIn(const std::string& folder, std::string_view name)
{
    return (fs::path(folder) / fs::path(std::string(name))).string();
}

// A week grid of the period-grid forms (the period, then 星期一 … 星期五)
// with `word` in every day cell.
std::vector<std::string> WeekRows(const std::string& word)
{
    CTextGrid grid(1 + wug::kDayCount);
    for (int period = 1; period <= wug::kPeriodCount; ++period) {
        grid.AppendRow(wug::PeriodName(period));
        for (int day = 1; day <= wug::kDayCount; ++day)
            grid.SetCellText(period - 1, day, word);
    }
    return CInfomation::GridRowsOf(grid);
}

CInfomation::SSection GridSection(const std::string& name, const std::string& word)
{
    return {CGridFileReader::StartTagOf(name), CGridFileReader::EndTagOf(name), WeekRows(word)};
}

CInfomation::SSection OffLevel()
{
    return {CGridFileReader::kLevelStartTag, CGridFileReader::kLevelEndTag,
            {std::to_string(kOffLevel)}};
}

// KMKCYS.txt as the subject-period form leaves it when every subject is
// stored, from the last to the first, with every period allowed.
std::string SubjectPeriodText()
{
    std::vector<CInfomation::SSection> sections;
    const std::vector<std::string> subjects = wug::SplitList(wug::SubjectList);
    for (auto subject = subjects.rbegin(); subject != subjects.rend(); ++subject)
        if (!subject->empty()) // the empty subject has no grid of its own
            sections.push_back(GridSection(*subject, CCourse_Limit::kAllowedWord));
    sections.push_back(OffLevel());
    return CInfomation::StoredText(CCourse_Limit::kOuterStartTag, CCourse_Limit::kOuterEndTag,
                                   sections);
}

// XBYS.txt as the gender form leaves it when 女 and then 男 are stored
// with no period forbidden.
std::string GenderText()
{
    return CInfomation::StoredText(
        CSex_Limit::kOuterStartTag, CSex_Limit::kOuterEndTag,
        {GridSection(CSex_Limit::kFemale, {}), GridSection(CSex_Limit::kMale, {}), OffLevel()});
}

// ZCKYS.txt as the self-study form stores it with no self-study period.
std::string SelfStudyText()
{
    return CInfomation::StoredText(CStudyOneself::kOuterStartTag, CStudyOneself::kOuterEndTag,
                                   {GridSection(CStudyOneself::kSectionName, {}), OffLevel()});
}

// How many classes of the school have a subject's lessons in one period
// when they are spread evenly over the week, with room to spare, and never
// fewer than 2.
int SimultaneousClasses(int lessons)
{
    const int periods = wug::kSlotCount;
    return std::max(2, (lessons * 3 + periods * 2 - 1) / (periods * 2));
}

// QTYS.txt: the age rule, physical education and music all off, with
// limits fit for the school's size should the clerk switch them on.
std::string OtherLimitsText(const SClassCounts& classes, CSchoolFolder::EContent content)
{
    const std::vector<std::string> subjects = wug::SplitList(wug::SubjectList);
    const auto rowOf = [&](const char* subject) {
        const auto at = std::find(subjects.begin(), subjects.end(), subject);
        return CSchoolFolder::UsualLessons()[static_cast<std::size_t>(at - subjects.begin())];
    };
    const CSchoolFolder::LessonRow& pe = rowOf(wug::kPESubject);
    const CSchoolFolder::LessonRow& music = rowOf(wug::kMusicSubject);
    // The science column of 高二 and 高三 stands for both streams.
    const int columnOfGrade[wug::kGradeCount] = {kJunior1, kJunior2, kJunior3,
                                                 kSenior1, kSenior2, kSenior3};
    int peLessons = 0;
    int peGradeLessons = 0;
    int musicLessons = 0;
    if (content == CSchoolFolder::EContent::NewSchool)
        for (std::size_t g = 0; g < classes.counts.size(); ++g) {
            const auto column = static_cast<std::size_t>(columnOfGrade[g]);
            const int count = std::max(0, classes.counts[g]);
            peLessons += count * pe[column];
            peGradeLessons = std::max(peGradeLessons, count * pe[column]);
            musicLessons += count * music[column];
        }
    COtherLimitFile::Values values {};
    values[COtherLimitFile::kAgeLevel] = kOffLevel;
    values[COtherLimitFile::kPELevel] = kOffLevel;
    values[COtherLimitFile::kMusicLevel] = kOffLevel;
    values[COtherLimitFile::kFemaleAge] = 50;
    values[COtherLimitFile::kFemaleLessonLimit] = 5;
    values[COtherLimitFile::kMaleAge] = 55;
    values[COtherLimitFile::kMaleLessonLimit] = 5;
    values[COtherLimitFile::kPESchoolMax] = SimultaneousClasses(peLessons);
    values[COtherLimitFile::kPEGradeMax] = SimultaneousClasses(peGradeLessons);
    values[COtherLimitFile::kMusicSchoolMax] = SimultaneousClasses(musicLessons);
    return COtherLimitFile::Format(values);
}

// KSWH.txt as the lesson count form stores it: the usual lessons, or
// every cell empty.
std::string LessonCountText(CSchoolFolder::EContent content)
{
    std::vector<std::vector<std::string>> rows;
    for (const CSchoolFolder::LessonRow& lessons : CSchoolFolder::UsualLessons()) {
        std::vector<std::string>& row = rows.emplace_back();
        for (const int count : lessons)
            row.push_back(content == CSchoolFolder::EContent::NewSchool ? std::to_string(count)
                                                                        : std::string());
    }
    return CCourse_Num::kFile.Format(rows);
}

} // namespace

const std::array<const char*, CSchoolFolder::kDataFileCount>& CSchoolFolder::DataFiles()
{
    static const std::array<const char*, kDataFileCount> names {
        CClass_Num::kFileName,     CTecher::kFileName,        CCourse_Num::kFileName,
        CTecher_Course::kFileName, CStudyOneself::kFileName,  CCourse_Limit::kFileName,
        CSex_Limit::kFileName,     COther_Limit::kFileName};
    return names;
}

const std::array<const char*, CSchoolFolder::kOptionalFileCount>& CSchoolFolder::OptionalFiles()
{
    static const std::array<const char*, kOptionalFileCount> names {
        CTeacher_Time_Limit::kFileName, CDoubleLessons::kFileName, CFixedLessons::kFileName,
        CTeacherDayCaps::kFileName, CExclusiveTeachers::kFileName};
    return names;
}

const std::array<const char*, CSchoolFolder::kDatedFileCount>& CSchoolFolder::DatedFiles()
{
    static const std::array<const char*, kDatedFileCount> names {
        CAbsences::kFileName, CCoverRecords::kFileName, CSchoolCalendar::kFileName};
    return names;
}

std::vector<std::string> CSchoolFolder::MissingFiles(const std::string& folder)
{
    std::vector<std::string> missing;
    for (const char* name : DataFiles()) {
        std::error_code error;
        if (!fs::is_regular_file(PathIn(folder, name), error))
            missing.emplace_back(name);
    }
    return missing;
}

bool CSchoolFolder::HoldsAnyFile(const std::string& folder)
{
    return MissingFiles(folder).size() < kDataFileCount;
}

const std::vector<CSchoolFolder::LessonRow>& CSchoolFolder::UsualLessons()
{
    // Columns: 初一 初二 初三 高一 高二(理) 高二(文) 高三(理) 高三(文); rows in
    // the order of the subject list. Every column adds up to 30-35 periods.
    static const std::vector<LessonRow> rows {
        {2, 2, 2, 2, 2, 3, 2, 4}, // 政治
        {6, 6, 6, 5, 5, 6, 5, 6}, // 语文
        {5, 5, 6, 5, 6, 5, 6, 5}, // 数学
        {5, 5, 6, 5, 5, 5, 5, 5}, // 英语
        {0, 3, 3, 3, 4, 1, 5, 0}, // 物理
        {0, 0, 3, 3, 4, 1, 4, 0}, // 化学
        {2, 2, 0, 2, 3, 1, 4, 0}, // 生物
        {2, 2, 2, 2, 1, 4, 0, 4}, // 历史
        {2, 2, 0, 2, 1, 3, 0, 4}, // 地理
        {3, 3, 3, 2, 2, 2, 2, 2}, // 体育
        {1, 1, 1, 1, 0, 0, 0, 0}, // 音乐
        {1, 1, 1, 1, 0, 0, 0, 0}, // 美术
        {1, 1, 0, 1, 1, 1, 0, 0}, // 微机
        {1, 1, 0, 1, 0, 0, 0, 0}, // 劳技
        {0, 0, 0, 0, 0, 0, 0, 0}, // the empty subject
    };
    return rows;
}

std::string CSchoolFolder::InitialText(std::string_view name, const SClassCounts& classes,
                                       EContent content)
{
    if (name == CClass_Num::kFileName)
        return CClassCountFile::Format(content == EContent::NewSchool ? classes : SClassCounts {});
    if (name == CTecher::kFileName)
        return CTecher::kFile.Format({});
    if (name == CCourse_Num::kFileName)
        return LessonCountText(content);
    if (name == CTecher_Course::kFileName)
        return CTecher_Course::kFile.Format({});
    if (name == CStudyOneself::kFileName)
        return SelfStudyText();
    if (name == CCourse_Limit::kFileName)
        return SubjectPeriodText();
    if (name == CSex_Limit::kFileName)
        return GenderText();
    if (name == COther_Limit::kFileName)
        return OtherLimitsText(classes, content);
    return {};
}

std::string CSchoolFolder::EmptyContentNote(std::string_view name)
{
    // The school's own data: without it nothing can be placed.
    const std::string unfit = ", 填好之前不能排课";
    // A constraint file: made with every constraint off.
    const std::string off =
        ", 约束级别为" + std::to_string(kOffLevel) + ": 原来设的约束不再起作用";
    if (name == CClass_Num::kFileName)
        return "没有班级" + unfit;
    if (name == CTecher::kFileName)
        return "没有教师" + unfit;
    if (name == CCourse_Num::kFileName)
        return "每门课的课时数都是0" + unfit;
    if (name == CTecher_Course::kFileName)
        return "没有教师任课" + unfit;
    if (name == CStudyOneself::kFileName)
        return "没有自习课" + off;
    if (name == CCourse_Limit::kFileName)
        return "每门课在每一节都可以排" + off;
    if (name == CSex_Limit::kFileName)
        return std::string(CSex_Limit::kMale) + CSex_Limit::kFemale + "教师在每一节都可以上课" + off;
    if (name == COther_Limit::kFileName)
        return "年龄、体育和音乐的约束都不限制" + off;
    return {};
}

bool CSchoolFolder::MakeFolder(IUserDialog& dialog, const std::string& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    if (fs::create_directories(folder, error) || fs::is_directory(folder, error))
        return true;
    dialog.Report("创建文件夹(" + folder + ")失败");
    return false;
}

bool CSchoolFolder::CreateSchool(IUserDialog& dialog, const std::string& folder,
                                 const SClassCounts& classes)
{
    if (!MakeFolder(dialog, folder))
        return false;
    const CSchoolLock lock(folder, CSchoolLock::kCreateSchool);
    if (!lock.HeldOrReported(dialog))
        return false;
    CFileSetWriter files(folder);
    for (const char* name : DataFiles())
        files.AddText(name, InitialText(name, classes, EContent::NewSchool));
    return files.Commit(dialog);
}

bool CSchoolFolder::CreateEmptyFiles(IUserDialog& dialog, const std::string& folder,
                                     const std::vector<std::string>& names)
{
    if (!MakeFolder(dialog, folder))
        return false;
    const CSchoolLock lock(folder, CSchoolLock::kCreateFiles);
    if (!lock.HeldOrReported(dialog))
        return false;
    bool all = true;
    CFileSetWriter files(folder);
    for (const std::string& name : names) {
        const std::string text = InitialText(name, {}, EContent::Empty);
        if (text.empty())
            all = false;
        else
            files.AddText(name, text);
    }
    return files.Commit(dialog) && all;
}

bool CSchoolFolder::CopySchool(IUserDialog& dialog, const std::string& from,
                               const std::string& to)
{
    const std::vector<std::string> missing = MissingFiles(from);
    if (!missing.empty()) {
        dialog.Report(wug::msg::MissingFile(PathIn(from, missing.front())));
        return false;
    }
    std::vector<std::string> names(DataFiles().begin(), DataFiles().end());
    std::error_code error;
    // The timetable, the optional rules and the dated files go along when
    // the school has them.
    std::vector<const char*> optional {CCourse::kFileName};
    optional.insert(optional.end(), OptionalFiles().begin(), OptionalFiles().end());
    optional.insert(optional.end(), DatedFiles().begin(), DatedFiles().end());
    for (const char* name : optional)
        if (fs::is_regular_file(PathIn(from, name), error))
            names.emplace_back(name);
    // Every file is read before anything is written: a source that fails
    // half-way leaves the target as it was.
    CFileSetWriter files(to);
    for (const std::string& name : names) {
        std::string bytes;
        if (!CRegularFile::ReadAll(PathIn(from, name), bytes)) {
            dialog.Report(wug::msg::ReadFailed(PathIn(from, name)));
            return false;
        }
        files.AddBytes(name, std::move(bytes));
    }
    if (!MakeFolder(dialog, to))
        return false;
    const CSchoolLock lock(to, CSchoolLock::kCopySchool);
    return lock.HeldOrReported(dialog) && files.Commit(dialog);
}

bool CSchoolFolder::CreateEmptyTimetable(IUserDialog& dialog, const std::string& folder)
{
    const std::string path = PathIn(folder, CCourse::kFileName);
    std::error_code error;
    if (fs::exists(fs::symlink_status(path, error)))
        return true;
    // A school another program is writing is left to it: its run or its
    // import may be about to write the timetable.
    const CSchoolLock lock(folder, CSchoolLock::kCreateFiles);
    if (!lock.IsHeld())
        return true;
    return CTextFileWriter::Write(dialog, path, "<course>\n</course>\n");
}
