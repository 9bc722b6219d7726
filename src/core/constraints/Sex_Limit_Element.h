#pragma once

#include "constraints/Table.h"

#include <string>

// The periods in which teachers of one sex may not teach: 1 = forbidden,
// 0 = allowed.
class CSex_Limit_Element : public CTable {
public:
    std::string m_Sex; // "男" or "女"
};
