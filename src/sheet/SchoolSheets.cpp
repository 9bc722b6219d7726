#include "SchoolSheets.h"

#include "constraints/Course_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "foundation/Vocabulary.h"

#include <array>

namespace {

using Names = std::vector<std::string>;

// The day columns of a grid sheet, 星期一 … 星期五, also 周一 … 周五.
std::vector<SSheetColumn> DayColumns()
{
    std::vector<SSheetColumn> days;
    const char* const shortNames[] = {"周一", "周二", "周三", "周四", "周五"};
    for (int day = 1; day <= wug::kDayCount; ++day)
        days.push_back({wug::DayName(day), {shortNames[day - 1]}, true});
    return days;
}

SSheetLayout GridLayout(ESchoolFile file, std::string name, Names otherNames,
                        std::vector<SSheetColumn> key)
{
    SSheetLayout layout {file, std::move(name), std::move(otherNames), std::move(key), 1, true};
    layout.columns.push_back({"节次", {"节", "课节"}, true});
    for (SSheetColumn& day : DayColumns())
        layout.columns.push_back(std::move(day));
    layout.minColumns = layout.columns.size();
    return layout;
}

// The eight lesson-count columns 初一 … 高三(文), with the other names a
// clerk gives them.
std::vector<SSheetColumn> LessonColumns()
{
    std::vector<SSheetColumn> columns;
    const Names& labels = wug::LessonColumnLabels();
    const char* const juniorNames[] = {"七年级", "八年级", "九年级"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Names other;
        if (i < 3)
            other.push_back(juniorNames[i]);
        // 高二(理) also as 高二理 and 高二理科.
        const std::size_t bracket = labels[i].find('(');
        if (bracket != std::string::npos) {
            const std::string plain =
                labels[i].substr(0, bracket) + labels[i].substr(bracket + 1, labels[i].size() - bracket - 2);
            other.push_back(plain);
            other.push_back(plain + "科");
        }
        columns.push_back({labels[i], other, false});
    }
    return columns;
}

std::array<SSheetLayout, kSchoolFiles.size()> MakeLayouts()
{
    std::array<SSheetLayout, kSchoolFiles.size()> layouts;
    auto at = [&](ESchoolFile file) -> SSheetLayout& {
        return layouts[static_cast<std::size_t>(file)];
    };
    at(ESchoolFile::ClassCounts) = {ESchoolFile::ClassCounts,
                                    "班级",
                                    {"班数", "班级数", "班数维护"},
                                    {{"年级", {}, true},
                                     {"班数", {"班级数", "班级个数"}, true},
                                     {"文科班", {"文科班号", "文科班级"}, false}},
                                    2,
                                    false};

    SSheetLayout lessons {ESchoolFile::LessonCounts,
                          "课时",
                          {"课时数", "课时数维护"},
                          {{"科目", {"学科", "课程"}, true}},
                          2,
                          false};
    for (SSheetColumn& column : LessonColumns())
        lessons.columns.push_back(std::move(column));
    at(ESchoolFile::LessonCounts) = lessons;

    at(ESchoolFile::Teachers) = {ESchoolFile::Teachers,
                                 "教师",
                                 {"教师档案", "教师名单", "教师信息"},
                                 {{"教师编号", {"编号", "工号", "教师号"}, true},
                                  {"姓名", {"教师姓名", "教师", "名字"}, true},
                                  {"出生年份", {"出生年", "出生年份(年)"}, false},
                                  {"性别", {}, false}},
                                 2,
                                 false};
    // Either the teacher's number or name must be there: four required
    // columns and one of the two.
    at(ESchoolFile::Assignments) = {ESchoolFile::Assignments,
                                    "任课",
                                    {"任课表", "教师任课", "教师任课情况", "任课情况"},
                                    {{"教师编号", {"编号", "工号", "教师号"}, false},
                                     {"教师姓名", {"姓名", "教师"}, false},
                                     {"年级", {}, true},
                                     {"班级", {"班", "班号"}, true},
                                     {"科目", {"学科"}, true},
                                     {"周课时", {"课时", "节数", "课数", "每周课时", "周节数"}, true}},
                                    5,
                                    false};
    at(ESchoolFile::SelfStudy) = GridLayout(ESchoolFile::SelfStudy, "自习课约束", {"自习课"}, {});
    at(ESchoolFile::SubjectPeriods) = GridLayout(ESchoolFile::SubjectPeriods, "科目课次约束",
                                                 {"科目课次"}, {{"科目", {"学科"}, true}});
    at(ESchoolFile::Gender) =
        GridLayout(ESchoolFile::Gender, "性别约束", {}, {{"性别", {}, true}});
    at(ESchoolFile::OtherLimits) = {ESchoolFile::OtherLimits,
                                    "其他约束",
                                    {},
                                    {{"项目", {"约束"}, true}, {"数值", {"值"}, true}},
                                    2,
                                    false};
    // Found by its name only: its header is the lesson sheet's.
    SSheetLayout doubles {ESchoolFile::DoubleLessons,
                          "连堂",
                          {"连堂约束", "连堂课"},
                          {{"科目", {"学科", "课程"}, true}},
                          2,
                          true};
    for (SSheetColumn& column : LessonColumns())
        doubles.columns.push_back(std::move(column));
    at(ESchoolFile::DoubleLessons) = doubles;
    at(ESchoolFile::TeacherDayCaps) = {ESchoolFile::TeacherDayCaps,
                                       "教师日课量",
                                       {"日课量", "教师每天课量"},
                                       {{"教师编号", {"编号", "工号", "教师号"}, true},
                                        {CTeacherDayCaps::kDayKey, {"每天最多节数"}, false},
                                        {CTeacherDayCaps::kRowKey, {"连续最多节数"}, false}},
                                       2,
                                       true};
    at(ESchoolFile::ExclusiveTeachers) = {ESchoolFile::ExclusiveTeachers,
                                          "教师互斥",
                                          {"互斥教师"},
                                          {{"教师编号", {"编号", "教师"}, true},
                                           {"互斥教师编号", {"互斥教师", "另一位教师编号", "另一位教师"}, true}},
                                          2,
                                          true};
    return layouts;
}

} // namespace

