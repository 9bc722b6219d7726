#pragma once

#include "constraints/Table.h"

#include <string>

// The periods of one subject: 1 = the subject may be placed there,
// 0 = it may not.
class CCourse_Limit_Element : public CTable {
public:
    std::string m_Subject; // as the subject list spells it
};
