#pragma once

#include "SchoolData.h"

#include <string>
#include <string_view>
#include <vector>

// One column of a school sheet: the header the exported workbook gives it
// and the other headers a clerk's own sheet may give it.
struct SSheetColumn {
    std::string header;
    std::vector<std::string> otherHeaders;
    bool required = true;
};

// The layout of the sheet of one data file.
struct SSheetLayout {
    ESchoolFile file = ESchoolFile::ClassCounts;
    std::string name;                    // the sheet's name in the exported workbook
    std::vector<std::string> otherNames; // names a clerk's workbook may give it
    std::vector<SSheetColumn> columns;   // in the order of the exported sheet
    // A header row holds every required column and at least this many.
    std::size_t minColumns = 1;
    // A row "约束级别" with the file's level stands above the header.
    bool levelRow = false;
};

// The one home of the school workbook's layout: the sheets, their headers
// and the other names a clerk's workbook gives them, as written by
// CSchoolBookWriter and read by CSchoolBookReader.
class CSchoolSheets {
public:
    static constexpr const char* kLevelLabel = "约束级别";
    // The row of the double-lesson sheet above its header that lists the
    // periods after which no double may run, such as "2,5".
    static constexpr const char* kBreakLabel = "课间(第几节后)";
    static constexpr const char* kBreakShortLabel = "课间";

    // Column positions within the layouts.
    enum EClassColumn { kClassGrade, kClassCount, kClassLiberalArts };
    // The subject, then the eight lesson-count columns 初一 … 高三(文).
    enum ELessonColumn { kLessonSubject, kLessonFirstCount };
    enum ETeacherColumn { kTeacherId, kTeacherName, kTeacherBirthYear, kTeacherSex };
    enum EAssignmentColumn {
        kAssignmentTeacherId, kAssignmentTeacherName, kAssignmentGrade, kAssignmentClass,
        kAssignmentSubject, kAssignmentLessons
    };
    enum EOtherColumn { kOtherItem, kOtherValue };
    // The subject, then its double lessons in the eight columns.
    enum EDoubleColumn { kDoubleSubject, kDoubleFirstCount };
    // A teacher, his most lessons a day and in a row; the school's two
    // caps stand in rows of their own above the header.
    enum EDayCapColumn { kDayCapTeacher, kDayCapDay, kDayCapRow };
    // The two teachers of a pair of 教师互斥, by number.
    enum EExclusiveColumn { kExclusiveFirst, kExclusiveSecond };

    static const SSheetLayout& Layout(ESchoolFile file);

    // The grid sheets: a key column (科目 or 性别; none for the self-study
    // grid), the period's row label, then the five days.
    static bool GridHasKey(ESchoolFile file);
    static int GridLabelColumn(ESchoolFile file);
    static int GridDayColumn(ESchoolFile file, int day); // day 1..5
    // The word that marks a grid cell (允许, 禁止, 自习课).
    static const char* GridWord(ESchoolFile file);

    // The label of a value of QTYS.txt in its sheet.
    static const char* OtherLimitLabel(COtherLimitFile::EValue value);

    // The grade a text names: 初一 … 高三, 初一 … 初三 also written 七年级,
    // 八年级, 九年级, and any of them followed by 年级 (高一年级). False
    // for any other text.
    static bool GradeOf(const std::string& text, int& grade);
    static std::string GradeName(int grade);

    // The text headers and labels are compared by: without blanks of any
    // width, with full-width brackets as ASCII ones.
    static std::string Normalised(std::string_view text);
};
