#include "SchoolBookReader.h"

#include "CellText.h"
#include "SchoolDataFiles.h"
#include "SchoolSheets.h"

#include "constraints/Sex_Limit.h"
#include "constraints/StudyOneself.h"
#include "foundation/GbkCodec.h"
#include "foundation/TextRules.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Class_Num.h"
#include "schooldata/FieldLineFile.h"
#include "schooldata/Techer.h"
#include "schooldata/Techer_Course.h"
#include "timetable/SchoolFolder.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace {

using S = CSchoolSheets;

// The most lessons a class can have in a week.
constexpr long long kMaxWeeklyLessons = wug::kSlotCount;
// The most digits a year of birth is read with (the form takes six); its
// range is checked after.
constexpr long long kMaxBirthYear = 999999;
// The most classes a grade can have.
constexpr long long kMaxClasses = CClass_Num::kMaxClassesPerGrade;

// The layouts a sheet of any name is tried with, those whose columns are
// a part of another's after it.
constexpr ESchoolFile kRecognitionOrder[] = {
    ESchoolFile::Assignments,  ESchoolFile::SubjectPeriods, ESchoolFile::Gender,
    ESchoolFile::SelfStudy,    ESchoolFile::LessonCounts,   ESchoolFile::Teachers,
    ESchoolFile::ClassCounts,  ESchoolFile::OtherLimits};

// The most records a data file of one line per record can hold: its
// readers take the closing tag only within its line limit.
std::size_t MaxRecords(ESchoolFile file)
{
    return static_cast<std::size_t>(CSchoolDataFiles::LineLimit(file) - 3);
}

// The start of a text too long to be shown whole.
std::string Beginning(const std::string& text)
{
    constexpr std::size_t kShown = 8;
    std::string shown;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars <= kShown; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++chars;
        if (chars <= kShown)
            shown += text[i];
    }
    return chars > kShown ? shown + "…" : shown;
}

// A control character (other than the tab and the line breaks, which go
// into a file as blanks) can stand in no line of a data file.
bool HasControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F;
    });
}

bool NameMatches(const SSheetLayout& layout, const std::string& sheetName)
{
    const std::string name = S::Normalised(sheetName);
    if (name == S::Normalised(layout.name))
        return true;
    return std::any_of(layout.otherNames.begin(), layout.otherNames.end(),
                       [&](const std::string& other) { return name == S::Normalised(other); });
}

std::string RequiredHeaders(const SSheetLayout& layout)
{
    std::string text;
    for (const SSheetColumn& column : layout.columns)
        if (column.required)
            text += (text.empty() ? "" : ", ") + column.header;
    return text;
}

// The subjects of the school, by name, with their position in the list.
const std::map<std::string, std::size_t>& Subjects()
{
    static const auto subjects = [] {
        std::map<std::string, std::size_t> map;
        const auto names = wug::SplitList(wug::SubjectList);
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!names[i].empty())
                map.emplace(names[i], i);
        return map;
    }();
    return subjects;
}

// The lesson rows of a folder without a readable KSWH.txt: no lessons for
// the subjects a sheet does not list, and the row of the empty subject,
// which no sheet shows, as the lesson form stores it for a new school.
std::vector<std::vector<std::string>> NewLessonRows()
{
    const auto subjects = wug::SplitList(wug::SubjectList);
    const auto& usual = CSchoolFolder::UsualLessons();
    std::vector<std::vector<std::string>> rows(
        subjects.size(), std::vector<std::string>(wug::LessonColumnLabels().size()));
    for (std::size_t s = 0; s < subjects.size() && s < usual.size(); ++s)
        if (subjects[s].empty())
            for (std::size_t c = 0; c < rows[s].size() && c < usual[s].size(); ++c)
                rows[s][c] = std::to_string(usual[s][c]);
    return rows;
}

std::string ClassCountText(const SClassCounts& classes, int grade)
{
    return S::GradeName(grade) + "只有" + std::to_string(classes.counts[static_cast<std::size_t>(grade - 1)])
        + "个班";
}

} // namespace

std::string CSchoolBookReader::SRow::Cell(std::size_t column) const
{
    const int cell = taken->header.CellOf(column);
    const auto& cells = taken->sheet->rows[index];
    if (cell < 0 || static_cast<std::size_t>(cell) >= cells.size())
        return {};
    return CCellText::Trimmed(cells[static_cast<std::size_t>(cell)]);
}

CSchoolBookReader::CSchoolBookReader(const SSchoolData& current, int currentYear)
    : m_current(current)
    , m_nCurrentYear(currentYear)
{
}

