#pragma once

#include <string>

class IUserDialog;

// The other constraints: the lesson load of older men and women teachers,
// and how many classes may have physical education or music in one period.
// Three levels: the age rule, physical education and music. Read from
// QTYS.txt. Fields the file does not set are 0.
class COther_Limit {
public:
    static constexpr const char* kFileName = "QTYS.txt";

    explicit COther_Limit(IUserDialog& dialog);
    COther_Limit(const COther_Limit&) = delete;
    COther_Limit& operator=(const COther_Limit&) = delete;

    void Load();

    // A query answering true means the placement breaks the rule. Ages and
    // class counts break it above their limit, lesson counts from the limit on.
    bool MaleAgeViolated(int age, int lessons, int threshold) const;
    bool FemaleAgeViolated(int age, int lessons, int threshold) const;
    bool PEViolated(int schoolCount, int gradeCount, int threshold) const;
    // The most lessons a day the age rule leaves a teacher of that sex ("男"
    // or any other) and age, or `none` when it leaves any number.
    int MostLessonsADay(const std::string& sex, int age, int threshold, int none) const;
    bool MusicViolated(int schoolCount, int threshold) const;

    bool IsValid() const { return m_bValid; }
    int GetAgeLevel() const { return MaleAgeLevel; }
    int GetFemaleAgeLevel() const { return FemaleAgeLevel; }
    int GetPELevel() const { return PELevel; }
    int GetMusicLevel() const { return MusicLevel; }
    int GetMaleAge() const { return MaleAge; }
    int GetMaleLessonLimit() const { return MaleLessonLimit; }
    int GetFemaleAge() const { return FemaleAge; }
    int GetFemaleLessonLimit() const { return FemaleLessonLimit; }
    int GetPESchoolMax() const { return PESchoolMax; }
    int GetPEGradeMax() const { return PEGradeMax; }
    int GetMusicSchoolMax() const { return MusicSchoolMax; }

private:
    IUserDialog& m_dialog;

    int MaleAge = 0;
    int MaleLessonLimit = 0;
    int MaleAgeLevel = 0;
    int FemaleAge = 0;
    int FemaleLessonLimit = 0;
    int FemaleAgeLevel = 0;
    int PESchoolMax = 0;
    int PEGradeMax = 0;
    int PELevel = 0;
    int MusicSchoolMax = 0;
    int MusicLevel = 0;

    bool m_bValid = true;
};
