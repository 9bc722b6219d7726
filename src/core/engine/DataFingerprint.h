#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IUserDialog;

// The bytes of the files a run reads, as they were at its start: the
// school's data files, the optional rule files and COURSE.txt, each as its
// size and a hash of its content (or that it was absent, not a regular
// file, or unreadable). Compared before the run saves, it tells whether
// another program or an editor changed them meanwhile; the timetable then
// fits what was read, not what the folder holds, and is not saved.
class CDataFingerprint {
public:
    // Takes the fingerprint of the files in `folder` now.
    explicit CDataFingerprint(std::string folder);

    // The names of the files that differ from the fingerprint now, in the
    // order of the files; empty when none does.
    std::vector<std::string> Changed() const;
    // True when none did; otherwise says which through the dialog (the
    // desktop puts what goes wrong with a save into the run's log; wug-cli
    // tells it even when the log is not shown).
    bool AllowsSave(IUserDialog& dialog) const;

private:
    enum class EState { Absent, NotRegular, Unreadable, Read };
    struct SFile {
        std::string name;
        EState state = EState::Absent;
        std::uint64_t size = 0;
        std::uint64_t hash = 0;
        bool operator==(const SFile&) const = default;
    };

    SFile Take(const std::string& name) const;

    std::string m_folder;
    std::vector<SFile> m_files;
};