void CSchoolBookReader::Read(const SWorkbookData& book)
{
    m_data = {};
    m_problems.clear();
    m_sheets.clear();
    m_passedOver.clear();
    m_relied.clear();

    std::vector<STaken> taken(kSchoolFiles.size());
    Recognise(book, taken);
    for (ESchoolFile file : kSchoolFiles) {
        const STaken& sheet = taken[static_cast<std::size_t>(file)];
        if (!sheet.sheet)
            continue;
        m_sheets.emplace_back(file, sheet.sheet->name);
        switch (file) {
        case ESchoolFile::ClassCounts: ReadClasses(sheet); break;
        case ESchoolFile::LessonCounts: ReadLessons(sheet); break;
        case ESchoolFile::Teachers: ReadTeachers(sheet); break;
        case ESchoolFile::Assignments: ReadAssignments(sheet); break;
        case ESchoolFile::SelfStudy:
        case ESchoolFile::SubjectPeriods:
        case ESchoolFile::Gender: ReadGrid(file, sheet); break;
        case ESchoolFile::OtherLimits: ReadOtherLimits(sheet); break;
        case ESchoolFile::DoubleLessons: ReadDoubleLessons(sheet); break;
        case ESchoolFile::TeacherDayCaps: ReadTeacherDayCaps(sheet); break;
        case ESchoolFile::ExclusiveTeachers: ReadExclusiveTeachers(sheet); break;
        }
    }
    const STaken& teachers = taken[static_cast<std::size_t>(ESchoolFile::Teachers)];
    if (teachers.sheet && !m_data.assignments)
        CheckAssignedTeachers(teachers);
    for (ESchoolFile file : kSchoolFiles)
        if (const STaken& sheet = taken[static_cast<std::size_t>(file)]; sheet.sheet)
            CheckReadBack(file, sheet);
}

void CSchoolBookReader::CheckAssignedTeachers(const STaken& taken)
{
    if (!m_current.assignments || !m_current.teachers)
        return;
    // Every number the sheet has a row for, good or wrong: a wrong row is
    // told as it is, not as a teacher left out.
    std::unordered_set<std::string> listed;
    for (const SRow& row : RowsOf(taken, S::Layout(ESchoolFile::Teachers)))
        listed.insert(row.Cell(S::kTeacherId));
    std::unordered_map<std::string, std::string> before; // number: name
    for (const STeacherRecord& teacher : *m_current.teachers)
        before.emplace(CFieldLineFile::FileField(teacher.id),
                       CFieldLineFile::FileField(teacher.name));
    // The teachers left out, in the order of their first assignment.
    std::vector<std::string> order;
    std::unordered_map<std::string, int> uses;
    for (const SAssignmentRecord& assignment : *m_current.assignments) {
        const std::string id = CFieldLineFile::FileField(assignment.teacherId);
        if (listed.count(id) != 0 || before.count(id) == 0)
            continue;
        if (uses[id]++ == 0)
            order.push_back(id);
    }
    for (const std::string& id : order)
        SheetProblem(*taken.sheet, "缺少教师(" + id + " " + before[id] + "), 但任课("
                                       + CSchoolDataFiles::FileName(ESchoolFile::Assignments)
                                       + ")中还有这位教师的" + std::to_string(uses[id])
                                       + "条课 (请留下这位教师, 或一起导入改好的任课表)");
}

void CSchoolBookReader::CheckReadBack(ESchoolFile file, const STaken& taken)
{
    // A sheet with problems already writes nothing; what they are is said.
    if (std::any_of(m_problems.begin(), m_problems.end(),
                    [&](const SImportProblem& p) { return p.sheet == taken.sheet->name; }))
        return;
    const std::string problem =
        CSchoolDataFiles::ReadBackProblem(file, CSchoolDataFiles::Text(file, m_data));
    if (!problem.empty())
        SheetProblem(*taken.sheet, problem);
}

void CSchoolBookReader::Recognise(const SWorkbookData& book, std::vector<STaken>& taken)
{
    for (const SSheetData& sheet : book.sheets) {
        std::optional<ESchoolFile> named;
        for (ESchoolFile file : kSchoolFiles)
            if (!named && NameMatches(S::Layout(file), sheet.name))
                named = file;
        // A sheet named for a file has that file's headers, or those of
        // another one (a clerk's name for it); any other sheet may hold any.
        std::optional<ESchoolFile> file;
        CHeaderRow header;
        if (named && header.Find(sheet, S::Layout(*named)))
            file = named;
        for (std::size_t i = 0; !file && i < std::size(kRecognitionOrder); ++i)
            if (header.Find(sheet, S::Layout(kRecognitionOrder[i])))
                file = kRecognitionOrder[i];
        if (!file) {
            if (named)
                SheetProblem(sheet, "找不到表头, 表头须有: " + RequiredHeaders(S::Layout(*named)));
            else
                m_passedOver.push_back(sheet.name);
            continue;
        }
        STaken& slot = taken[static_cast<std::size_t>(*file)];
        if (slot.sheet) {
            SheetProblem(sheet, "与工作表(" + slot.sheet->name + ")都是" + S::Layout(*file).name
                                    + "表, 只能有一张");
            continue;
        }
        slot.sheet = &sheet;
        slot.header = header;
    }
}

