#include "constraints/TeacherTimeFile.h"

#include "constraints/GridFileReader.h"
#include "constraints/Teacher_Time_Limit.h"
#include "foundation/DataFolder.h"
#include "foundation/TextFileWriter.h"

#include <algorithm>

STeacherTimeContent CTeacherTimeFile::ContentOf(const CTeacher_Time_Limit& table)
{
    STeacherTimeContent content;
    content.level = table.GetLevel();
    for (const auto& section : table.Sections()) {
        auto same = [&](const STeacherTimeContent::STeacher& t) { return t.teacherId == section.teacherId; };
        const auto found = std::find_if(content.teachers.begin(), content.teachers.end(), same);
        if (found == content.teachers.end())
            content.teachers.push_back({section.teacherId, section.blocked});
        else
            found->blocked |= section.blocked;
    }
    return content;
}

std::string CTeacherTimeFile::Format(const STeacherTimeContent& content)
{
    std::string text = std::string(CTeacher_Time_Limit::kOuterStartTag) + "\n";
    text += std::string(CGridFileReader::kLevelStartTag) + "\n" + std::to_string(content.level) + "\n"
        + CGridFileReader::kLevelEndTag + "\n";
    for (const auto& teacher : content.teachers) {
        if ((teacher.blocked & wug::kWholeWeek) == 0)
            continue;
        text += CGridFileReader::StartTagOf(teacher.teacherId) + "\n";
        for (int period = 1; period <= wug::kPeriodCount; ++period) {
            text += '\t';
            text += wug::PeriodName(period);
            text += '\t';
            for (int day = 1; day <= wug::kDayCount; ++day) {
                if (teacher.blocked & wug::SlotBit(day, period))
                    text += CTeacher_Time_Limit::kBlockedWord;
                text += '\t';
            }
            text += '\n';
        }
        text += CGridFileReader::EndTagOf(teacher.teacherId) + "\n";
    }
    text += std::string(CTeacher_Time_Limit::kOuterEndTag) + "\n";
    return text;
}

bool CTeacherTimeFile::Write(IUserDialog& dialog, const STeacherTimeContent& content)
{
    return CTextFileWriter::Write(dialog, CDataFolder::PathOf(CTeacher_Time_Limit::kFileName),
                                  Format(content));
}
