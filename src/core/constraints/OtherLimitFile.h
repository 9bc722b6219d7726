#pragma once

#include "constraints/GridFileReader.h"

#include <array>
#include <string>

class IUserDialog;

// The one home of QTYS.txt: "<qtys>", ten value lines, "</qtys>". The
// other-constraints table and form read and write the file only through it.
class COtherLimitFile {
public:
    static constexpr const char* kStartTag = "<qtys>";
    static constexpr const char* kEndTag = "</qtys>";
    static constexpr int kLineLimit = 999;

    // The value lines in file order.
    enum EValue {
        kAgeLevel, kPELevel, kMusicLevel, kFemaleAge, kFemaleLessonLimit, kMaleAge,
        kMaleLessonLimit, kPESchoolMax, kPEGradeMax, kMusicSchoolMax, kValueCount
    };
    using Values = std::array<int, kValueCount>;

    // Sets the values the file gives, in order; the others keep what they
    // hold. The file is damaged unless "<qtys>" is followed by exactly ten
    // integer lines and "</qtys>" among its first 999 lines; `onDamage`
    // says what a damaged file gets.
    static CGridFileReader::EOutcome Read(IUserDialog& dialog, const std::string& path,
                                          CGridFileReader::EOnDamage onDamage, Values& values);
    // The twelve lines, each ending in a line feed.
    static std::string Format(const Values& values);
};