std::vector<CSchoolBookReader::SRow> CSchoolBookReader::RowsOf(const STaken& taken,
                                                              const SSheetLayout& layout) const
{
    std::vector<SRow> rows;
    for (std::size_t r = taken.header.Row() + 1; r < taken.sheet->rows.size(); ++r) {
        SRow row {&taken, r};
        for (std::size_t c = 0; c < layout.columns.size(); ++c)
            if (!row.Cell(c).empty()) {
                rows.push_back(row);
                break;
            }
    }
    return rows;
}

void CSchoolBookReader::Problem(const SRow& row, std::size_t column, std::string what)
{
    const int cell = row.taken->header.CellOf(column);
    std::string header;
    if (cell >= 0) {
        const auto& heads = row.taken->sheet->rows[row.taken->header.Row()];
        header = CCellText::Trimmed(heads[static_cast<std::size_t>(cell)]);
    }
    m_problems.push_back({row.taken->sheet->name, static_cast<int>(row.index) + 1, cell,
                          std::move(header), std::move(what)});
}

void CSchoolBookReader::SheetProblem(const SSheetData& sheet, std::string what)
{
    m_problems.push_back({sheet.name, 0, -1, {}, std::move(what)});
}

bool CSchoolBookReader::CheckText(const SRow& row, std::size_t column, const std::string& text,
                                  int most)
{
    const std::size_t chars = wug::CharCount(text);
    if (chars > static_cast<std::size_t>(most)) {
        Problem(row, column, "(" + Beginning(text) + ")太长: 有" + std::to_string(chars)
                                 + "个字, 最多" + std::to_string(most) + "个字");
        return false;
    }
    if (HasControlCharacter(text)) {
        Problem(row, column, "(" + text + ")中有控制字符, 不能写入数据文件");
        return false;
    }
    std::string gbk;
    if (CGbkCodec::FromUtf8(text, gbk))
        return true;
    Problem(row, column, "(" + text + ")中有GBK编码没有的字, 不能写入数据文件");
    return false;
}

void CSchoolBookReader::Duplicate(const SRow& row, std::size_t column, const std::string& what,
                                  std::size_t firstIndex)
{
    Problem(row, column, what + ", 第" + std::to_string(firstIndex + 1) + "行已有");
}

const std::optional<SClassCounts>& CSchoolBookReader::ClassesForCheck()
{
    if (m_data.classes)
        return m_data.classes;
    if (std::find(m_relied.begin(), m_relied.end(), ESchoolFile::ClassCounts) == m_relied.end())
        m_relied.push_back(ESchoolFile::ClassCounts);
    return m_current.classes;
}

const std::optional<std::vector<STeacherRecord>>& CSchoolBookReader::TeachersForCheck()
{
    if (m_data.teachers)
        return m_data.teachers;
    if (std::find(m_relied.begin(), m_relied.end(), ESchoolFile::Teachers) == m_relied.end())
        m_relied.push_back(ESchoolFile::Teachers);
    return m_current.teachers;
}

void CSchoolBookReader::ReadClasses(const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(ESchoolFile::ClassCounts);
    SClassCounts classes = m_current.classes.value_or(SClassCounts {});
    std::map<int, std::size_t> seen; // grade: row
    std::map<int, std::pair<SRow, std::vector<int>>> lists;
    for (const SRow& row : RowsOf(taken, layout)) {
        int grade = 0;
        if (!S::GradeOf(row.Cell(S::kClassGrade), grade)) {
            Problem(row, S::kClassGrade, "(" + row.Cell(S::kClassGrade) + ")不是年级");
            continue;
        }
        if (const auto first = seen.find(grade); first != seen.end()) {
            Duplicate(row, S::kClassGrade, S::GradeName(grade) + "重复", first->second);
            continue;
        }
        seen.emplace(grade, row.index);
        const auto g = static_cast<std::size_t>(grade - 1);
        const auto count = CCellText::WholeNumber(row.Cell(S::kClassCount), false, kMaxClasses);
        if (!count)
            Problem(row, S::kClassCount,
                    "班数(" + row.Cell(S::kClassCount) + ")须是0到" + std::to_string(kMaxClasses)
                        + "的整数");
        else
            classes.counts[g] = std::stoi(*count);
        if (!row.Has(S::kClassLiberalArts))
            continue;
        const std::string text = row.Cell(S::kClassLiberalArts);
        const auto list = CCellText::ClassList(text);
        if (!list) {
            Problem(row, S::kClassLiberalArts, "文科班(" + text + ")须写成班号, 用逗号隔开, 例如 9,10");
            continue;
        }
        if (grade < 5 && !list->empty()) {
            Problem(row, S::kClassLiberalArts, "只有高二和高三分文科班");
            continue;
        }
        if (grade >= 5)
            lists.emplace(grade, std::make_pair(row, *list));
    }
    // The lists are checked against the counts the sheet gives.
    for (const auto& [grade, entry] : lists) {
        const auto& [row, list] = entry;
        std::string text;
        bool inRange = true;
        for (int classNo : list) {
            if (classNo > classes.counts[static_cast<std::size_t>(grade - 1)]) {
                Problem(row, S::kClassLiberalArts,
                        "文科班(" + std::to_string(classNo) + "班)超出了班数: "
                            + ClassCountText(classes, grade));
                inRange = false;
                break;
            }
            text += (text.empty() ? "" : ",") + std::to_string(classNo);
        }
        if (inRange)
            (grade == 5 ? classes.liberalArts5 : classes.liberalArts6) = text;
    }
    m_data.classes = classes;
}

