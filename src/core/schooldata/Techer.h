#pragma once

#include "foundation/Base.h"
#include "schooldata/FieldLineFile.h"

#include <string>
#include <unordered_map>

class IUserDialog;
class CTecher_Element;

// The teachers, read from JSDAWH.txt. Numbers are compared byte for byte.
class CTecher : public CBase {
public:
    static constexpr const char* kFileName = "JSDAWH.txt";
    static constexpr int kLineLimit = 2000;
    // The teacher records form's reading of the file.
    static constexpr int kFormLineLimit = 2000;
    // The longest number and name a teacher may have, in characters: the
    // forms take no more, and neither does an import. The teaching
    // assignments hold the same number and name.
    static constexpr int kMaxIdChars = 20;
    static constexpr int kMaxNameChars = 30;
    // The earliest year of birth an import takes (the latest is the
    // current year).
    static constexpr int kEarliestBirthYear = 1900;
    // The file's tags and fields: number, name, year of birth, sex.
    static constexpr CFieldLineFile kFile {"<techerinfo>", "</techerinfo>", 4};

    explicit CTecher(IUserDialog& dialog);

    void Load();

    bool GetName(const std::string& id, std::string& name) const;
    // The name a timetable page of the teacher is captioned with: his name,
    // followed by his number as in 张伟(017) when another number has a
    // teacher of the same name. Empty, and false, for a number without a
    // record.
    bool GetCaption(const std::string& id, std::string& caption) const;
    bool GetBirthYear(const std::string& id, int& year) const;
    bool GetSex(const std::string& id, std::string& sex) const;
    bool GetTeacherAt(int index, std::string& id, std::string& name, int& year,
                      std::string& sex) const;
    // The line of JSDAWH.txt the record at `index` was read from (0: none).
    int GetFileLineAt(int index) const;

private:
    const CTecher_Element* Find(const std::string& id) const;

    IUserDialog& m_dialog;
    // The first teacher of every number, as read; consulted only while the
    // table holds what Load read.
    std::unordered_map<std::string, int> m_FirstById;
    int m_nIndexedCount = -1;
};
