#pragma once

// The element record of a table: polymorphic, destroyed by its table.
class CBaseElement {
public:
    CBaseElement() = default;
    CBaseElement(const CBaseElement&) = default;
    CBaseElement& operator=(const CBaseElement&) = default;
    virtual ~CBaseElement() = default;
};
