#include "ImportPlan.h"

#include "SchoolSheets.h"

#include "foundation/DataFolder.h"
#include "foundation/FileSetWriter.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "schooldata/FieldLineFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

using S = CSchoolSheets;

// A text as its file would hold it.
std::string Field(const std::string& text)
{
    return CFieldLineFile::FileField(text);
}

std::string Shown(const std::string& text)
{
    const std::string field = Field(text);
    return field.empty() ? "(空)" : field;
}

std::string Count(std::size_t n, const char* unit, const char* what)
{
    return std::string(what) + std::to_string(n) + unit;
}

// What the details of a change are made of.
struct SDiff {
    std::vector<std::string> parts; // for the summary line
    std::vector<std::string> details;
};

std::string TeacherText(const STeacherRecord& t)
{
    return Field(t.id) + " " + Field(t.name);
}

SDiff TeacherDiff(const std::vector<STeacherRecord>& before,
                  const std::vector<STeacherRecord>& after)
{
    std::unordered_map<std::string, const STeacherRecord*> old;
    for (const STeacherRecord& t : before)
        old.emplace(Field(t.id), &t);
    std::unordered_map<std::string, const STeacherRecord*> now;
    for (const STeacherRecord& t : after)
        now.emplace(Field(t.id), &t);

    std::vector<std::string> added;
    std::vector<std::string> changed;
    std::vector<std::string> removed;
    for (const STeacherRecord& t : after) {
        const auto found = old.find(Field(t.id));
        if (found == old.end()) {
            added.push_back("新增: " + TeacherText(t));
            continue;
        }
        const STeacherRecord& o = *found->second;
        std::string what;
        const auto compare = [&](const char* label, const std::string& a, const std::string& b) {
            if (Field(a) != Field(b))
                what += std::string(what.empty() ? "" : ", ") + label + " " + Shown(a) + "→"
                    + Shown(b);
        };
        compare("姓名", o.name, t.name);
        compare("出生年份", o.birthYear, t.birthYear);
        compare("性别", o.sex, t.sex);
        if (!what.empty())
            changed.push_back("修改: " + TeacherText(t) + ": " + what);
    }
    for (const STeacherRecord& t : before)
        if (now.find(Field(t.id)) == now.end())
            removed.push_back("删除: " + TeacherText(t));

    SDiff diff;
    if (!added.empty())
        diff.parts.push_back(Count(added.size(), "位", "新增"));
    if (!changed.empty())
        diff.parts.push_back(Count(changed.size(), "位", "修改"));
    if (!removed.empty())
        diff.parts.push_back(Count(removed.size(), "位", "删除"));
    for (auto* list : {&added, &changed, &removed})
        diff.details.insert(diff.details.end(), list->begin(), list->end());
    return diff;
}

using AssignmentKey = std::tuple<std::string, std::string, std::string, std::string>;

AssignmentKey KeyOf(const SAssignmentRecord& a)
{
    return {Field(a.teacherId), Field(a.grade), Field(a.classText), Field(a.subject)};
}

std::string AssignmentText(const SAssignmentRecord& a)
{
    return Field(a.teacherId) + " " + Field(a.teacherName) + " " + Field(a.grade)
        + Field(a.classText) + " " + Field(a.subject);
}

SDiff AssignmentDiff(const std::vector<SAssignmentRecord>& before,
                     const std::vector<SAssignmentRecord>& after)
{
    // The assignments as a multiset of (teacher, grade, class, subject,
    // lessons): what is left of each side is removed and added; a removed
    // and an added one of the same teacher, class and subject changed.
    std::map<std::pair<AssignmentKey, std::string>, int> counts;
    for (const SAssignmentRecord& a : before)
        ++counts[{KeyOf(a), Field(a.lessons)}];
    std::vector<const SAssignmentRecord*> added;
    for (const SAssignmentRecord& a : after) {
        int& n = counts[{KeyOf(a), Field(a.lessons)}];
        if (n > 0)
            --n;
        else
            added.push_back(&a);
    }
    std::vector<const SAssignmentRecord*> removed;
    for (const SAssignmentRecord& a : before) {
        int& n = counts[{KeyOf(a), Field(a.lessons)}];
        if (n > 0) {
            --n;
            removed.push_back(&a);
        }
    }
    std::multimap<AssignmentKey, const SAssignmentRecord*> removedByKey;
    for (const SAssignmentRecord* a : removed)
        removedByKey.emplace(KeyOf(*a), a);

    std::vector<std::string> addedLines;
    std::vector<std::string> changedLines;
    std::vector<const SAssignmentRecord*> changedFrom;
    for (const SAssignmentRecord* a : added) {
        const auto match = removedByKey.find(KeyOf(*a));
        if (match != removedByKey.end()) {
            changedLines.push_back("修改: " + AssignmentText(*a) + " " + Field(match->second->lessons)
                                   + "节→" + Field(a->lessons) + "节");
            changedFrom.push_back(match->second);
            removedByKey.erase(match);
        } else {
            addedLines.push_back("新增: " + AssignmentText(*a) + " " + Field(a->lessons) + "节");
        }
    }
    std::vector<std::string> removedLines;
    for (const SAssignmentRecord* a : removed)
        if (std::find(changedFrom.begin(), changedFrom.end(), a) == changedFrom.end())
            removedLines.push_back("删除: " + AssignmentText(*a) + " " + Field(a->lessons) + "节");

    SDiff diff;
    if (!addedLines.empty())
        diff.parts.push_back(Count(addedLines.size(), "条", "新增"));
    if (!changedLines.empty())
        diff.parts.push_back(Count(changedLines.size(), "条", "修改"));
    if (!removedLines.empty())
        diff.parts.push_back(Count(removedLines.size(), "条", "删除"));
    for (auto* list : {&addedLines, &changedLines, &removedLines})
        diff.details.insert(diff.details.end(), list->begin(), list->end());
    return diff;
}

