#include "schooldata/Techer.h"

#include "foundation/DataFolder.h"
#include "foundation/TextRules.h"
#include "schooldata/Techer_Element.h"

CTecher::CTecher(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CTecher::Load()
{
    SetValid(true);
    const auto outcome = kFile.Read(m_dialog, CDataFolder::PathOf(kFileName), kLineLimit,
                                    [&] { DeleteAll(); },
                                    [&](const CFieldLineFile::SLine& line) {
                                         const auto& fields = line.fields;
                                         auto& element = AppendNew<CTecher_Element>();
                                         if (fields.size() > 0)
                                             element.m_TeacherId = fields[0];
                                         if (fields.size() > 1)
                                             element.m_Name = fields[1];
                                         if (fields.size() > 2)
                                             element.m_nBirthYear = wug::Atoi(fields[2]);
                                         if (fields.size() > 3)
                                             element.m_Sex = fields[3];
                                         element.m_nFileLine = line.lineNumber;
                                         return CTaggedFileReader::EStep::Continue;
                                     });
    SetValid(CTaggedFileReader::IsValidOutcome(outcome));
    m_FirstById.clear();
    for (int i = 0; i < GetCount(); ++i)
        m_FirstById.emplace(At<CTecher_Element>(i)->m_TeacherId, i);
    m_nIndexedCount = GetCount();
}

const CTecher_Element* CTecher::Find(const std::string& id) const
{
    if (m_nIndexedCount == GetCount()) {
        const auto found = m_FirstById.find(id);
        return found == m_FirstById.end() ? nullptr : At<CTecher_Element>(found->second);
    }
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CTecher_Element>(i);
        if (element->m_TeacherId == id)
            return element;
    }
    return nullptr;
}

int CTecher::GetFileLineAt(int index) const
{
    const auto* element = At<CTecher_Element>(index);
    return element ? element->m_nFileLine : 0;
}

bool CTecher::GetName(const std::string& id, std::string& name) const
{
    name.clear();
    const auto* element = Find(id);
    if (!element)
        return false;
    name = element->m_Name;
    return true;
}

bool CTecher::GetCaption(const std::string& id, std::string& caption) const
{
    caption.clear();
    const auto* teacher = Find(id);
    if (!teacher)
        return false;
    caption = teacher->m_Name;
    if (caption.empty())
        return true;
    for (int i = 0; i < GetCount(); ++i) {
        const auto* other = At<CTecher_Element>(i);
        // Only the first record of a number is ever shown for it.
        if (other->m_Name == caption && other->m_TeacherId != id
            && Find(other->m_TeacherId) == other) {
            caption += "(" + id + ")";
            break;
        }
    }
    return true;
}

bool CTecher::GetBirthYear(const std::string& id, int& year) const
{
    year = 0;
    const auto* element = Find(id);
    if (!element)
        return false;
    year = element->m_nBirthYear;
    return true;
}

bool CTecher::GetSex(const std::string& id, std::string& sex) const
{
    sex.clear();
    const auto* element = Find(id);
    if (!element)
        return false;
    sex = element->m_Sex;
    return true;
}

bool CTecher::GetTeacherAt(int index, std::string& id, std::string& name, int& year,
                           std::string& sex) const
{
    const auto* element = At<CTecher_Element>(index);
    if (!element)
        return false;
    id = element->m_TeacherId;
    name = element->m_Name;
    year = element->m_nBirthYear;
    sex = element->m_Sex;
    return true;
}
