#include "FuzzTargets.h"

#include "FuzzDialog.h"

#include "BiffReader.h"
#include "CsvReader.h"
#include "ImportPlan.h"
#include "OpenXmlReader.h"
#include "SchoolBookReader.h"
#include "SchoolDataFiles.h"
#include "SheetBuilder.h"
#include "ZipPackage.h"

#include "constraints/Course_Limit.h"
#include "constraints/DoubleLessons.h"
#include "constraints/TeacherDayCaps.h"
#include "constraints/ExclusiveTeachers.h"
#include "constraints/FixedLessons.h"
#include "constraints/GridFileReader.h"
#include "constraints/Infomation.h"
#include "constraints/Other_Limit.h"
#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "constraints/TeacherTimeFile.h"
#include "constraints/Teacher_Time_Limit.h"
#include "constraints/TextGrid.h"
#include "engine/FixedLessonCheck.h"
#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"
#include "foundation/SeededClock.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Class_Num.h"
#include "schooldata/Course_Num.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "schooldata/Techer_Course_Element.h"
#include "timetable/Course.h"
#include "timetable/NullSurface.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// libfreexl 1.0.6 (Debian 12) loses an allocation of 320 bytes when it
// opens some damaged Excel 97-2003 files: freexl_close does not give it
// back (tests/data/fuzz/xls holds such a file). The library is not ours
// to mend and the loss is bounded by the files read, so LeakSanitizer
// leaves the library's allocations out in the processes of these targets.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfreexl.so\n";
}