void CSchoolBookReader::ReadLessons(const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(ESchoolFile::LessonCounts);
    const std::size_t streams = wug::LessonColumnLabels().size();
    auto lessons = m_current.lessons ? *m_current.lessons : NewLessonRows();
    std::map<std::size_t, std::size_t> seen; // subject: row
    for (const SRow& row : RowsOf(taken, layout)) {
        const std::string subject = row.Cell(S::kLessonSubject);
        const auto known = Subjects().find(subject);
        if (known == Subjects().end()) {
            Problem(row, S::kLessonSubject, "科目(" + subject + ")不是学校的科目");
            continue;
        }
        if (const auto first = seen.find(known->second); first != seen.end()) {
            Duplicate(row, S::kLessonSubject, "科目(" + subject + ")重复", first->second);
            continue;
        }
        seen.emplace(known->second, row.index);
        for (std::size_t s = 0; s < streams; ++s) {
            const std::size_t column = S::kLessonFirstCount + s;
            if (!row.Has(column))
                continue;
            const std::string text = row.Cell(column);
            if (text.empty()) {
                lessons[known->second][s].clear();
                continue;
            }
            const auto count = CCellText::WholeNumber(text, false, kMaxWeeklyLessons);
            if (!count)
                Problem(row, column,
                        "课时(" + text + ")须是0到" + std::to_string(kMaxWeeklyLessons) + "的整数");
            else
                lessons[known->second][s] = *count;
        }
    }
    m_data.lessons = std::move(lessons);
}

void CSchoolBookReader::ReadTeachers(const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(ESchoolFile::Teachers);
    std::unordered_map<std::string, const STeacherRecord*> before;
    if (m_current.teachers)
        for (const STeacherRecord& teacher : *m_current.teachers)
            before.emplace(teacher.id, &teacher);
    std::unordered_map<std::string, std::size_t> seen; // number: row
    std::vector<STeacherRecord> teachers;
    const auto rows = RowsOf(taken, layout);
    if (rows.size() > MaxRecords(ESchoolFile::Teachers))
        SheetProblem(*taken.sheet, "教师太多: " + std::to_string(rows.size()) + "位, 最多"
                                       + std::to_string(MaxRecords(ESchoolFile::Teachers)) + "位");
    for (const SRow& row : rows) {
        STeacherRecord teacher {row.Cell(S::kTeacherId), row.Cell(S::kTeacherName), {}, {}};
        bool good = true;
        if (teacher.id.empty()) {
            Problem(row, S::kTeacherId, "缺少教师编号");
            good = false;
        } else if (const auto first = seen.find(teacher.id); first != seen.end()) {
            Duplicate(row, S::kTeacherId, "教师编号(" + teacher.id + ")重复", first->second);
            good = false;
        } else {
            seen.emplace(teacher.id, row.index);
            good = CheckText(row, S::kTeacherId, teacher.id, CTecher::kMaxIdChars) && good;
        }
        if (teacher.name.empty()) {
            Problem(row, S::kTeacherName, "缺少姓名");
            good = false;
        } else {
            good = CheckText(row, S::kTeacherName, teacher.name, CTecher::kMaxNameChars) && good;
        }
        const auto known = before.find(teacher.id);
        if (row.Has(S::kTeacherBirthYear)) {
            const std::string text = row.Cell(S::kTeacherBirthYear);
            const auto year = CCellText::WholeNumber(text, false, kMaxBirthYear);
            if (!text.empty() && !year) {
                Problem(row, S::kTeacherBirthYear, "出生年份(" + text + ")须是整数, 例如 1980");
                good = false;
            } else if (year && (std::stoi(*year) < CTecher::kEarliestBirthYear
                                || std::stoi(*year) > m_nCurrentYear)) {
                Problem(row, S::kTeacherBirthYear,
                        "出生年份(" + text + ")须在" + std::to_string(CTecher::kEarliestBirthYear)
                            + "到" + std::to_string(m_nCurrentYear) + "之间");
                good = false;
            } else {
                teacher.birthYear = year.value_or(std::string());
            }
        } else if (known != before.end()) {
            teacher.birthYear = known->second->birthYear;
        }
        if (row.Has(S::kTeacherSex)) {
            std::string sex = row.Cell(S::kTeacherSex);
            if (sex == "男性")
                sex = CSex_Limit::kMale;
            else if (sex == "女性")
                sex = CSex_Limit::kFemale;
            if (!sex.empty() && sex != CSex_Limit::kMale && sex != CSex_Limit::kFemale) {
                Problem(row, S::kTeacherSex, "性别(" + sex + ")只能是男或女");
                good = false;
            }
            teacher.sex = sex;
        } else if (known != before.end()) {
            teacher.sex = known->second->sex;
        }
        if (good)
            teachers.push_back(std::move(teacher));
    }
    m_data.teachers = std::move(teachers);
}

