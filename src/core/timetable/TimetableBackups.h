#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CCourse;
class IClock;
class IUserDialog;

// The school's timetable COURSE.txt and the numbered backups a run's save
// leaves of it (COURSE_1.txt to COURSE_100.txt): what each holds, and an
// earlier timetable brought back. Works on the data folder as it is when
// the object is built.
class CTimetableBackups {
public:
    // One timetable file as it is on disk.
    struct SEntry {
        int number = 0;           // 1 to kBackupCount; 0 for COURSE.txt itself
        std::string name;         // the file name, "COURSE_3.txt"
        std::string path;
        bool exists = false;
        std::time_t modified = 0; // the file's time
        bool readable = false;    // read whole as a timetable
        int lessons = 0;          // the lessons it holds, when readable
        std::string problem;      // why it does not read, as the reader said
    };

    explicit CTimetableBackups(IClock& clock);
    ~CTimetableBackups();
    CTimetableBackups(const CTimetableBackups&) = delete;
    CTimetableBackups& operator=(const CTimetableBackups&) = delete;

    // COURSE.txt (exists false when the school has none).
    SEntry Current() const;
    // The numbered backups there are, by number.
    std::vector<SEntry> Backups() const;

    // The question before backup `backup` replaces `current`. It counts
    // the lessons of both, and says so first when the backup holds fewer.
    static std::string RestoreQuestion(const SEntry& backup, const SEntry& current);
    // Whether that question offers No first: the backup holds fewer
    // lessons than the timetable it would replace.
    static bool OffersNoFirst(const SEntry& backup, const SEntry& current);

    // Brings back backup `number` after the question: COURSE.txt is first
    // kept as a new numbered backup (so that the restore can be undone in
    // turn), then the backup's bytes become COURSE.txt. False, with the
    // reason reported, when the backup is missing or does not read, the
    // old timetable cannot be kept, or the write fails (COURSE.txt stays as
    // it was and no backup is added); false without a word when the answer
    // is No. `keptAs` is the number of the backup that now holds the old
    // timetable (0 when there was none to keep).
    bool Restore(IUserDialog& dialog, int number, int& keptAs);

    // A file time as the listing and the question show it: "2026-09-01 08:30".
    static std::string TimeText(std::time_t time);

private:
    SEntry Examine(int number, const std::string& path) const;
    // Everything a restore writes, under the school's lock: the old
    // timetable kept, then the backup's bytes over COURSE.txt.
    bool Replace(IUserDialog& dialog, const SEntry& backup, const std::string& bytes,
                 int& keptAs);
    bool ReplaceLocked(IUserDialog& dialog, const SEntry& backup, const std::string& bytes,
                       int& keptAs);

    class CNoteDialog;
    std::unique_ptr<CNoteDialog> m_pNotes;
    std::unique_ptr<CCourse> m_pReader;
    std::string m_CoursePath;
};
