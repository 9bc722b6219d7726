#pragma once

#include "SchoolData.h"
#include "SchoolDataFiles.h"

#include <array>
#include <string>
#include <vector>

class IUserDialog;

// What importing a workbook changes in the data folder, file by file: the
// new text of every file whose content differs from what the folder holds
// (or that could not be read whole), what is added, changed and removed,
// and the writing of those files together, all or none.
// Files whose content stays the same are not touched.
class CImportPlan {
public:
    using EReadState = CSchoolDataFiles::EReadState;
    using ReadStates = CSchoolDataFiles::ReadStates;

    // `current`: the folder's files as read, with how each reading went;
    // `imported`: the files of the workbook's sheets, whole.
    CImportPlan(const SSchoolData& current, const ReadStates& states, const SSchoolData& imported);

    bool HasChanges() const { return !m_changes.empty(); }
    // The files that change, in the order of the files.
    std::vector<ESchoolFile> ChangedFiles() const;

    // The change list: for each file that changes, what is added, changed
    // and removed (at most `limit` lines of each file's details), then the
    // files that stay as they are. One line each, ending in a line feed.
    std::string Describe(std::size_t limit = 20) const;

    // Writes every file that changes, all of them or none (a kill half-way
    // included); false, reported through the dialog, when one cannot be
    // written, and then no file is changed. The caller holds the school's
    // lock.
    bool Write(IUserDialog& dialog) const;

private:
    struct SChange {
        ESchoolFile file;
        std::string text;   // the file's new text
        EReadState before;  // how the file read
        std::string summary;
        std::vector<std::string> details;
    };

    std::vector<SChange> m_changes;
    std::vector<ESchoolFile> m_unchanged;
};
