#pragma once

#include "ImportPlan.h"
#include "SchoolBookReader.h"
#include "SchoolData.h"
#include "SheetData.h"
#include "XlsReading.h"

#include <optional>
#include <string>

class IClock;
class IUserDialog;

// One import of a workbook (or CSV file) into the data folder, up to the
// point of writing: the workbook read, the folder's files read (through
// `dialog`, damaged-file question and all), every row checked, and the
// change plan made. wug-cli and the desktop tell its outcome each in their
// own way; neither decides anything of its own.
//
// A folder that holds none of the school's data files holds no school: its
// files are not read (there are none to tell missing), and NewSchool() says
// that writing would make a new school there, which the caller asks about
// (kNewSchoolQuestion, No the default) before it writes anything.
class CSchoolImport {
public:
    enum class EOutcome {
        Unreadable,     // the file is not a workbook that can be read (Error())
        Problems,       // rows are wrong (Reader().Problems()): nothing to write
        NoSchoolSheet,  // no sheet holds any of the school's data
        FolderUnread,   // a file the rows were checked against could not be read (UnreadFile())
        NoChanges,      // the folder holds the workbook's data already
        Changes         // Plan() says what changes
    };

    static constexpr const char* kNewSchoolQuestion = "这里还没有学校, 是否新建?";

    // The years of birth are held to the current year of `clock`; an .xls
    // workbook is read as `reading` says (a reading cancelled is
    // Unreadable).
    CSchoolImport(IUserDialog& dialog, const std::string& path, IClock& clock,
                  const SXlsReading& reading = {});
    CSchoolImport(const CSchoolImport&) = delete;
    CSchoolImport& operator=(const CSchoolImport&) = delete;

    EOutcome Outcome() const { return m_outcome; }
    const std::string& Error() const { return m_error; }
    const CSchoolBookReader& Reader() const { return m_reader; }
    ESchoolFile UnreadFile() const { return m_unread; }
    // With NoChanges and Changes.
    const CImportPlan& Plan() const { return *m_plan; }
    // Whether the data folder holds no school yet.
    bool NewSchool() const { return m_newSchool; }

private:
    SWorkbookData m_book;
    SSchoolData m_current;
    CSchoolBookReader m_reader;
    std::optional<CImportPlan> m_plan;
    std::string m_error;
    ESchoolFile m_unread = ESchoolFile::ClassCounts;
    EOutcome m_outcome = EOutcome::Unreadable;
    bool m_newSchool = false;
};
