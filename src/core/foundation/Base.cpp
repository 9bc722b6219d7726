#include "foundation/Base.h"

CBase::~CBase()
{
    DeleteAll();
}

void CBase::DeleteAll()
{
    // Destroy from the front, in the order the elements were added.
    for (auto& element : m_elements)
        element.reset();
    m_elements.clear();
}

void CBase::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    m_elements.erase(m_elements.begin() + index);
}
