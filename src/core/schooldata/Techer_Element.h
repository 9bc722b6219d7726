#pragma once

#include "foundation/BaseElement.h"

#include <string>

// One teacher: number, name, year of birth and sex.
class CTecher_Element : public CBaseElement {
public:
    int m_nBirthYear = 0;
    std::string m_Sex; // "男" or "女" as chosen in the form
    std::string m_Name;
    std::string m_TeacherId;
    int m_nFileLine = 0; // its line in JSDAWH.txt, 0 when not read from it
};
