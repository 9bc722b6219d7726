#include "SchoolDataFiles.h"

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/TeacherDayCaps.h"
#include "constraints/ExclusiveTeachers.h"
#include "constraints/Infomation.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"
#include "foundation/LineReader.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"

#include <algorithm>

namespace {

using EReadState = CSchoolDataFiles::EReadState;

EReadState StateOf(CTaggedFileReader::EOutcome outcome)
{
    using EOutcome = CTaggedFileReader::EOutcome;
    if (outcome == EOutcome::Ignored)
        return EReadState::Partial;
    return CTaggedFileReader::IsValidOutcome(outcome) ? EReadState::Read : EReadState::Failed;
}

EReadState StateOf(CGridFileReader::EOutcome outcome)
{
    using EOutcome = CGridFileReader::EOutcome;
    if (outcome == EOutcome::Ignored)
        return EReadState::Partial;
    return CGridFileReader::IsValidOutcome(outcome) ? EReadState::Read : EReadState::Failed;
}

// The file of a period-grid constraint, with its own tags.
CGridFile GridFileOf(ESchoolFile file)
{
    switch (file) {
    case ESchoolFile::SelfStudy:
        return {CStudyOneself::kOuterStartTag, CStudyOneself::kOuterEndTag};
    case ESchoolFile::SubjectPeriods:
        return {CCourse_Limit::kOuterStartTag, CCourse_Limit::kOuterEndTag};
    default:
        return {CSex_Limit::kOuterStartTag, CSex_Limit::kOuterEndTag};
    }
}

// The data lines of a field-line file, each padded to the file's fields.
EReadState ReadFieldLines(IUserDialog& dialog, const CFieldLineFile& format, const char* name,
                          int lineLimit, std::vector<std::vector<std::string>>& rows)
{
    std::vector<CFieldLineFile::SLine> lines;
    const EReadState state =
        StateOf(format.ReadAll(dialog, CDataFolder::PathOf(name), lineLimit, lines));
    rows.clear();
    for (auto& line : lines) {
        line.fields.resize(format.FieldCount());
        rows.push_back(std::move(line.fields));
    }
    return state;
}

} // namespace

const char* CSchoolDataFiles::FileName(ESchoolFile file)
{
    switch (file) {
    case ESchoolFile::ClassCounts: return CClass_Num::kFileName;
    case ESchoolFile::LessonCounts: return CCourse_Num::kFileName;
    case ESchoolFile::Teachers: return CTecher::kFileName;
    case ESchoolFile::Assignments: return CTecher_Course::kFileName;
    case ESchoolFile::SelfStudy: return CStudyOneself::kFileName;
    case ESchoolFile::SubjectPeriods: return CCourse_Limit::kFileName;
    case ESchoolFile::Gender: return CSex_Limit::kFileName;
    case ESchoolFile::OtherLimits: return COther_Limit::kFileName;
    case ESchoolFile::DoubleLessons: return CDoubleLessons::kFileName;
    case ESchoolFile::TeacherDayCaps: return CTeacherDayCaps::kFileName;
    case ESchoolFile::ExclusiveTeachers: return CExclusiveTeachers::kFileName;
    }
    return "";
}

