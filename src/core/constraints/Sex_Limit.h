#pragma once

#include "foundation/Base.h"
#include "foundation/Vocabulary.h"

#include <string>

class CSex_Limit_Element;
class IUserDialog;

// The periods in which men teachers and women teachers may not teach, with
// one constraint level for both. Read from XBYS.txt: the elements "男" and
// "女", in this order.
class CSex_Limit : public CBase {
public:
    static constexpr const char* kFileName = "XBYS.txt";
    // The tags around the file's sections (one per sex, and the level).
    static constexpr const char* kOuterStartTag = "<xbys>";
    static constexpr const char* kOuterEndTag = "</xbys>";
    static constexpr const char* kMale = "男";
    static constexpr const char* kFemale = "女";
    // The word of a forbidden period; any other cell text allows it.
    static constexpr const char* kForbiddenWord = "禁止";

    explicit CSex_Limit(IUserDialog& dialog);

    void Load();
    // Reads the Level section into the level and sets the valid flag.
    void LoadLevel();

    int GetLevel() const { return m_nLevel; }
    // The first element whose sex name equals the text exactly.
    bool Find(const std::string& sex, const CSex_Limit_Element*& element) const;
    // Whether a teacher of that sex may teach in that day and period. A
    // level below the threshold, or a sex that is neither "男" nor "女",
    // allows it; a day or period out of range does not.
    bool CanPlace(const std::string& sex, int day, int period, int threshold) const;
    // Every period of the week where CanPlace allows a teacher of that sex.
    wug::WeekMask AllowedWeek(const std::string& sex, int threshold) const;

private:
    IUserDialog& m_dialog;
    int m_nLevel = -1;
};
