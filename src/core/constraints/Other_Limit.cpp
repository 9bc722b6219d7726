#include "constraints/Other_Limit.h"

#include "constraints/OtherLimitFile.h"
#include "constraints/Sex_Limit.h"
#include "foundation/DataFolder.h"
#include "foundation/Vocabulary.h"
#include "foundation/TextRules.h"

#include <string>

COther_Limit::COther_Limit(IUserDialog& dialog)
    : m_dialog(dialog)
{
    Load();
}

void COther_Limit::Load()
{
    COtherLimitFile::Values values {};
    values[COtherLimitFile::kAgeLevel] = MaleAgeLevel;
    values[COtherLimitFile::kPELevel] = PELevel;
    values[COtherLimitFile::kMusicLevel] = MusicLevel;
    values[COtherLimitFile::kFemaleAge] = FemaleAge;
    values[COtherLimitFile::kFemaleLessonLimit] = FemaleLessonLimit;
    values[COtherLimitFile::kMaleAge] = MaleAge;
    values[COtherLimitFile::kMaleLessonLimit] = MaleLessonLimit;
    values[COtherLimitFile::kPESchoolMax] = PESchoolMax;
    values[COtherLimitFile::kPEGradeMax] = PEGradeMax;
    values[COtherLimitFile::kMusicSchoolMax] = MusicSchoolMax;
    const auto outcome = COtherLimitFile::Read(m_dialog, CDataFolder::PathOf(kFileName),
                                               CGridFileReader::EOnDamage::Report, values);
    // The one age level serves men and women alike.
    MaleAgeLevel = FemaleAgeLevel = values[COtherLimitFile::kAgeLevel];
    PELevel = values[COtherLimitFile::kPELevel];
    MusicLevel = values[COtherLimitFile::kMusicLevel];
    FemaleAge = values[COtherLimitFile::kFemaleAge];
    FemaleLessonLimit = values[COtherLimitFile::kFemaleLessonLimit];
    MaleAge = values[COtherLimitFile::kMaleAge];
    MaleLessonLimit = values[COtherLimitFile::kMaleLessonLimit];
    PESchoolMax = values[COtherLimitFile::kPESchoolMax];
    PEGradeMax = values[COtherLimitFile::kPEGradeMax];
    MusicSchoolMax = values[COtherLimitFile::kMusicSchoolMax];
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
    // day holds more lessons than the week has periods.
    for (int count = 1; count <= wug::kSlotCount + 1; ++count) {
        const bool violated = sex == CSex_Limit::kMale ? MaleAgeViolated(age, count, threshold)
                                         : FemaleAgeViolated(age, count, threshold);
        if (violated)
            return count - 1;
    }
    return none;
}
