#include "constraints/Other_Limit.h"

#include "constraints/GridFileReader.h"
#include "foundation/DataFolder.h"
#include "foundation/TextRules.h"

#include <iterator>
#include <string>

COther_Limit::COther_Limit(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void COther_Limit::Load()
{
    m_bValid = true;
    // The value lines in file order; the first one, the age level, serves
    // men and women alike.
    int* const fields[] = {&MaleAgeLevel,      &PELevel, &MusicLevel,  &FemaleAge,
                           &FemaleLessonLimit, &MaleAge, &MaleLessonLimit, &PESchoolMax,
                           &PEGradeMax,        &MusicSchoolMax};
    constexpr int kValueLines = static_cast<int>(std::size(fields));

    int k = 0; // value lines read since "<qtys>"
    CGridFileReader reader(m_dialog, CDataFolder::PathOf(kFileName), kLineLimit);
    const auto outcome = reader.ReadSection(
        kStartTag, kEndTag, CGridFileReader::EOnDamage::Report, [&] { k = 0; }, [&] { k = 0; },
        [&](const std::string& line) {
            if (k < kValueLines) {
                const int value = wug::Atoi(line);
                *fields[k] = value;
                if (k == 0)
                    FemaleAgeLevel = value;
                ++k;
            }
            return CGridFileReader::EStep::Continue;
        });
    m_bValid = CGridFileReader::IsValidOutcome(outcome);
}

bool COther_Limit::MaleAgeViolated(int age, int lessons, int threshold) const
{
    return MaleAgeLevel >= threshold && age > MaleAge && lessons >= MaleLessonLimit;
}

bool COther_Limit::FemaleAgeViolated(int age, int lessons, int threshold) const
{
    return FemaleAgeLevel >= threshold && age > FemaleAge && lessons >= FemaleLessonLimit;
}

bool COther_Limit::PEViolated(int schoolCount, int gradeCount, int threshold) const
{
    return PELevel >= threshold && (schoolCount > PESchoolMax || gradeCount > PEGradeMax);
}

bool COther_Limit::MusicViolated(int schoolCount, int threshold) const
{
    return MusicLevel >= threshold && schoolCount > MusicSchoolMax;
}

int COther_Limit::MostLessonsADay(const std::string& sex, int age, int threshold, int none) const
{
    // The rule counts the proposed lesson with the others of the day; no
    // day holds more than 35 lessons.
    for (int count = 1; count <= 36; ++count) {
        const bool violated = sex == "男" ? MaleAgeViolated(age, count, threshold)
                                         : FemaleAgeViolated(age, count, threshold);
        if (violated)
            return count - 1;
    }
    return none;
}
