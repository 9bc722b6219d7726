#pragma once

#include "foundation/Vocabulary.h"

#include <string>
#include <vector>

class CTeacher_Time_Limit;
class IUserDialog;

// The teachers' blocked periods as a whole, the way JSSJYS.txt holds them.
struct STeacherTimeContent {
    struct STeacher {
        std::string teacherId;
        wug::WeekMask blocked = 0;

        bool operator==(const STeacher&) const = default;
    };
    int level = 1;
    std::vector<STeacher> teachers; // in file order, one each

    bool operator==(const STeacherTimeContent&) const = default;
};

// The one writer of JSSJYS.txt: the outer tags, the Level section, then a
// grid section for every teacher with a blocked period, its tag the
// teacher's number and its seven rows laid out as in XBYS.txt.
class CTeacherTimeFile {
public:
    // What the table read, one entry a teacher (sections of one teacher
    // taken together, in the order first met).
    static STeacherTimeContent ContentOf(const CTeacher_Time_Limit& table);
    // The file's text, each line ending in a line feed; teachers without a
    // blocked period are left out.
    static std::string Format(const STeacherTimeContent& content);
    // Writes the text into the data folder's JSSJYS.txt at once (a
    // temporary file renamed over the old one); failures are reported.
    static bool Write(IUserDialog& dialog, const STeacherTimeContent& content);
};
