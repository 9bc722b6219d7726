#pragma once

#include "foundation/Base.h"
#include "foundation/Vocabulary.h"

#include <string>

class CCourse_Limit_Element;
class IUserDialog;

// Which periods of the week each subject may use, with one constraint level
// for the whole table. Read from KMKCYS.txt: one element per entry of the
// subject list, in that order.
class CCourse_Limit : public CBase {
public:
    static constexpr const char* kFileName = "KMKCYS.txt";
    // The tags around the file's sections (one per subject, and the level).
    static constexpr const char* kOuterStartTag = "<kmks>";
    static constexpr const char* kOuterEndTag = "</kmks>";
    // The word of an allowed period; any other cell text forbids it.
    static constexpr const char* kAllowedWord = "允许";

    explicit CCourse_Limit(IUserDialog& dialog);

    void Load();
    // Reads the Level section into the level and sets the valid flag.
    void LoadLevel();

    int GetLevel() const { return m_nLevel; }
    // The first element whose subject equals the name exactly.
    bool Find(const std::string& subject, const CCourse_Limit_Element*& element) const;
    // Whether the subject may be placed in that day and period. A level
    // below the threshold, or a subject without an element, allows it; a day
    // or period out of range does not.
    bool CanPlace(const std::string& subject, int day, int period, int threshold) const;
    // Every period of the week where CanPlace allows the subject.
    wug::WeekMask AllowedWeek(const std::string& subject, int threshold) const;

private:
    IUserDialog& m_dialog;
    int m_nLevel = -1;
};