CSchoolDataFiles::EReadState CSchoolDataFiles::Read(IUserDialog& dialog, ESchoolFile file,
                                                    SSchoolData& data)
{
    const std::string path = CDataFolder::PathOf(FileName(file));
    EReadState state = EReadState::Failed;
    switch (file) {
    case ESchoolFile::ClassCounts: {
        data.classes.reset();
        SClassCounts counts;
        state = StateOf(CClassCountFile::Read(dialog, path, CClassCountFile::EEnd::AfterLists,
                                              counts));
        if (state != EReadState::Failed)
            data.classes = counts;
        break;
    }
    case ESchoolFile::LessonCounts: {
        data.lessons.reset();
        std::vector<std::vector<std::string>> rows;
        state = ReadFieldLines(dialog, CCourse_Num::kFile, CCourse_Num::kFileName,
                               CCourse_Num::kLineLimit, rows);
        // One row per entry of the subject list: later lines carry no
        // subject, lines the file lacks are empty.
        rows.resize(wug::SplitList(wug::SubjectList).size(),
                    std::vector<std::string>(CCourse_Num::kFile.FieldCount()));
        if (state != EReadState::Failed)
            data.lessons = std::move(rows);
        break;
    }
    case ESchoolFile::Teachers: {
        data.teachers.reset();
        std::vector<std::vector<std::string>> rows;
        state = ReadFieldLines(dialog, CTecher::kFile, CTecher::kFileName, CTecher::kLineLimit,
                               rows);
        if (state == EReadState::Failed)
            break;
        data.teachers.emplace();
        for (auto& row : rows)
            data.teachers->push_back({std::move(row[0]), std::move(row[1]), std::move(row[2]),
                                      std::move(row[3])});
        break;
    }
    case ESchoolFile::Assignments: {
        data.assignments.reset();
        std::vector<std::vector<std::string>> rows;
        state = ReadFieldLines(dialog, CTecher_Course::kFile, CTecher_Course::kFileName,
                               CTecher_Course::kLineLimit, rows);
        if (state == EReadState::Failed)
            break;
        data.assignments.emplace();
        for (auto& row : rows)
            data.assignments->push_back({std::move(row[0]), std::move(row[1]), std::move(row[2]),
                                         std::move(row[3]), std::move(row[4]),
                                         std::move(row[5])});
        break;
    }
    case ESchoolFile::SelfStudy:
    case ESchoolFile::SubjectPeriods:
    case ESchoolFile::Gender: {
        auto& member = data.Grid(file);
        member.reset();
        SGridFileContent content;
        state = StateOf(GridFileOf(file).Read(dialog, path, content));
        if (state != EReadState::Failed)
            member = std::move(content);
        break;
    }
    case ESchoolFile::OtherLimits: {
        data.otherLimits.reset();
        COtherLimitFile::Values values {};
        state = StateOf(
            COtherLimitFile::Read(dialog, path, CGridFileReader::EOnDamage::Ask, values));
        if (state != EReadState::Failed)
            data.otherLimits = values;
        break;
    }
    case ESchoolFile::DoubleLessons: {
        // Optional: no file is no fault and no member. A file damaged in
        // any way is never taken in part.
        data.doubleLessons.reset();
        const CDoubleLessons table(dialog);
        state = table.IsValid() ? EReadState::Read : EReadState::Failed;
        if (table.IsValid() && table.IsPresent())
            data.doubleLessons = table.Content();
        break;
    }
    case ESchoolFile::TeacherDayCaps: {
        data.teacherDayCaps.reset();
        const CTeacherDayCaps table(dialog);
        state = table.IsValid() ? EReadState::Read : EReadState::Failed;
        if (table.IsValid() && table.IsPresent())
            data.teacherDayCaps = table.Content();
        break;
    }
    case ESchoolFile::ExclusiveTeachers: {
        // Optional, and never taken in part; its numbers judged by the
        // teacher records read with it (all taken when they were not).
        data.exclusiveTeachers.reset();
        const auto& teachers = data.teachers;
        const CExclusiveTeachers table(dialog, [&teachers](const std::string& id) {
            return !teachers || std::any_of(teachers->begin(), teachers->end(), [&](const STeacherRecord& t) {
                       return CFieldLineFile::FileField(t.id) == id;
                   });
        });
        state = table.IsValid() ? EReadState::Read : EReadState::Failed;
        if (table.IsValid() && table.IsPresent())
            data.exclusiveTeachers = table.Content();
        break;
    }
    }
    return state;
}

CSchoolDataFiles::ReadStates CSchoolDataFiles::ReadAll(IUserDialog& dialog, SSchoolData& data)
{
    ReadStates states {};
    for (ESchoolFile file : kSchoolFiles)
        states[static_cast<std::size_t>(file)] = Read(dialog, file, data);
    return states;
}