SDiff ClassDiff(const SClassCounts& before, const SClassCounts& after)
{
    SDiff diff;
    for (int grade = 1; grade <= wug::kGradeCount; ++grade) {
        const auto g = static_cast<std::size_t>(grade - 1);
        if (before.counts[g] != after.counts[g])
            diff.details.push_back(S::GradeName(grade) + ": " + std::to_string(before.counts[g])
                                   + "个班→" + std::to_string(after.counts[g]) + "个班");
    }
    const auto list = [&](int grade, const std::string& a, const std::string& b) {
        if (Field(a) != Field(b))
            diff.details.push_back(S::GradeName(grade) + "文科班: " + Shown(a) + "→" + Shown(b));
    };
    list(5, before.liberalArts5, after.liberalArts5);
    list(6, before.liberalArts6, after.liberalArts6);
    return diff;
}

SDiff LessonDiff(const std::vector<std::vector<std::string>>& before,
                 const std::vector<std::vector<std::string>>& after)
{
    SDiff diff;
    const auto subjects = wug::SplitList(wug::SubjectList);
    const auto& labels = wug::LessonColumnLabels();
    for (std::size_t s = 0; s < after.size(); ++s) {
        // The row of the empty subject holds nothing a run uses.
        if (s >= subjects.size() || subjects[s].empty())
            continue;
        for (std::size_t c = 0; c < after[s].size(); ++c) {
            const std::string old = s < before.size() && c < before[s].size() ? before[s][c] : "";
            if (Field(old) != Field(after[s][c]))
                diff.details.push_back(subjects[s] + " "
                                       + (c < labels.size() ? labels[c] : std::string()) + ": "
                                       + Shown(old) + "→" + Shown(after[s][c]));
        }
    }
    if (!diff.details.empty())
        diff.parts.push_back(Count(diff.details.size(), "处", "改变"));
    return diff;
}

SDiff GridDiff(ESchoolFile file, const SGridFileContent& before, const SGridFileContent& after)
{
    SDiff diff;
    if (before.level != after.level)
        diff.parts.push_back(std::string(S::kLevelLabel) + " " + std::to_string(before.level) + "→"
                             + std::to_string(after.level));
    std::size_t cells = 0;
    for (const SGridSection& section : after.sections) {
        const auto old = std::find_if(before.sections.begin(), before.sections.end(),
                                      [&](const SGridSection& s) { return s.name == section.name; });
        const std::string prefix =
            S::GridHasKey(file) ? section.name + " " : std::string();
        for (std::size_t r = 0; r < section.rows.size(); ++r) {
            const auto& row = section.rows[r];
            const std::vector<std::string> none;
            const auto& was = old != before.sections.end() && r < old->rows.size() ? old->rows[r]
                                                                                     : none;
            const std::string label = row.empty() ? std::string() : Field(row[0]);
            for (std::size_t c = 1; c < row.size(); ++c) {
                const std::string a = c < was.size() ? was[c] : std::string();
                if (Field(a) == Field(row[c]))
                    continue;
                ++cells;
                diff.details.push_back(prefix + label + " " + wug::DayName(static_cast<int>(c))
                                       + ": " + Shown(a) + "→" + Shown(row[c]));
            }
        }
    }
    if (cells > 0)
        diff.parts.push_back(Count(cells, "格", "改变"));
    return diff;
}

