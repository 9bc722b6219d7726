#pragma once

#include "HeaderRow.h"
#include "ImportProblem.h"
#include "SchoolData.h"
#include "SheetData.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Reads the school's data from a workbook: the one CSchoolBookWriter
// writes, or a clerk's own. A sheet is taken for a data file by its name
// or, whatever its name, by its headers (a CSV file is one sheet); columns
// are found by their headers in any order, rows above the header and blank
// rows are passed over, cells are trimmed and numbers may be stored as
// numbers or as text.
//
// Every row is checked; a wrong one is named by sheet, row and column.
// A row is held to what the system's readers and forms take: names no
// longer than a form allows, years of birth from 1900 to the current year,
// no more rows than a file's line limit holds, and every file it gives
// must read back whole. A teachers' sheet may not leave out a teacher the
// folder's teaching assignments still use, unless the workbook brings the
// assignments too.
// What a sheet leaves out is taken from the data folder's files as they
// are: the grades, subjects and constraint values it does not list, the
// year of birth and sex of a teacher when it has no such column, the
// sections of a constraint file it does not hold. The rows of 任课 are
// checked against the classes and teachers of the workbook, or of the data
// folder when the workbook has no 班级 or 教师 sheet.
class CSchoolBookReader {
public:
    // `current`: what the data folder's files hold (members empty for files
    // that could not be read); `currentYear`: the latest year of birth.
    CSchoolBookReader(const SSchoolData& current, int currentYear);

    void Read(const SWorkbookData& book);

    // The files of the sheets found, whole; to be written only when there
    // are no problems.
    const SSchoolData& Data() const { return m_data; }
    const std::vector<SImportProblem>& Problems() const { return m_problems; }
    // The sheet taken for each file, in the order of the files.
    const std::vector<std::pair<ESchoolFile, std::string>>& Sheets() const { return m_sheets; }
    // The sheets that hold none of the school's data.
    const std::vector<std::string>& PassedOver() const { return m_passedOver; }
    // The data folder's files the rows were checked against.
    const std::vector<ESchoolFile>& FilesRelied() const { return m_relied; }

private:
    // A sheet taken for a file, with its header.
    struct STaken {
        const SSheetData* sheet = nullptr;
        CHeaderRow header;
    };
    // One data row of a taken sheet.
    struct SRow {
        const STaken* taken;
        std::size_t index; // in the sheet's rows
        // The trimmed text of the layout's column; empty when the sheet lacks it.
        std::string Cell(std::size_t column) const;
        bool Has(std::size_t column) const { return taken->header.Has(column); }
    };

    void Recognise(const SWorkbookData& book, std::vector<STaken>& taken);
    // The data rows of a sheet: those below the header with a cell of the
    // layout filled in.
    std::vector<SRow> RowsOf(const STaken& taken, const SSheetLayout& layout) const;

    void ReadClasses(const STaken& taken);
    void ReadLessons(const STaken& taken);
    void ReadTeachers(const STaken& taken);
    void ReadAssignments(const STaken& taken);
    void ReadGrid(ESchoolFile file, const STaken& taken);
    void ReadOtherLimits(const STaken& taken);
    void ReadDoubleLessons(const STaken& taken);
    void ReadTeacherDayCaps(const STaken& taken);
    void ReadExclusiveTeachers(const STaken& taken);

    // A row above the header that begins with `label`: where it stands,
    // and its other cells that are filled in.
    struct SLabelRow {
        std::size_t index;
        std::vector<std::string> cells;
    };
    std::optional<SLabelRow> LabelRow(const STaken& taken, const char* label) const;
    // The level of the row "约束级别", when the sheet has one.
    void ReadLevel(const STaken& taken, int& level);

    // The teachers of the folder that the teachers' sheet leaves out while
    // the folder's assignments still use them.
    void CheckAssignedTeachers(const STaken& taken);
    // Each file of a sheet must read back whole.
    void CheckReadBack(ESchoolFile file, const STaken& taken);

    // The classes and teachers the rows of 任课 are checked against.
    const std::optional<SClassCounts>& ClassesForCheck();
    const std::optional<std::vector<STeacherRecord>>& TeachersForCheck();

    void Problem(const SRow& row, std::size_t column, std::string what);
    void SheetProblem(const SSheetData& sheet, std::string what);
    // A text that GBK cannot hold, or with a control character, is a
    // problem of its cell; so is one of more than `most` characters.
    bool CheckText(const SRow& row, std::size_t column, const std::string& text, int most);
    // The problem of a row whose number is not unique, naming the first.
    void Duplicate(const SRow& row, std::size_t column, const std::string& what,
                   std::size_t firstIndex);

    const SSchoolData& m_current;
    const int m_nCurrentYear;
    SSchoolData m_data;
    std::vector<SImportProblem> m_problems;
    std::vector<std::pair<ESchoolFile, std::string>> m_sheets;
    std::vector<std::string> m_passedOver;
    std::vector<ESchoolFile> m_relied;
};
