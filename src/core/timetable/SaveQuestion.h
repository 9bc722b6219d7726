#pragma once

#include <optional>
#include <string>

class CCourse;
class IClock;
struct SSchoolTables;
class IUserDialog;
struct SLessonTally;

// The question a run asks before its timetable replaces COURSE.txt, and
// the way it is asked. "是否存盘" after a run that did all it set out to do
// and keeps at least as many lessons as the file holds, Yes first. A
// generation that did not finish says how far it got,
// "排课未完成(已排x/y节), 是否存盘"; a timetable with fewer lessons than the
// file says so, "新课程表有x节课, 原来的有y节, 是否存盘"; both offer No
// first. When both hold, Yes loses lessons that no finished run stands
// for: only an answer to this very question saves then (AskYesNoLosing).
class CSaveQuestion {
public:
    enum class EOffer {
        Yes,    // AskYesNo
        No,     // AskYesNoDefaultNo
        Losing  // AskYesNoLosing
    };

    // `tally` is how much of the week a generation's timetable holds (none
    // for an optimisation); `newLessons` the lessons of the timetable to
    // save; `oldLessons` those of the file it would replace (none when the
    // file cannot be read whole, then nothing is compared).
    CSaveQuestion(bool runComplete, const SLessonTally* tally, int newLessons,
                  std::optional<int> oldLessons);

    const std::string& Text() const { return m_Text; }
    EOffer Offer() const { return m_eOffer; }
    // Asks it in its way; true for Yes.
    bool Ask(IUserDialog& dialog) const;

    // The lessons of the timetable COURSE.txt holds now, read without a
    // word to anybody against the run's tables: 0 when there is no file,
    // none when it is not a regular file or cannot be read whole.
    static std::optional<int> LessonsOnDisk(const SSchoolTables& tables, IClock& clock);
    // What a run logs when its timetable holds no lesson at all: nothing
    // is asked and nothing saved.
    static const char* NothingToSave() { return "新课程表中没有一节课, 未存盘"; }

private:
    std::string m_Text;
    EOffer m_eOffer = EOffer::Yes;
};
