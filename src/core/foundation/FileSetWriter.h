#pragma once

#include "foundation/TextFileWriter.h"

#include <cstddef>
#include <string>
#include <vector>

class IUserDialog;

// Writes several files of one folder as one change: all of them or none,
// also when the program is killed half-way. Every new content goes to its
// temporary file first and is flushed (as CTextFileWriter does); then a
// small journal in the folder names the renames and is flushed; then each
// temporary file is renamed over its file, and the journal goes. A program
// killed before the journal is whole leaves only temporary files, which
// Recover removes; one killed after it leaves a journal that Recover
// carries out to its end.
//
// The caller holds the school's lock (CSchoolLock) while it commits.
class CFileSetWriter {
public:
    // The journal's name in the folder; it is never a data file.
    static constexpr const char* kJournalName = ".wug.journal";

    explicit CFileSetWriter(std::string folder);

    // The file `name` of the folder gets the UTF-8 text, written as
    // CTextFileWriter::Write writes it.
    void AddText(const std::string& name, const std::string& text);
    // The file `name` of the folder gets the bytes as they are.
    void AddBytes(const std::string& name, std::string bytes);

    // Writes every file added. False with the message of the failure
    // (naming the file) when nothing was changed; a failure after the
    // journal was whole leaves the journal for Recover to finish.
    bool Commit(std::string& error) const;
    // The same, the failure reported through the dialog.
    bool Commit(IUserDialog& dialog) const;

    enum class ERecovery {
        Nothing,    // no journal
        Finished,   // a whole journal was carried out
        RolledBack  // a journal cut short: its temporary files were removed
    };
    // Carries out or rolls back what an interrupted commit left in
    // `folder`, then removes every temporary file left there. Only while
    // the school's lock is held: nobody else is writing then.
    static ERecovery Recover(const std::string& folder);
    // Whether `folder` holds a journal or a temporary file to recover.
    static bool NeedsRecovery(const std::string& folder);

    // For the tests that kill a commit at a chosen point: called after the
    // index-th temporary file is flushed, after the journal is whole, after
    // the index-th rename and after the journal is gone.
    enum class EStep { Staged, Journaled, Renamed, Done };
    using StepHook = void (*)(EStep step, std::size_t index);
    static void SetStepHook(StepHook hook);

private:
    struct SFile {
        std::string name;
        std::string bytes;
        bool encodable = true;
    };

    std::string PathOf(const std::string& name) const;

    std::string m_folder;
    std::vector<SFile> m_files;
};