SDiff OtherDiff(const COtherLimitFile::Values& before, const COtherLimitFile::Values& after)
{
    SDiff diff;
    for (int v = 0; v < COtherLimitFile::kValueCount; ++v) {
        const auto i = static_cast<std::size_t>(v);
        if (before[i] != after[i])
            diff.details.push_back(std::string(S::OtherLimitLabel(static_cast<COtherLimitFile::EValue>(v)))
                                   + ": " + std::to_string(before[i]) + "→"
                                   + std::to_string(after[i]));
    }
    return diff;
}

std::string BreakList(const std::vector<int>& breaks)
{
    std::string text;
    for (int period : breaks)
        text += (text.empty() ? "" : ",") + std::to_string(period);
    return text.empty() ? "(无)" : text;
}

SDiff DoubleDiff(const CDoubleLessons::SContent& before, const CDoubleLessons::SContent& after)
{
    SDiff diff;
    if (before.level != after.level)
        diff.parts.push_back(std::string(S::kLevelLabel) + " " + std::to_string(before.level) + "→"
                             + std::to_string(after.level));
    if (before.breaks != after.breaks)
        diff.parts.push_back(std::string(S::kBreakLabel) + " " + BreakList(before.breaks) + "→"
                             + BreakList(after.breaks));
    const auto& labels = wug::LessonColumnLabels();
    const auto countsOf = [](const CDoubleLessons::SContent& content, const std::string& name) {
        for (const auto& subject : content.subjects)
            if (subject.name == name)
                return subject.counts;
        return std::array<int, CDoubleLessons::kColumns> {};
    };
    std::vector<std::string> names;
    for (const auto* content : {&after, &before})
        for (const auto& subject : content->subjects)
            if (std::find(names.begin(), names.end(), subject.name) == names.end())
                names.push_back(subject.name);
    for (const std::string& name : names) {
        const auto was = countsOf(before, name);
        const auto now = countsOf(after, name);
        for (std::size_t c = 0; c < was.size(); ++c)
            if (was[c] != now[c])
                diff.details.push_back(name + " " + labels[c] + ": " + std::to_string(was[c]) + "次→"
                                       + std::to_string(now[c]) + "次");
    }
    if (!diff.details.empty())
        diff.parts.push_back(Count(diff.details.size(), "处", "改变"));
    return diff;
}

// A cap as the diff shows it: "不限" for none.
std::string CapWords(int cap)
{
    return CTeacherDayCaps::IsCap(cap) ? std::to_string(cap) + "节" : std::string("不限");
}

SDiff DayCapDiff(const CTeacherDayCaps::SContent& before, const CTeacherDayCaps::SContent& after)
{
    SDiff diff;
    if (before.level != after.level)
        diff.parts.push_back(std::string(S::kLevelLabel) + " " + std::to_string(before.level) + "→"
                             + std::to_string(after.level));
    const auto change = [&](const std::string& what, int was, int now) {
        if (CapWords(was) != CapWords(now))
            diff.details.push_back(what + ": " + CapWords(was) + "→" + CapWords(now));
    };
    change(CTeacherDayCaps::kDayKey, before.school.day, after.school.day);
    change(CTeacherDayCaps::kRowKey, before.school.row, after.school.row);
    const auto capsOf = [](const CTeacherDayCaps::SContent& content, const std::string& id) {
        for (const auto& teacher : content.teachers)
            if (teacher.id == id)
                return teacher.caps;
        return content.school;
    };
    std::vector<std::string> ids;
    for (const auto* content : {&after, &before})
        for (const auto& teacher : content->teachers)
            if (std::find(ids.begin(), ids.end(), teacher.id) == ids.end())
                ids.push_back(teacher.id);
    for (const std::string& id : ids) {
        change(id + "的" + CTeacherDayCaps::kDayKey, capsOf(before, id).day, capsOf(after, id).day);
        change(id + "的" + CTeacherDayCaps::kRowKey, capsOf(before, id).row, capsOf(after, id).row);
    }
    if (!diff.details.empty())
        diff.parts.push_back(Count(diff.details.size(), "处", "改变"));
    return diff;
}

SDiff ExclusiveDiff(const CExclusiveTeachers::SContent& before, const CExclusiveTeachers::SContent& after)
{
    SDiff diff;
    if (before.level != after.level)
        diff.parts.push_back(std::string(S::kLevelLabel) + " " + std::to_string(before.level) + "→"
                             + std::to_string(after.level));
    auto has = [](const CExclusiveTeachers::SContent& content, const CExclusiveTeachers::SPair& pair) {
        return std::any_of(content.pairs.begin(), content.pairs.end(),
                           [&](const CExclusiveTeachers::SPair& p) { return p.SameTeachers(pair); });
    };
    for (const auto& pair : after.pairs)
        if (!has(before, pair))
            diff.details.push_back("添加 " + pair.first + "与" + pair.second);
    for (const auto& pair : before.pairs)
        if (!has(after, pair))
            diff.details.push_back("取消 " + pair.first + "与" + pair.second);
    if (!diff.details.empty())
        diff.parts.push_back(Count(diff.details.size(), "对", "改变"));
    return diff;
}