void CSchoolBookReader::ReadAssignments(const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(ESchoolFile::Assignments);
    const auto& classes = ClassesForCheck();
    const auto& teachers = TeachersForCheck();
    std::unordered_map<std::string, const STeacherRecord*> byId;
    std::unordered_map<std::string, std::vector<const STeacherRecord*>> byName;
    if (teachers)
        for (const STeacherRecord& teacher : *teachers) {
            byId.emplace(teacher.id, &teacher);
            byName[teacher.name].push_back(&teacher);
        }

    std::vector<SAssignmentRecord> assignments;
    const auto rows = RowsOf(taken, layout);
    if (rows.size() > MaxRecords(ESchoolFile::Assignments))
        SheetProblem(*taken.sheet, "任课太多: " + std::to_string(rows.size()) + "条, 最多"
                                       + std::to_string(MaxRecords(ESchoolFile::Assignments))
                                       + "条");
    for (const SRow& row : rows) {
        SAssignmentRecord assignment;
        assignment.teacherId = row.Cell(S::kAssignmentTeacherId);
        assignment.teacherName = row.Cell(S::kAssignmentTeacherName);
        bool good = true;

        // The teacher, by number or else by a name only one teacher has.
        const STeacherRecord* teacher = nullptr;
        if (!assignment.teacherId.empty()) {
            const auto found = byId.find(assignment.teacherId);
            if (found != byId.end())
                teacher = found->second;
            else if (teachers) {
                Problem(row, S::kAssignmentTeacherId,
                        "教师编号(" + assignment.teacherId + ")没有这位教师");
                good = false;
            }
        } else if (!assignment.teacherName.empty()) {
            const auto found = byName.find(assignment.teacherName);
            if (found != byName.end() && found->second.size() == 1) {
                teacher = found->second.front();
                assignment.teacherId = teacher->id;
            } else if (found != byName.end()) {
                Problem(row, S::kAssignmentTeacherName,
                        "有" + std::to_string(found->second.size()) + "位教师叫"
                            + assignment.teacherName + ", 请写上教师编号");
                good = false;
            } else if (teachers) {
                Problem(row, S::kAssignmentTeacherName,
                        "没有叫" + assignment.teacherName + "的教师");
                good = false;
            }
        } else {
            Problem(row, row.Has(S::kAssignmentTeacherId) ? S::kAssignmentTeacherId
                                                          : S::kAssignmentTeacherName,
                    "缺少教师编号");
            good = false;
        }
        if (assignment.teacherName.empty() && teacher)
            assignment.teacherName = teacher->name;
        if (!assignment.teacherName.empty())
            good = CheckText(row, S::kAssignmentTeacherName, assignment.teacherName,
                             CTecher::kMaxNameChars)
                && good;
        if (row.Has(S::kAssignmentTeacherId) && !assignment.teacherId.empty() && !teacher)
            good = CheckText(row, S::kAssignmentTeacherId, assignment.teacherId,
                             CTecher::kMaxIdChars)
                && good;

        int grade = 0;
        const std::string gradeText = row.Cell(S::kAssignmentGrade);
        if (!S::GradeOf(gradeText, grade)) {
            Problem(row, S::kAssignmentGrade,
                    gradeText.empty() ? "缺少年级" : "(" + gradeText + ")不是年级");
            good = false;
        } else {
            assignment.grade = S::GradeName(grade);
        }

        const std::string classText = row.Cell(S::kAssignmentClass);
        const int classNo = CCellText::ClassNumber(classText);
        if (classNo <= 0) {
            Problem(row, S::kAssignmentClass,
                    "班级(" + classText + ")须写成班号, 例如 3 或 3班");
            good = false;
        } else if (grade > 0 && classes
                   && classNo > classes->counts[static_cast<std::size_t>(grade - 1)]) {
            Problem(row, S::kAssignmentClass,
                    "没有" + S::GradeName(grade) + std::to_string(classNo) + "班: "
                        + ClassCountText(*classes, grade));
            good = false;
        } else {
            assignment.classText = std::to_string(classNo) + "班";
        }

        assignment.subject = row.Cell(S::kAssignmentSubject);
        if (Subjects().find(assignment.subject) == Subjects().end()) {
            Problem(row, S::kAssignmentSubject,
                    assignment.subject.empty() ? "缺少科目"
                                               : "科目(" + assignment.subject + ")不是学校的科目");
            good = false;
        }

        const std::string lessonsText = row.Cell(S::kAssignmentLessons);
        const auto lessons = CCellText::WholeNumber(lessonsText, false, kMaxWeeklyLessons);
        if (!lessons) {
            Problem(row, S::kAssignmentLessons,
                    lessonsText.empty() ? "缺少周课时"
                                        : "周课时(" + lessonsText + ")须是0到"
                                              + std::to_string(kMaxWeeklyLessons) + "的整数");
            good = false;
        } else {
            assignment.lessons = *lessons;
        }
        if (good)
            assignments.push_back(std::move(assignment));
    }
    m_data.assignments = std::move(assignments);
}

