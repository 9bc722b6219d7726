#pragma once

#include "schooldata/ClassCountFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class IUserDialog;

// A school's data folder: the eight files its tables read, which of them a
// folder lacks, and the making of them: every file of a new school, the
// files a folder lacks, or a copy of another school. Each file is written
// in the layout its maintenance form stores, through the format's own
// writer, so that opening a form on it and storing again changes no byte.
class CSchoolFolder {
public:
    static constexpr std::size_t kDataFileCount = 8;
    // The school's data files, in the order of the menu "数据维护".
    static const std::array<const char*, kDataFileCount>& DataFiles();

    // The rule files a school may have besides (teachers' blocked periods,
    // double lessons, fixed lessons); without them nothing is blocked or
    // fixed, and the built-in double lesson stands.
    static constexpr std::size_t kOptionalFileCount = 5;
    static const std::array<const char*, kOptionalFileCount>& OptionalFiles();

    // The dated files of the school's days (absences, cover records, the
    // school calendar). They go along with a copy of the school, but a run
    // does not read them: they are no part of what a run reads.
    static constexpr std::size_t kDatedFileCount = 3;
    static const std::array<const char*, kDatedFileCount>& DatedFiles();

    // The data files `folder` lacks, by name, in the order above.
    static std::vector<std::string> MissingFiles(const std::string& folder);
    // Whether `folder` holds at least one of them.
    static bool HoldsAnyFile(const std::string& folder);

    // The weekly lessons of a Chinese middle school, one row per entry of
    // the subject list (the last, empty subject included), in the eight
    // lesson-count columns 初一 … 高三(文).
    using LessonRow = std::array<int, 8>;
    static const std::vector<LessonRow>& UsualLessons();

    // What a file made for a school holds: a new school's content, or the
    // empty content of a file a folder lacks.
    enum class EContent {
        NewSchool, // the class counts given, the usual weekly lessons
        Empty      // no classes, no lessons
    };
    // The text (UTF-8, LF line ends) of the data file `name` as it is made:
    // no teachers, no assignments, every constraint level 0, every subject
    // allowed in every period, nobody kept from any period, no self-study
    // period. Empty for a name that is not a data file.
    static std::string InitialText(std::string_view name, const SClassCounts& classes,
                                   EContent content);
    // What the data file `name` made with the empty content holds, and what
    // follows for the school, in the clerk's words ("每门课的课时数都是0, 填好
    // 之前不能排课"). Empty for a name that is not a data file.
    static std::string EmptyContentNote(std::string_view name);

    // Writes all eight files of a new school into `folder`, made first when
    // it is missing; files already there are replaced. All or none are
    // written, a kill half-way included (CFileSetWriter), under the
    // school's lock. False, reported, when the folder cannot be made, the
    // school is being written by another program, or a file cannot be
    // written.
    static bool CreateSchool(IUserDialog& dialog, const std::string& folder,
                             const SClassCounts& classes);
    // Writes the data files `names` empty into `folder`, all or none, under
    // the school's lock. False, reported, when they cannot be written; a
    // name that is not a data file is left out (and makes it false) and the
    // others are written all the same.
    static bool CreateEmptyFiles(IUserDialog& dialog, const std::string& folder,
                                 const std::vector<std::string>& names);
    // Copies the data files of `from` (and its timetable COURSE.txt, its
    // optional rules and its dated files, those it has) into `to`, made first when it is missing; files already
    // there are replaced, all or none, under the lock of `to`. False,
    // reported, when `from` lacks a data file (nothing is copied), `to` is
    // being written by another program, or a file cannot be read or
    // written.
    static bool CopySchool(IUserDialog& dialog, const std::string& from, const std::string& to);
    // Writes an empty timetable (no class in it) into `folder` when it has
    // none, so that a school not yet timetabled opens without a file
    // missing. Nothing is written while another program writes the school.
    // False, reported, when it cannot be written.
    static bool CreateEmptyTimetable(IUserDialog& dialog, const std::string& folder);

private:
    static bool MakeFolder(IUserDialog& dialog, const std::string& folder);
};
