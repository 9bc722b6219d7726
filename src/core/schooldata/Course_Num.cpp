#include "schooldata/Course_Num.h"

#include "foundation/DataFolder.h"
#include "foundation/Messages.h"
#include "foundation/TaggedFileReader.h"
#include "foundation/TextRules.h"
#include "foundation/UserDialog.h"
#include "foundation/Vocabulary.h"
#include "schooldata/Course_Num_Element.h"

#include <memory>

CCourse_Num::CCourse_Num(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CCourse_Num::Load()
{
    m_Subjects = wug::SplitList(wug::SubjectList);
    m_SubjectRanking = wug::SplitList(wug::SubjectRanking);
    m_nSubjectCount = static_cast<int>(m_Subjects.size());
    SetValid(true);

    std::size_t k = 0;
    const auto outcome = kFile.Read(
        m_dialog, CDataFolder::PathOf(kFileName), kLineLimit,
        [&] {
            DeleteAll();
            k = 0;
        },
        [&](CFieldLineFile::SLine& line) {
            if (k >= m_Subjects.size()) {
                // More lines than subjects: the file is not what the form
                // stores, and no line can be trusted to be its subject's.
                m_dialog.Report(
                    "因读取指定科目失败而导致初始化失败\r\n"
                    + wug::msg::FileText(CDataFolder::PathOf(kFileName), line.lineNumber,
                                         ": " + wug::msg::SurplusLine(m_Subjects.size())));
                return CTaggedFileReader::EStep::StopInvalid;
            }
            // A line cut short would leave grades without their lessons.
            if (line.fields.size() < kFile.FieldCount()) {
                line.damage = wug::msg::FieldCount(kFile.FieldCount(), line.fields.size());
                return CTaggedFileReader::EStep::Damaged;
            }
            const std::string& subject = m_Subjects[k++];
            const auto& fields = line.fields;
            const int fileLine = line.lineNumber;
            std::unique_ptr<CCourse_Num_Element> pending;
            for (std::size_t n = 1; n <= fields.size() && n <= 8; ++n) {
                const int value = wug::Atoi(fields[n - 1]);
                if (n <= 4) {
                    auto& element = AppendNew<CCourse_Num_Element>();
                    element.m_Subject = subject;
                    element.m_nGradeNo = static_cast<int>(n);
                    element.m_nLessons = value;
                    element.m_nFileLine = fileLine;
                } else if (n == 5 || n == 7) {
                    pending = std::make_unique<CCourse_Num_Element>();
                    pending->m_Subject = subject;
                    pending->m_nGradeNo = n == 5 ? 5 : 6;
                    pending->m_nLessons = value;
                    pending->m_nFileLine = fileLine;
                } else {
                    pending->m_nLiberalArtsLessons = value;
                    Append(std::move(pending));
                }
            }
            return CTaggedFileReader::EStep::Continue;
        });
    SetValid(CTaggedFileReader::IsValidOutcome(outcome));
    m_LastBySubjectGrade.clear();
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CCourse_Num_Element>(i);
        m_LastBySubjectGrade[{element->m_Subject, element->m_nGradeNo}] = i;
    }
    m_nIndexedCount = GetCount();
}

bool CCourse_Num::GetSubjectName(int index, std::string& name) const
{
    if (index < 0 || index >= m_nSubjectCount)
        return false;
    name = m_Subjects[static_cast<std::size_t>(index)];
    return true;
}

bool CCourse_Num::GetLessonCount(const std::string& subject, int grade, bool liberalArts,
                                 int& count) const
{
    if (m_nIndexedCount == GetCount()) {
        const auto found = m_LastBySubjectGrade.find({subject, grade});
        if (found == m_LastBySubjectGrade.end())
            return false;
        const auto* element = At<CCourse_Num_Element>(found->second);
        count = liberalArts ? element->m_nLiberalArtsLessons : element->m_nLessons;
        return true;
    }
    bool found = false;
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CCourse_Num_Element>(i);
        if (element->m_Subject == subject && element->m_nGradeNo == grade) {
            count = liberalArts ? element->m_nLiberalArtsLessons : element->m_nLessons;
            found = true;
        }
    }
    return found;
}

int CCourse_Num::GetFileLine(const std::string& subject) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const auto* element = At<CCourse_Num_Element>(i);
        if (element->m_Subject == subject)
            return element->m_nFileLine;
    }
    return 0;
}

int CCourse_Num::GetSubjectRank(const std::string& subject) const
{
    for (std::size_t i = 0; i < m_SubjectRanking.size(); ++i)
        if (m_SubjectRanking[i] == subject)
            return static_cast<int>(i);
    return wug::kUnrankedSubject;
}