void CSchoolBookReader::ReadGrid(ESchoolFile file, const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(file);
    SGridFileContent content = m_current.Grid(file).value_or(SGridFileContent {});

    ReadLevel(taken, content.level);

    // The rows, gathered into sections by their key in the order met.
    std::vector<SGridSection> sections;
    const std::string word = S::GridWord(file);
    const std::size_t labelColumn = static_cast<std::size_t>(S::GridLabelColumn(file));
    for (const SRow& row : RowsOf(taken, layout)) {
        std::string name = CStudyOneself::kSectionName;
        bool good = true;
        if (S::GridHasKey(file)) {
            name = row.Cell(0);
            if (name.empty()) {
                Problem(row, 0, "缺少" + layout.columns[0].header);
                good = false;
            } else if (file == ESchoolFile::Gender && name != CSex_Limit::kMale
                       && name != CSex_Limit::kFemale) {
                Problem(row, 0, "性别(" + name + ")只能是男或女");
                good = false;
            } else if (name.find_first_of("<>") != std::string::npos) {
                Problem(row, 0, "科目(" + name + ")不能有 < 或 >");
                good = false;
            } else {
                good = CheckText(row, 0, name, CGridFile::kMaxNameChars) && good;
            }
        }
        std::vector<std::string> cells {row.Cell(labelColumn)};
        good = CheckText(row, labelColumn, cells.front(), CGridFile::kMaxNameChars) && good;
        for (int day = 1; day <= wug::kDayCount; ++day) {
            const auto column = static_cast<std::size_t>(S::GridDayColumn(file, day));
            std::string text = row.Cell(column);
            if (!text.empty() && text != word) {
                Problem(row, column, "(" + text + ")只能是" + word + "或空着");
                good = false;
            }
            cells.push_back(std::move(text));
        }
        if (!good)
            continue;
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const SGridSection& s) { return s.name == name; });
        if (section == sections.end())
            section = sections.insert(sections.end(), SGridSection {name, {}});
        section->rows.push_back(std::move(cells));
    }
    // The sections the sheet does not hold stay as the file has them.
    for (SGridSection& kept : content.sections)
        if (std::none_of(sections.begin(), sections.end(),
                         [&](const SGridSection& s) { return s.name == kept.name; }))
            sections.push_back(std::move(kept));
    content.sections = std::move(sections);
    m_data.Grid(file) = std::move(content);
}

std::optional<CSchoolBookReader::SLabelRow> CSchoolBookReader::LabelRow(const STaken& taken,
                                                                        const char* label) const
{
    const auto& rows = taken.sheet->rows;
    for (std::size_t r = 0; r < taken.header.Row(); ++r) {
        std::vector<std::string> filled;
        for (const std::string& cell : rows[r])
            if (std::string text = CCellText::Trimmed(cell); !text.empty())
                filled.push_back(std::move(text));
        if (filled.empty() || S::Normalised(filled.front()) != S::Normalised(label))
            continue;
        filled.erase(filled.begin());
        return SLabelRow {r, std::move(filled)};
    }
    return std::nullopt;
}

void CSchoolBookReader::ReadLevel(const STaken& taken, int& level)
{
    // The row "约束级别" above the header, the number after it.
    const auto row = LabelRow(taken, S::kLevelLabel);
    if (!row)
        return;
    const std::string text = row->cells.empty() ? std::string() : row->cells.front();
    if (const auto value = CCellText::WholeNumber(text, true))
        level = std::stoi(*value);
    else
        m_problems.push_back({taken.sheet->name, static_cast<int>(row->index) + 1, -1, S::kLevelLabel,
                              "约束级别(" + text + ")须是整数, 例如 0 或 1"});
}

