#pragma once

#include "foundation/BaseElement.h"

#include <memory>
#include <vector>

// The table container every data table derives from: a valid flag and an
// owning, ordered array of element records.
class CBase {
public:
    CBase() = default;
    CBase(const CBase&) = delete;
    CBase& operator=(const CBase&) = delete;
    virtual ~CBase();

    bool IsValid() const { return m_bValid; }
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // Removes the elements one by one from the front and destroys each.
    void DeleteAll();

protected:
    void SetValid(bool valid) { m_bValid = valid; }

    const CBaseElement* ElementAt(int index) const
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return m_elements[static_cast<std::size_t>(index)].get();
    }
    CBaseElement* ElementAt(int index)
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        return m_elements[static_cast<std::size_t>(index)].get();
    }
    // A const table hands out const elements.
    template <class E> const E* At(int index) const
    {
        return static_cast<const E*>(ElementAt(index));
    }
    template <class E> E* At(int index) { return static_cast<E*>(ElementAt(index)); }

    // Appends an element and hands it back.
    template <class E> E& Append(std::unique_ptr<E> element)
    {
        E& ref = *element;
        m_elements.push_back(std::move(element));
        return ref;
    }
    template <class E> E& AppendNew() { return Append(std::make_unique<E>()); }

    void RemoveAt(int index);

private:
    bool m_bValid = true;
    std::vector<std::unique_ptr<CBaseElement>> m_elements;
};
