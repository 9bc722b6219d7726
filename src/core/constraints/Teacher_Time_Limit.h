#pragma once

#include "foundation/Vocabulary.h"

#include <string>
#include <unordered_map>
#include <vector>

class IUserDialog;

// The periods in which single teachers may not teach (a teacher shared with
// another school, a part-timer, a weekly meeting), with one constraint
// level. Read from JSSJYS.txt, which is optional: without it no teacher has
// blocked periods. The file is framed like XBYS.txt, one grid section per
// teacher whose tag is the teacher's number.
class CTeacher_Time_Limit {
public:
    static constexpr const char* kFileName = "JSSJYS.txt";
    static constexpr const char* kOuterStartTag = "<jssjys>";
    static constexpr const char* kOuterEndTag = "</jssjys>";
    // The word of a blocked period; any other cell text leaves it free.
    static constexpr const char* kBlockedWord = "禁止";
    // One section a teacher: the file may be far longer than the others.
    static constexpr int kLineLimit = 9999;

    // One teacher's section as read.
    struct SSection {
        std::string teacherId;
        wug::WeekMask blocked = 0;
        int line = 0; // the line of its start tag
    };

    explicit CTeacher_Time_Limit(IUserDialog& dialog);
    CTeacher_Time_Limit(const CTeacher_Time_Limit&) = delete;
    CTeacher_Time_Limit& operator=(const CTeacher_Time_Limit&) = delete;

    // Reads the file afresh: laid out as the other period-grid files
    // (CGridFileReader::CheckLayout, sections of one teacher allowed more
    // than once), then the level, then every section up to the outer end
    // tag. A file that is absent is no fault and says nothing; one that is
    // there but cannot be read whole (a folder or a pipe in its place, not
    // GBK, cut short) is reported or asked about and leaves the table not
    // valid.
    void Load();

    bool IsValid() const { return m_bValid; }
    // Whether the file was there when it was read.
    bool IsPresent() const { return m_bPresent; }
    int GetLevel() const { return m_nLevel; }
    // Every section in file order; a teacher may have more than one.
    const std::vector<SSection>& Sections() const { return m_Sections; }
    // The periods the teacher may not teach, all sections together; none
    // when the level is below the threshold.
    wug::WeekMask BlockedWeek(const std::string& teacherId, int threshold) const;

private:
    IUserDialog& m_dialog;
    bool m_bValid = true;
    bool m_bPresent = false;
    int m_nLevel = -1;
    std::vector<SSection> m_Sections;
    std::unordered_map<std::string, wug::WeekMask> m_ByTeacher;
};