void CSchoolBookReader::ReadDoubleLessons(const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(ESchoolFile::DoubleLessons);
    CDoubleLessons::SContent content = m_current.doubleLessons.value_or(CDoubleLessons::SContent {});
    ReadLevel(taken, content.level);

    // The breaks: the row "课间(第几节后)" above the header, its periods
    // after it, with commas or in cells of their own; none when it is
    // there but empty.
    auto row = LabelRow(taken, S::kBreakLabel);
    if (!row)
        row = LabelRow(taken, S::kBreakShortLabel);
    if (row) {
        std::vector<int> breaks;
        bool good = true;
        for (const std::string& text : row->cells) {
            const auto list = CCellText::ClassList(text);
            const bool allowed = list && std::all_of(list->begin(), list->end(), CDoubleLessons::IsBreakPeriod);
            if (!allowed) {
                m_problems.push_back({taken.sheet->name, static_cast<int>(row->index) + 1, -1,
                                      S::kBreakLabel,
                                      "课间(" + text + ")须是第几节之后, 1到6中除4以外的节次, 用逗号隔开, 例如 2,5"});
                good = false;
                continue;
            }
            breaks.insert(breaks.end(), list->begin(), list->end());
        }
        if (good) {
            std::sort(breaks.begin(), breaks.end());
            breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
            content.breaks = std::move(breaks);
        }
    }

    // The rows in the sheet's order; the subjects it does not list keep
    // what the file gives them.
    std::vector<CDoubleLessons::SSubject> subjects;
    std::map<std::string, std::size_t> seen; // subject: row
    for (const SRow& row : RowsOf(taken, layout)) {
        CDoubleLessons::SSubject subject;
        subject.name = row.Cell(S::kDoubleSubject);
        if (subject.name.empty()) {
            Problem(row, S::kDoubleSubject, "缺少科目");
            continue;
        }
        if (Subjects().count(subject.name) == 0) {
            Problem(row, S::kDoubleSubject, "科目(" + subject.name + ")不是学校的科目");
            continue;
        }
        if (const auto first = seen.find(subject.name); first != seen.end()) {
            Duplicate(row, S::kDoubleSubject, "科目(" + subject.name + ")重复", first->second);
            continue;
        }
        seen.emplace(subject.name, row.index);
        bool good = true;
        for (std::size_t c = 0; c < subject.counts.size(); ++c) {
            const std::size_t column = S::kDoubleFirstCount + c;
            const std::string text = row.Cell(column);
            if (text.empty())
                continue; // no doubles
            const auto count = CCellText::WholeNumber(text, false, CDoubleLessons::kMostPerWeek);
            if (!count) {
                Problem(row, column,
                        "连堂次数(" + text + ")须是0到" + std::to_string(CDoubleLessons::kMostPerWeek)
                            + "的整数");
                good = false;
                continue;
            }
            subject.counts[c] = std::stoi(*count);
        }
        if (good)
            subjects.push_back(std::move(subject));
    }
    for (CDoubleLessons::SSubject& kept : content.subjects)
        if (seen.count(kept.name) == 0)
            subjects.push_back(std::move(kept));
    content.subjects = std::move(subjects);
    m_data.doubleLessons = std::move(content);
}

void CSchoolBookReader::ReadTeacherDayCaps(const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(ESchoolFile::TeacherDayCaps);
    CTeacherDayCaps::SContent content = m_current.teacherDayCaps.value_or(CTeacherDayCaps::SContent {});
    ReadLevel(taken, content.level);
    const std::string range = std::string("须是0到") + std::to_string(wug::kPeriodCount) + "的整数, 空或0为不限";
    // A cap's text: empty is no cap, written empty again.
    const auto capOf = [&](const std::string& text, int& cap) {
        if (text.empty()) {
            cap = CTeacherDayCaps::kBlank;
            return true;
        }
        const auto value = CCellText::WholeNumber(text, false, wug::kPeriodCount);
        if (value)
            cap = std::stoi(*value);
        return value.has_value();
    };
    // The school's caps: the rows "每天最多" and "连续最多" above the header.
    for (const char* key : {CTeacherDayCaps::kDayKey, CTeacherDayCaps::kRowKey}) {
        const auto row = LabelRow(taken, key);
        if (!row)
            continue;
        const std::string text = row->cells.empty() ? std::string() : row->cells.front();
        int& cap = key == CTeacherDayCaps::kDayKey ? content.school.day : content.school.row;
        if (!capOf(text, cap))
            m_problems.push_back({taken.sheet->name, static_cast<int>(row->index) + 1, -1, key,
                                  std::string(key) + "(" + text + ")" + range});
    }

    // The teachers in the sheet's order: the whole list of the file.
    const auto& records = TeachersForCheck();
    std::vector<CTeacherDayCaps::STeacher> teachers;
    std::map<std::string, std::size_t> seen; // teacher: row
    for (const SRow& row : RowsOf(taken, layout)) {
        CTeacherDayCaps::STeacher teacher;
        teacher.id = row.Cell(S::kDayCapTeacher);
        if (teacher.id.empty()) {
            Problem(row, S::kDayCapTeacher, "缺少教师编号");
            continue;
        }
        if (records && std::none_of(records->begin(), records->end(),
                                    [&](const STeacherRecord& r) { return r.id == teacher.id; })) {
            Problem(row, S::kDayCapTeacher, "教师编号(" + teacher.id + ")不在教师档案中");
            continue;
        }
        if (const auto first = seen.find(teacher.id); first != seen.end()) {
            Duplicate(row, S::kDayCapTeacher, "教师编号(" + teacher.id + ")重复", first->second);
            continue;
        }
        seen.emplace(teacher.id, row.index);
        bool good = true;
        for (const bool day : {true, false}) {
            const std::size_t column = day ? S::kDayCapDay : S::kDayCapRow;
            int& cap = day ? teacher.caps.day : teacher.caps.row;
            const std::string text = row.Cell(column);
            if (!capOf(text, cap)) {
                Problem(row, column, "节数(" + text + ")" + range);
                good = false;
            }
        }
        if (good)
            teachers.push_back(std::move(teacher));
    }
    content.teachers = std::move(teachers);
    m_data.teacherDayCaps = std::move(content);
}