namespace wug::fuzz {
namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

void Expect(bool condition, const char* what)
{
    if (!condition)
        Fail(what);
}

void WriteInput(const char* fileName, std::string_view bytes)
{
    const std::string path = CDataFolder::PathOf(fileName);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        Fail("cannot write the input file");
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        Fail("cannot write the input file");
    std::fclose(file);
}

// The subjects the walks ask about: the school's, plus one nobody teaches.
const std::vector<std::string>& Subjects()
{
    static const std::vector<std::string> subjects = [] {
        std::vector<std::string> list = SplitList(SubjectList);
        list.push_back("书法");
        return list;
    }();
    return subjects;
}

void RunBjswh(std::string_view bytes)
{
    WriteInput(CClass_Num::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CClass_Num table(dialog);
    for (int index = 0; index < table.GetGradeCount() + 1; ++index) {
        int grade = 0;
        int count = 0;
        std::string name;
        std::string list;
        if (!table.GetGradeAt(index, grade, name, count, list))
            continue;
        int found = 0;
        table.FindGradeNo(name, found);
        for (int classNo = 0; classNo <= 3; ++classNo)
            table.IsLiberalArtsClass(grade, classNo);
    }
    for (int grade = 0; grade <= kGradeCount + 1; ++grade) {
        int count = 0;
        std::string text;
        table.GetClassCount(grade, count);
        table.GetGradeName(grade, text);
        table.GetLiberalArtsList(grade, text);
    }
}

void RunKswh(std::string_view bytes)
{
    WriteInput(CCourse_Num::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CCourse_Num table(dialog);
    for (int index = 0; index <= table.GetSubjectCount(); ++index) {
        std::string name;
        if (!table.GetSubjectName(index, name))
            continue;
        table.GetSubjectRank(name);
        for (int grade = 0; grade <= kGradeCount + 1; ++grade) {
            int count = 0;
            table.GetLessonCount(name, grade, false, count);
            table.GetLessonCount(name, grade, true, count);
        }
    }
}

void RunJsdawh(std::string_view bytes)
{
    WriteInput(CTecher::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CTecher table(dialog);
    for (int index = 0; index <= table.GetCount(); ++index) {
        std::string id;
        std::string name;
        std::string sex;
        int year = 0;
        if (!table.GetTeacherAt(index, id, name, year, sex))
            continue;
        std::string text;
        int number = 0;
        Expect(table.GetName(id, text), "a listed teacher is found by id");
        table.GetBirthYear(id, number);
        table.GetSex(id, text);
    }
}

void RunJsrkwh(std::string_view bytes)
{
    WriteInput(CTecher_Course::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CSeededClock clock(1, 2026);
    CTecher_Course table(dialog, clock);
    // A run picks teachers and counts placed lessons on the assignments.
    for (int index = 0; index <= table.GetCount(); ++index) {
        const CTecher_Course_Element* assignment = nullptr;
        if (!table.GetAssignmentAt(index, assignment))
            continue;
        const std::string id = assignment->m_TeacherId;
        const int grade = assignment->m_nGradeNo;
        const int classNo = assignment->m_nClassNo;
        const std::string subject = assignment->m_Subject;
        int count = 0;
        table.CountTeachers(grade, classNo, subject, count, true);
        std::string picked;
        table.PickRandomTeacher(grade, classNo, subject, picked);
        if (table.AddLesson(id, grade, classNo, subject))
            table.RemoveLesson(id, grade, classNo, subject);
        table.Blacklist(id);
        table.IsBlacklisted(id);
    }
}

void RunKmkcys(std::string_view bytes)
{
    WriteInput(CCourse_Limit::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CCourse_Limit table(dialog);
    for (const std::string& subject : Subjects())
        for (int day = 0; day <= kDayCount + 1; ++day)
            for (int period = 0; period <= kPeriodCount + 1; ++period)
                table.CanPlace(subject, day, period, 0);
}

void RunXbys(std::string_view bytes)
{
    WriteInput(CSex_Limit::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CSex_Limit table(dialog);
    for (const char* sex : {"男", "女", "?"})
        for (int day = 0; day <= kDayCount + 1; ++day)
            for (int period = 0; period <= kPeriodCount + 1; ++period)
                table.CanPlace(sex, day, period, 0);
}

// What the reader keeps, stored and read again, is what it read.
void RunJssjys(std::string_view bytes)
{
    WriteInput(CTeacher_Time_Limit::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CTeacher_Time_Limit table(dialog);
    Expect(table.IsPresent(), "the file just written is there");
    for (const auto& section : table.Sections()) {
        Expect((section.blocked & ~kWholeWeek) == 0, "blocked periods lie within the week");
        Expect(section.line >= 1, "a section names its line");
    }
    if (!table.IsValid())
        return;
    const STeacherTimeContent content = CTeacherTimeFile::ContentOf(table);
    bool storable = true;
    for (const auto& teacher : content.teachers)
        storable = storable && !teacher.teacherId.empty()
            && teacher.teacherId.find_first_of("<>/\r\n") == std::string::npos;
    // Nine lines a teacher: a longer file is beyond the reader's bound.
    const std::size_t lines = 6 + 9 * content.teachers.size();
    if (!storable || lines >= static_cast<std::size_t>(CTeacher_Time_Limit::kLineLimit)
        || !CTeacherTimeFile::Write(dialog, content))
        return;
    CTeacher_Time_Limit again(dialog);
    Expect(again.IsValid(), "a stored file reads back");
    STeacherTimeContent kept = content;
    std::erase_if(kept.teachers, [](const auto& teacher) { return teacher.blocked == 0; });
    Expect(CTeacherTimeFile::ContentOf(again) == kept, "a stored file reads back as it was");
    WriteInput(CTeacher_Time_Limit::kFileName, bytes); // the input stays as it was given
}

// The double lessons as read hold only what the file may say; what is
// kept, stored and read again, is what was read.
void RunLtys(std::string_view bytes)
{
    WriteInput(CDoubleLessons::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    const CDoubleLessons table(dialog);
    Expect(table.IsPresent(), "the file just written is there");
    for (const auto& subject : table.Subjects()) {
        Expect(subject.line >= 1, "a subject names its line");
        Expect(!subject.name.empty(), "a subject has a name");
        for (int count : subject.counts)
            Expect(count >= 0, "no count is negative");
    }
    for (std::size_t i = 0; i < table.Breaks().size(); ++i) {
        Expect(CDoubleLessons::IsBreakPeriod(table.Breaks()[i]), "a break follows a period 1 to 6 but 4");
        Expect(i == 0 || table.Breaks()[i - 1] < table.Breaks()[i], "the breaks are ascending, each once");
    }
    if (!table.IsValid()) {
        Expect(table.Subjects().empty() && table.Breaks().empty(), "a refused file is used in no part");
        return;
    }
    // A line a subject: a longer file is beyond the reader's bound.
    const std::size_t lines = 10 + table.Subjects().size() + table.Breaks().size();
    if (lines >= static_cast<std::size_t>(CDoubleLessons::kLineLimit) || !table.Store())
        return;
    const CDoubleLessons again(dialog);
    Expect(again.IsValid(), "a stored file reads back");
    // Names are kept trimmed; a name the reader took reads back whole.
    Expect(again.Content().SameAs(table.Content()), "a stored file reads back as it was");
    WriteInput(CDoubleLessons::kFileName, bytes); // the input stays as it was given
}

// The teacher day caps as read hold only what the file may say; what is
// kept, stored and read again, is what was read.
void RunJsrkl(std::string_view bytes)
{
    WriteInput(CTeacherDayCaps::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    const CTeacherDayCaps table(dialog);
    Expect(table.IsPresent(), "the file just written is there");
    const CTeacherDayCaps::SContent content = table.Content();
    const auto asWritten = [](int cap) { return cap == CTeacherDayCaps::kBlank || cap >= 0; };
    Expect(asWritten(content.school.day) && asWritten(content.school.row), "no school cap is negative");
    for (const auto& teacher : content.teachers) {
        Expect(teacher.line >= 1, "a teacher names his line");
        Expect(!teacher.id.empty(), "a teacher has a number");
        Expect(asWritten(teacher.caps.day) && asWritten(teacher.caps.row), "no cap is negative");
    }
    if (!table.IsValid()) {
        Expect(content.teachers.empty() && !table.Binds(1), "a refused file is used in no part");
        return;
    }
    // A line a teacher: a longer file is beyond the reader's bound.
    const std::size_t lines = 8 + content.teachers.size();
    if (lines >= static_cast<std::size_t>(CTeacherDayCaps::kLineLimit) || !table.Store())
        return;
    const CTeacherDayCaps again(dialog);
    Expect(again.IsValid(), "a stored file reads back");
    Expect(again.Content().SameAs(content), "a stored file reads back as it was");
    WriteInput(CTeacherDayCaps::kFileName, bytes); // the input stays as it was given
}

// The exclusive teachers as read hold only pairs the file may say: two
// numbers, not the same, each pair once; what is stored and read again is
// what was read.
void RunJshc(std::string_view bytes)
{
    WriteInput(CExclusiveTeachers::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    const auto anyone = [](const std::string&) { return true; };
    const CExclusiveTeachers table(dialog, anyone);
    Expect(table.IsPresent(), "the file just written is there");
    const auto& pairs = table.Pairs();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        Expect(pairs[i].line >= 1, "a pair names its line");
        Expect(!pairs[i].first.empty() && !pairs[i].second.empty(), "a pair has two numbers");
        Expect(pairs[i].first != pairs[i].second, "no teacher is paired with himself");
        for (std::size_t j = 0; j < i; ++j)
            Expect(!pairs[i].SameTeachers(pairs[j]), "no pair is listed twice");
    }
    if (!table.IsValid()) {
        Expect(pairs.empty(), "a refused file is used in no part");
        return;
    }
    // A line a pair: a longer file is beyond the reader's bound.
    if (6 + pairs.size() >= static_cast<std::size_t>(CExclusiveTeachers::kLineLimit) || !table.Store())
        return;
    const CExclusiveTeachers again(dialog, anyone);
    Expect(again.IsValid(), "a stored file reads back");
    Expect(again.Content().SameAs(table.Content()), "a stored file reads back as it was");
    WriteInput(CExclusiveTeachers::kFileName, bytes); // the input stays as it was given
}

// The fixed lessons as read, judged by the check before a run on the
// school beside them; what is kept, stored and read again, is what was read.
void RunGdkc(std::string_view bytes)
{
    WriteInput(CFixedLessons::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CSeededClock clock(1, 2026);
    const CCourse course(dialog, clock);
    const CFixedLessons& fixed = course.FixedLessons();
    for (const SFixedLesson& lesson : fixed.Lessons())
        Expect(lesson.line >= 1, "a fixed lesson names its line");
    const CTecher_Course assignments(dialog, clock);
    const auto problems = CheckFixedLessons(course.ClassCounts(), course.LessonCounts(), assignments,
                                            course.Rules(), fixed);
    for (const auto& problem : problems)
        Expect(!problem.Describe().empty(), "a refusal says why");
    if (!fixed.IsValid() || fixed.Lessons().empty()
        || fixed.Lessons().size() >= static_cast<std::size_t>(CFixedLessons::kLineLimit) - 2)
        return;
    if (!fixed.Store())
        return;
    CFixedLessons again(dialog);
    again.Load();
    Expect(again.IsValid(), "a stored file reads back");
    Expect(again.Lessons().size() == fixed.Lessons().size(), "every stored lesson reads back");
    // Stored as the format stores a field: blanks for tabs and line breaks,
    // trimmed.
    for (std::size_t i = 0; i < again.Lessons().size() && i < fixed.Lessons().size(); ++i) {
        SFixedLesson stored = fixed.Lessons()[i];
        for (std::string* field : {&stored.gradeName, &stored.subject, &stored.teacherId})
            *field = CFieldLineFile::FileField(*field);
        Expect(again.Lessons()[i].SameLesson(stored), "a stored lesson reads back as it was");
    }
    WriteInput(CFixedLessons::kFileName, bytes); // the input stays as it was given
}

void RunZckys(std::string_view bytes)
{
    WriteInput(CStudyOneself::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CStudyOneself table(dialog);
    for (int day = 0; day <= kDayCount + 1; ++day)
        for (int period = 0; period <= kPeriodCount + 1; ++period)
            table.IsSelfStudy(day, period, 0);
}

void RunQtys(std::string_view bytes)
{
    WriteInput(COther_Limit::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    COther_Limit table(dialog);
    for (int age = 20; age <= 70; age += 10)
        for (int lessons = 0; lessons <= 36; lessons += 6) {
            table.MaleAgeViolated(age, lessons, 0);
            table.FemaleAgeViolated(age, lessons, 0);
        }
    for (int count = 0; count <= 40; count += 5) {
        table.PEViolated(count, count / 2, 0);
        table.MusicViolated(count, 0);
    }
}

void RunCourse(std::string_view bytes)
{
    WriteInput(CCourse::kFileName, bytes);
    CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
    CSeededClock clock(1, 2026);
    CCourse course(dialog, clock);
    // Every page the view and the export draw from what was read.
    CNullSurface surface;
    int pages = 0;
    course.DrawAllClassPages(surface, CCourse::kPageWidth, CCourse::kPageHeight, pages);
    pages = 0;
    course.DrawAllTeacherPages(surface, CCourse::kPageWidth, CCourse::kPageHeight, pages);
    for (int grade = 1; grade <= kGradeCount; ++grade) {
        pages = 0;
        course.DrawGradeClassPages(surface, grade, CCourse::kPageWidth, CCourse::kPageHeight,
                                   pages);
        pages = 0;
        course.DrawGradeTeacherPages(surface, grade, CCourse::kPageWidth,
                                     CCourse::kPageHeight, pages);
    }
    for (int index = 0; CCourse_Element* element = course.GetTimetableAt(index); ++index) {
        if (index > 200)
            break;
        (void)element;
    }
    for (int day = 1; day <= kDayCount; ++day) {
        int count = 0;
        course.CountPEAt(day, 1, count);
        course.CountMusicAt(day, 1, count);
    }
    Expect(surface.Depth() == 0, "every drawing restores the surface");
}

// The three period-grid forms read and rewrite their sections of one file.
struct SGridForm {
    const char* outerStart;
    const char* outerEnd;
    std::string sectionStart;
    std::string sectionEnd;
};

void RunGridSection(std::string_view bytes)
{
    static const char* const kFile = "GRID.txt";
    const SGridForm forms[] = {
        {"<kmks>", "</kmks>", CGridFileReader::StartTagOf("语文"),
         CGridFileReader::EndTagOf("语文")},
        {"<xbys>", "</xbys>", CGridFileReader::StartTagOf("男"), CGridFileReader::EndTagOf("男")},
        {"<zxkys>", "</zxkys>", CGridFileReader::StartTagOf(CStudyOneself::kSectionName),
         CGridFileReader::EndTagOf(CStudyOneself::kSectionName)},
    };
    const std::string path = CDataFolder::PathOf(kFile);
    for (const SGridForm& form : forms) {
        WriteInput(kFile, bytes);
        CFuzzDialog dialog(CFuzzDialog::PolicyFor(bytes.size()));
        CTextGrid grid(1 + kDayCount);
        CInfomation info(dialog, grid);
        int level = -1;
        info.ReadLevel(path, CGridFileReader::kLevelStartTag, CGridFileReader::kLevelEndTag,
                       level);
        if (!info.ReadSection(path, form.sectionStart, form.sectionEnd))
            continue;
        const std::string rows = info.GridRowLines();
        // Store the grid and the level back, then read the grid again: it
        // must come back as it was stored.
        if (!info.WriteGridAndLevel(path, form.outerStart, form.outerEnd, form.sectionStart,
                                    form.sectionEnd, level < 0 ? 0 : level))
            continue;
        CTextGrid again(1 + kDayCount);
        CFuzzDialog quiet(CFuzzDialog::EPolicy::Abort);
        CInfomation reread(quiet, again);
        if (reread.ReadSection(path, form.sectionStart, form.sectionEnd)
            && quiet.QuestionCount() == 0)
            Expect(reread.GridRowLines() == rows, "a stored grid reads back unchanged");
        info.SetDayCells("Y");
    }
}

void RunGbk(std::string_view bytes)
{
    // GBK in: what decodes must encode back to the same bytes, so that a
    // file read and stored again is unchanged.
    std::string utf8;
    if (CGbkCodec::ToUtf8(bytes, utf8)) {
        std::string back;
        Expect(CGbkCodec::FromUtf8(utf8, back), "decoded GBK encodes again");
        Expect(back == bytes, "GBK round trip keeps the bytes");
    }
    // UTF-8 in: what encodes must decode back to the same text.
    std::string gbk;
    if (CGbkCodec::FromUtf8(bytes, gbk)) {
        std::string text;
        Expect(CGbkCodec::ToUtf8(gbk, text), "encoded text decodes again");
        Expect(text == bytes, "UTF-8 round trip keeps the text");
        Expect(CGbkCodec::GbkForm(bytes) == gbk, "the GBK form is the encoding");
    } else {
        Expect(CGbkCodec::GbkForm(bytes) == bytes, "an unencodable text is its own GBK form");
    }
}

// The cells read from a workbook: every row within the spreadsheet's
// limits, every text valid UTF-8.
void CheckCells(const SWorkbookData& book)
{
    for (const SSheetData& sheet : book.sheets) {
        Expect(CFuzzDialog::IsUtf8(sheet.name), "a sheet name is UTF-8");
        Expect(sheet.rows.size() <= static_cast<std::size_t>(CSheetBuilder::kMaxRows),
               "rows within a sheet's limit");
        for (const auto& row : sheet.rows) {
            Expect(row.size() <= static_cast<std::size_t>(CSheetBuilder::kMaxColumns),
                   "cells within a row's limit");
            for (const std::string& cell : row)
                Expect(CFuzzDialog::IsUtf8(cell), "a cell is UTF-8");
        }
    }
}

// The school's data as the example's files hold it, read once.
struct SFolderData {
    SSchoolData data;
    CSchoolDataFiles::ReadStates states {};
};
const SFolderData& FolderData()
{
    static const SFolderData folder = [] {
        SFolderData read;
        CFuzzDialog dialog(CFuzzDialog::EPolicy::Abort);
        read.states = CSchoolDataFiles::ReadAll(dialog, read.data);
        return read;
    }();
    return folder;
}

// The workbook imported into the school: every problem named with its
// sheet; a workbook without problems gives files that GBK can hold and
// that read back whole, and a change plan.
void ImportBook(const SWorkbookData& book)
{
    CheckCells(book);
    const SFolderData& folder = FolderData();
    // A year of its own, so that a found input stays a finding.
    constexpr int kCurrentYear = 2026;
    CSchoolBookReader reader(folder.data, kCurrentYear);
    reader.Read(book);
    for (const SImportProblem& problem : reader.Problems()) {
        Expect(!problem.sheet.empty() || book.sheets.empty() || problem.row == 0,
               "a problem names its sheet");
        Expect(CFuzzDialog::IsUtf8(problem.Text()), "a problem's text is UTF-8");
    }
    if (!reader.Problems().empty())
        return;
    for (ESchoolFile file : kSchoolFiles) {
        std::string gbk;
        const std::string text = CSchoolDataFiles::Text(file, reader.Data());
        Expect(CGbkCodec::FromUtf8(text, gbk), "an accepted workbook gives files GBK can hold");
        Expect(CSchoolDataFiles::ReadBackProblem(file, text).empty(),
               "an accepted workbook gives files that read back whole");
    }
    const CImportPlan plan(folder.data, folder.states, reader.Data());
    Expect(CFuzzDialog::IsUtf8(plan.Describe()), "the change list is UTF-8");
}

void RunXlsx(std::string_view bytes)
{
    SWorkbookData book;
    CSheetBuilder builder(book);
    CZipPackage package;
    if (!package.Open(bytes))
        return;
    std::string error;
    if (COpenXmlReader("fuzz.xlsx", package, builder).Read(error))
        ImportBook(book);
    else
        Expect(!error.empty(), "a refused workbook says why");
}

void RunXls(std::string_view bytes)
{
    SWorkbookData book;
    CSheetBuilder builder(book);
    std::string error;
    if (CBiffReader::Read(bytes, "fuzz.xls", "", {}, builder, error))
        ImportBook(book);
    else
        Expect(!error.empty(), "a refused workbook says why");
}

void RunCsv(std::string_view bytes)
{
    SWorkbookData book;
    CSheetBuilder builder(book);
    std::string error;
    if (CCsvReader::Read(bytes, "fuzz.csv", "教师", builder, error))
        ImportBook(book);
    else
        Expect(!error.empty(), "a refused file says why");
}

} // namespace

const std::vector<STarget>& Targets()
{
    static const std::vector<STarget> targets = {
        {"bjswh", CClass_Num::kFileName, RunBjswh},
        {"kswh", CCourse_Num::kFileName, RunKswh},
        {"jsdawh", CTecher::kFileName, RunJsdawh},
        {"jsrkwh", CTecher_Course::kFileName, RunJsrkwh},
        {"kmkcys", CCourse_Limit::kFileName, RunKmkcys},
        {"xbys", CSex_Limit::kFileName, RunXbys},
        {"jssjys", CTeacher_Time_Limit::kFileName, RunJssjys},
        {"gdkc", CFixedLessons::kFileName, RunGdkc},
        {"ltys", CDoubleLessons::kFileName, RunLtys},
        {"jsrkl", CTeacherDayCaps::kFileName, RunJsrkl},
        {"jshc", CExclusiveTeachers::kFileName, RunJshc},
        {"zckys", CStudyOneself::kFileName, RunZckys},
        {"qtys", COther_Limit::kFileName, RunQtys},
        {"course", CCourse::kFileName, RunCourse},
        {"grid_section", "", RunGridSection},
        {"gbk", "", RunGbk},
        {"xlsx", "", RunXlsx},
        {"xls", "", RunXls},
        {"csv", "", RunCsv},
    };
    return targets;
}

const STarget* FindTarget(std::string_view name)
{
    for (const STarget& target : Targets())
        if (name == target.name)
            return &target;
    return nullptr;
}

} // namespace wug::fuzz
