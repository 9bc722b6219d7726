#pragma once

#include "SchoolData.h"

#include <array>
#include <string>

class IUserDialog;

// The school's data files as SSchoolData: each file read, and its text
// made, by the file format's own home (CClassCountFile, CFieldLineFile,
// CGridFile, COtherLimitFile, CDoubleLessons), so that what is written here is what the
// maintenance forms store.
class CSchoolDataFiles {
public:
    // How the reading of a file went.
    enum class EReadState {
        Read,    // read whole
        Partial, // damaged, and the damaged-file question was answered Ignore
        Failed   // missing, damaged and aborted, or unreadable (reported)
    };

    // The file's name in the data folder.
    static const char* FileName(ESchoolFile file);

    // Reads the file of the data folder into its member of `data` (emptied
    // first); reports and the damaged-file question go to the dialog. The
    // member holds what could be read unless the state is Failed.
    static EReadState Read(IUserDialog& dialog, ESchoolFile file, SSchoolData& data);
    // Every file of the data folder, in the order of the files.
    using ReadStates = std::array<EReadState, kSchoolFiles.size()>;
    static ReadStates ReadAll(IUserDialog& dialog, SSchoolData& data);

    // The file's text for its member of `data` (UTF-8, LF line ends); empty
    // when the member is empty.
    static std::string Text(ESchoolFile file, const SSchoolData& data);

    // The line limit of the file: the smallest of its readers' (its table
    // and its form), so that what fits it reads whole with every reader.
    static int LineLimit(ESchoolFile file);
    // What keeps a text of the file (as Text makes it) from being read back
    // whole by the system's readers: a text GBK cannot hold, a NUL byte, a
    // line longer than a reader takes, or more lines than the file's line
    // limit lets the closing tag stand in. Empty when it reads back.
    static std::string ReadBackProblem(ESchoolFile file, const std::string& text);
};