void CSchoolBookReader::ReadExclusiveTeachers(const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(ESchoolFile::ExclusiveTeachers);
    CExclusiveTeachers::SContent content = m_current.exclusiveTeachers.value_or(CExclusiveTeachers::SContent {});
    ReadLevel(taken, content.level);
    // The numbers are judged by the teachers the workbook brings, else by
    // those of the school.
    const auto& teachers = m_data.teachers ? m_data.teachers : m_current.teachers;
    const auto known = [&teachers](const std::string& id) {
        return !teachers || std::any_of(teachers->begin(), teachers->end(), [&](const STeacherRecord& t) {
                   return CFieldLineFile::FileField(t.id) == id;
               });
    };
    std::vector<CExclusiveTeachers::SPair> pairs;
    std::vector<std::size_t> rows; // the sheet's row of each pair taken
    for (const SRow& row : RowsOf(taken, layout)) {
        CExclusiveTeachers::SPair pair {row.Cell(S::kExclusiveFirst), row.Cell(S::kExclusiveSecond), 0};
        if (pair.first.empty() || pair.second.empty()) {
            Problem(row, pair.first.empty() ? S::kExclusiveFirst : S::kExclusiveSecond, "缺少教师编号");
            continue;
        }
        const auto before = std::find_if(pairs.begin(), pairs.end(),
                                         [&](const CExclusiveTeachers::SPair& p) { return p.SameTeachers(pair); });
        if (before != pairs.end()) {
            Duplicate(row, S::kExclusiveFirst, pair.first + "与" + pair.second + "重复",
                      rows[static_cast<std::size_t>(before - pairs.begin())]);
            continue;
        }
        if (std::string fault = CExclusiveTeachers::Fault(pair, {}, known); !fault.empty()) {
            Problem(row, known(pair.first) ? S::kExclusiveSecond : S::kExclusiveFirst, std::move(fault));
            continue;
        }
        pairs.push_back(std::move(pair));
        rows.push_back(row.index);
    }
    content.pairs = std::move(pairs);
    m_data.exclusiveTeachers = std::move(content);
}

void CSchoolBookReader::ReadOtherLimits(const STaken& taken)
{
    const SSheetLayout& layout = S::Layout(ESchoolFile::OtherLimits);
    COtherLimitFile::Values values = m_current.otherLimits.value_or(COtherLimitFile::Values {});
    std::map<int, std::size_t> seen; // value: row
    for (const SRow& row : RowsOf(taken, layout)) {
        const std::string item = S::Normalised(row.Cell(S::kOtherItem));
        int which = -1;
        for (int v = 0; v < COtherLimitFile::kValueCount; ++v)
            if (item == S::Normalised(S::OtherLimitLabel(static_cast<COtherLimitFile::EValue>(v))))
                which = v;
        if (which < 0) {
            Problem(row, S::kOtherItem, "没有这一项(" + row.Cell(S::kOtherItem) + ")");
            continue;
        }
        if (const auto first = seen.find(which); first != seen.end()) {
            Duplicate(row, S::kOtherItem, "这一项重复", first->second);
            continue;
        }
        seen.emplace(which, row.index);
        const std::string text = row.Cell(S::kOtherValue);
        const auto value = CCellText::WholeNumber(text, true);
        if (!value)
            Problem(row, S::kOtherValue, "数值(" + text + ")须是整数");
        else
            values[static_cast<std::size_t>(which)] = std::stoi(*value);
    }
    m_data.otherLimits = values;
}