SDiff DiffOf(ESchoolFile file, const SSchoolData& before, const SSchoolData& after)
{
    switch (file) {
    case ESchoolFile::ClassCounts:
        return ClassDiff(before.classes.value_or(SClassCounts {}), *after.classes);
    case ESchoolFile::LessonCounts:
        return LessonDiff(before.lessons.value_or(std::vector<std::vector<std::string>> {}),
                          *after.lessons);
    case ESchoolFile::Teachers:
        return TeacherDiff(before.teachers.value_or(std::vector<STeacherRecord> {}),
                           *after.teachers);
    case ESchoolFile::Assignments:
        return AssignmentDiff(before.assignments.value_or(std::vector<SAssignmentRecord> {}),
                              *after.assignments);
    case ESchoolFile::SelfStudy:
    case ESchoolFile::SubjectPeriods:
    case ESchoolFile::Gender:
        return GridDiff(file, before.Grid(file).value_or(SGridFileContent {}),
                        *after.Grid(file));
    case ESchoolFile::OtherLimits:
        return OtherDiff(before.otherLimits.value_or(COtherLimitFile::Values {}),
                         *after.otherLimits);
    case ESchoolFile::DoubleLessons:
        return DoubleDiff(before.doubleLessons.value_or(CDoubleLessons::SContent {}),
                          *after.doubleLessons);
    case ESchoolFile::TeacherDayCaps:
        return DayCapDiff(before.teacherDayCaps.value_or(CTeacherDayCaps::SContent {}), *after.teacherDayCaps);
    case ESchoolFile::ExclusiveTeachers:
        return ExclusiveDiff(before.exclusiveTeachers.value_or(CExclusiveTeachers::SContent {}),
                             *after.exclusiveTeachers);
    }
    return {};
}

std::string FileTitle(ESchoolFile file)
{
    return S::Layout(file).name + "(" + CSchoolDataFiles::FileName(file) + ")";
}

} // namespace

CImportPlan::CImportPlan(const SSchoolData& current, const ReadStates& states,
                         const SSchoolData& imported)
{
    for (ESchoolFile file : kSchoolFiles) {
        if (!imported.Has(file))
            continue;
        const EReadState before = states[static_cast<std::size_t>(file)];
        std::string text = CSchoolDataFiles::Text(file, imported);
        if (before == EReadState::Read && text == CSchoolDataFiles::Text(file, current)) {
            m_unchanged.push_back(file);
            continue;
        }
        SDiff diff = DiffOf(file, before == EReadState::Failed ? SSchoolData {} : current, imported);
        std::string summary = FileTitle(file) + ":";
        if (before == EReadState::Failed)
            summary += " 新建或替换不能读入的文件";
        else if (before == EReadState::Partial)
            summary += " 替换损坏的文件";
        else if (!current.Has(file))
            summary += " 新建"; // an optional file the folder does not have
        for (std::size_t i = 0; i < diff.parts.size(); ++i)
            summary += (i == 0 ? " " : ", ") + diff.parts[i];
        if (diff.parts.empty() && before == EReadState::Read && current.Has(file))
            summary += diff.details.empty() ? " 顺序或写法改变" : " 改变";
        m_changes.push_back({file, std::move(text), before, std::move(summary),
                             std::move(diff.details)});
    }
}

std::vector<ESchoolFile> CImportPlan::ChangedFiles() const
{
    std::vector<ESchoolFile> files;
    for (const SChange& change : m_changes)
        files.push_back(change.file);
    return files;
}

std::string CImportPlan::Describe(std::size_t limit) const
{
    std::string text;
    for (const SChange& change : m_changes) {
        text += change.summary + "\n";
        for (std::size_t i = 0; i < change.details.size() && i < limit; ++i)
            text += "    " + change.details[i] + "\n";
        if (change.details.size() > limit)
            text += "    ……还有" + std::to_string(change.details.size() - limit) + "处\n";
    }
    if (!m_unchanged.empty()) {
        text += "不变:";
        for (ESchoolFile file : m_unchanged)
            text += std::string(" ") + CSchoolDataFiles::FileName(file);
        text += "\n";
    }
    return text;
}

bool CImportPlan::Write(IUserDialog& dialog) const
{
    // All or nothing, also when the program is killed half-way: the files
    // are written together, and the next program to open the school
    // finishes or undoes what a kill interrupted.
    CFileSetWriter files(CDataFolder::Get());
    for (const SChange& change : m_changes)
        files.AddText(CSchoolDataFiles::FileName(change.file), change.text);
    return files.Commit(dialog);
}