std::string CSchoolDataFiles::Text(ESchoolFile file, const SSchoolData& data)
{
    if (!data.Has(file))
        return {};
    switch (file) {
    case ESchoolFile::ClassCounts:
        return CClassCountFile::Format(*data.classes);
    case ESchoolFile::LessonCounts:
        return CCourse_Num::kFile.Format(*data.lessons);
    case ESchoolFile::Teachers: {
        std::vector<std::vector<std::string>> rows;
        rows.reserve(data.teachers->size());
        for (const STeacherRecord& t : *data.teachers)
            rows.push_back({t.id, t.name, t.birthYear, t.sex});
        return CTecher::kFile.Format(rows);
    }
    case ESchoolFile::Assignments: {
        std::vector<std::vector<std::string>> rows;
        rows.reserve(data.assignments->size());
        for (const SAssignmentRecord& a : *data.assignments)
            rows.push_back({a.teacherId, a.teacherName, a.grade, a.classText, a.subject, a.lessons});
        return CTecher_Course::kFile.Format(rows);
    }
    case ESchoolFile::SelfStudy:
    case ESchoolFile::SubjectPeriods:
    case ESchoolFile::Gender:
        return GridFileOf(file).Format(*data.Grid(file));
    case ESchoolFile::OtherLimits:
        return COtherLimitFile::Format(*data.otherLimits);
    case ESchoolFile::DoubleLessons:
        return CDoubleLessons::Format(*data.doubleLessons);
    case ESchoolFile::TeacherDayCaps:
        return CTeacherDayCaps::Format(*data.teacherDayCaps);
    case ESchoolFile::ExclusiveTeachers:
        return CExclusiveTeachers::Format(*data.exclusiveTeachers);
    }
    return {};
}

int CSchoolDataFiles::LineLimit(ESchoolFile file)
{
    switch (file) {
    case ESchoolFile::ClassCounts: return CClassCountFile::kLineLimit;
    case ESchoolFile::LessonCounts: return std::min(CCourse_Num::kLineLimit, CCourse_Num::kFormLineLimit);
    case ESchoolFile::Teachers: return std::min(CTecher::kLineLimit, CTecher::kFormLineLimit);
    case ESchoolFile::Assignments:
        return std::min(CTecher_Course::kLineLimit, CTecher_Course::kFormLineLimit);
    case ESchoolFile::SelfStudy:
    case ESchoolFile::SubjectPeriods:
    case ESchoolFile::Gender: return std::min(CGridFileReader::kTableLineLimit, CInfomation::kLineLimit);
    case ESchoolFile::OtherLimits: return COtherLimitFile::kLineLimit;
    case ESchoolFile::DoubleLessons: return CDoubleLessons::kLineLimit;
    case ESchoolFile::TeacherDayCaps: return CTeacherDayCaps::kLineLimit;
    case ESchoolFile::ExclusiveTeachers: return CExclusiveTeachers::kLineLimit;
    }
    return 0;
}

std::string CSchoolDataFiles::ReadBackProblem(ESchoolFile file, const std::string& text)
{
    const std::string name = std::string("数据文件") + FileName(file);
    std::string gbk;
    if (!CGbkCodec::FromUtf8(text, gbk))
        return name + "中会有GBK编码没有的字";
    // GBK never uses the line feed or NUL inside a double-byte character.
    std::size_t line = 0;
    for (std::size_t start = 0; start < gbk.size();) {
        std::size_t end = gbk.find('\n', start);
        if (end == std::string::npos)
            end = gbk.size();
        ++line;
        const std::string_view bytes = std::string_view(gbk).substr(start, end - start);
        if (bytes.find('\0') != std::string_view::npos)
            return name + "第" + std::to_string(line) + "行会有NUL字节";
        if (bytes.size() > CLineReader::kMaxLineBytes)
            return name + "第" + std::to_string(line) + "行会有" + std::to_string(bytes.size())
                + "字节, 读取时一行最多" + std::to_string(CLineReader::kMaxLineBytes) + "字节";
        start = end + 1;
    }
    // The closing tag, the last line, must stand among the first L - 1.
    const auto most = static_cast<std::size_t>(LineLimit(file) - 1);
    if (line > most)
        return name + "会有" + std::to_string(line) + "行, 读取时最多" + std::to_string(most) + "行";
    return {};
}