const SSheetLayout& CSchoolSheets::Layout(ESchoolFile file)
{
    static const auto layouts = MakeLayouts();
    return layouts[static_cast<std::size_t>(file)];
}

bool CSchoolSheets::GridHasKey(ESchoolFile file)
{
    return file == ESchoolFile::SubjectPeriods || file == ESchoolFile::Gender;
}

int CSchoolSheets::GridLabelColumn(ESchoolFile file)
{
    return GridHasKey(file) ? 1 : 0;
}

int CSchoolSheets::GridDayColumn(ESchoolFile file, int day)
{
    return GridLabelColumn(file) + day;
}

const char* CSchoolSheets::GridWord(ESchoolFile file)
{
    switch (file) {
    case ESchoolFile::SelfStudy: return CStudyOneself::kSelfStudyWord;
    case ESchoolFile::SubjectPeriods: return CCourse_Limit::kAllowedWord;
    default: return CSex_Limit::kForbiddenWord;
    }
}

const char* CSchoolSheets::OtherLimitLabel(COtherLimitFile::EValue value)
{
    switch (value) {
    case COtherLimitFile::kAgeLevel: return "年龄约束级别";
    case COtherLimitFile::kPELevel: return "体育课约束级别";
    case COtherLimitFile::kMusicLevel: return "音乐课约束级别";
    case COtherLimitFile::kFemaleAge: return "女教师年龄大于(岁)";
    case COtherLimitFile::kFemaleLessonLimit: return "女教师不能连排(节课)";
    case COtherLimitFile::kMaleAge: return "男教师年龄大于(岁)";
    case COtherLimitFile::kMaleLessonLimit: return "男教师不能连排(节课)";
    case COtherLimitFile::kPESchoolMax: return "体育课全学校最多同时上课班数";
    case COtherLimitFile::kPEGradeMax: return "体育课一个年级最多同时上课班数";
    case COtherLimitFile::kMusicSchoolMax: return "音乐课全学校最多同时上课班数";
    case COtherLimitFile::kValueCount: break;
    }
    return "";
}

bool CSchoolSheets::GradeOf(const std::string& text, int& grade)
{
    std::string name = Normalised(text);
    const std::string suffix = "年级";
    const char* const juniorNames[] = {"七年级", "八年级", "九年级"};
    for (int i = 0; i < 3; ++i)
        if (name == juniorNames[i]) {
            grade = i + 1;
            return true;
        }
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    const auto names = wug::SplitList(wug::GradeList);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i]) {
            grade = static_cast<int>(i) + 1;
            return true;
        }
    return false;
}

std::string CSchoolSheets::GradeName(int grade)
{
    const auto names = wug::SplitList(wug::GradeList);
    return grade >= 1 && grade <= static_cast<int>(names.size())
        ? names[static_cast<std::size_t>(grade - 1)]
        : std::string();
}

std::string CSchoolSheets::Normalised(std::string_view text)
{
    // Blanks: ASCII white space, the no-break space and the ideographic
    // space; brackets: the full-width ones.
    static const std::pair<std::string_view, std::string_view> kReplaced[] = {
        {"\xC2\xA0", ""}, {"\xE3\x80\x80", ""}, {"（", "("}, {"）", ")"}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        bool replaced = false;
        for (const auto& [from, to] : kReplaced)
            if (text.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                replaced = true;
                break;
            }
        if (!replaced)
            out += text[i++];
    }
    return out;
}
