#include "constraints/FixedLessons.h"

#include "foundation/DataFolder.h"
#include "foundation/LineReader.h"
#include "foundation/Messages.h"
#include "foundation/TextFileWriter.h"
#include "foundation/TextRules.h"
#include "schooldata/Class_Num.h"

#include <algorithm>

CFixedLessons::CFixedLessons(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void CFixedLessons::Load()
{
    m_bValid = true;
    m_bPresent = false;
    m_Lessons.clear();
    const std::string path = CDataFolder::PathOf(kFileName);
    CLineReader probe;
    if (!probe.Open(path) && probe.IsAbsent())
        return; // optional: nothing is fixed
    // Something is there: a folder or a pipe in its place, a file in UTF-8
    // or cut short is a fault, never taken as no file. The reading says
    // what keeps it from being read.
    m_bPresent = true;
    const auto outcome = kFile.Read(
        m_dialog, path, kLineLimit, [&] { m_Lessons.clear(); },
        [&](CFieldLineFile::SLine& line) {
            if (line.fields.empty() || std::all_of(line.fields.begin(), line.fields.end(),
                                                   [](const std::string& f) { return f.empty(); }))
                return CFieldLineFile::EStep::Continue;
            if (line.fields.size() < kFile.FieldCount()) {
                line.damage = wug::msg::FieldCount(kFile.FieldCount(), line.fields.size());
                return CFieldLineFile::EStep::Damaged;
            }
            auto field = [&](std::size_t i) {
                return i < line.fields.size() ? wug::Trim(line.fields[i]) : std::string();
            };
            SFixedLesson lesson;
            lesson.gradeName = field(0);
            lesson.classNo = wug::Atoi(field(1));
            lesson.day = wug::Atoi(field(2));
            lesson.period = wug::Atoi(field(3));
            lesson.subject = field(4);
            lesson.teacherId = field(5);
            lesson.line = line.lineNumber;
            m_Lessons.push_back(std::move(lesson));
            return CFieldLineFile::EStep::Continue;
        });
    if (!CTaggedFileReader::IsValidOutcome(outcome)) {
        m_bValid = false;
        m_Lessons.clear();
    }
}

const SFixedLesson* CFixedLessons::Find(const std::string& gradeName, int classNo, int day,
                                        int period) const
{
    for (const SFixedLesson& lesson : m_Lessons)
        if (lesson.SameCell(gradeName, classNo, day, period))
            return &lesson;
    return nullptr;
}

void CFixedLessons::Add(const SFixedLesson& lesson)
{
    for (SFixedLesson& held : m_Lessons)
        if (held.SameCell(lesson.gradeName, lesson.classNo, lesson.day, lesson.period)) {
            held = lesson;
            return;
        }
    m_Lessons.push_back(lesson);
}

bool CFixedLessons::Remove(const std::string& gradeName, int classNo, int day, int period)
{
    const auto before = m_Lessons.size();
    std::erase_if(m_Lessons, [&](const SFixedLesson& lesson) {
        return lesson.SameCell(gradeName, classNo, day, period);
    });
    return m_Lessons.size() != before;
}

CFixedLessons& CFixedLessons::ResolveGrades(const CClass_Num& classes)
{
    for (SFixedLesson& lesson : m_Lessons) {
        int grade = 0;
        lesson.grade = classes.FindGradeNo(lesson.gradeName, grade) ? grade : 0;
    }
    return *this;
}

std::string CFixedLessons::Format(const std::vector<SFixedLesson>& lessons)
{
    std::vector<std::vector<std::string>> rows;
    for (const SFixedLesson& lesson : lessons)
        rows.push_back({lesson.gradeName, std::to_string(lesson.classNo), std::to_string(lesson.day),
                        std::to_string(lesson.period), lesson.subject, lesson.teacherId});
    return kFile.Format(rows);
}

bool CFixedLessons::Store() const
{
    return CTextFileWriter::Write(m_dialog, CDataFolder::PathOf(kFileName), Format(m_Lessons));
}
