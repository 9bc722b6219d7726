#pragma once

#include "foundation/Base.h"
#include "schooldata/FieldLineFile.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

class IClock;
class IUserDialog;
class CTecher_Course_Element;

// Who teaches what to which class, read from JSRKWH.txt; during a run also
// the count of placed lessons per assignment, the teacher blacklist and the
// random choice of a teacher.
class CTecher_Course : public CBase {
public:
    static constexpr const char* kFileName = "JSRKWH.txt";
    static constexpr int kLineLimit = 2000;
    // The teaching assignment form's reading of the file.
    static constexpr int kFormLineLimit = 2000;
    // The file's tags and fields: teacher number, teacher name, grade name,
    // class ("3班"), subject, weekly lessons.
    static constexpr CFieldLineFile kFile {"<techerkc>", "</techerkc>", 6};

    CTecher_Course(IUserDialog& dialog, IClock& clock);

    void Load();

    bool Find(const std::string& id, int grade, int classNo, const std::string& subject,
              const CTecher_Course_Element*& assignment) const;
    bool Find(const std::string& id, int grade, int classNo, const std::string& subject,
              CTecher_Course_Element*& assignment);
    bool AddLesson(const std::string& id, int grade, int classNo, const std::string& subject);
    bool RemoveLesson(const std::string& id, int grade, int classNo, const std::string& subject);

    void Blacklist(const std::string& id) { m_Blacklist.push_back(id); }
    void ClearBlacklist() { m_Blacklist.clear(); }
    bool IsBlacklisted(const std::string& id) const;

    // The draws count only assignments with at least `lessonsLeft` lessons
    // still to place (2 for a double lesson).
    bool CountTeachers(int grade, int classNo, const std::string& subject, int& count,
                       bool skipBlacklisted, int lessonsLeft = 1) const;
    bool PickTeacher(int grade, int classNo, const std::string& subject, int randomValue,
                     const CTecher_Course_Element*& assignment, int lessonsLeft = 1) const;
    bool PickRandomTeacher(int grade, int classNo, const std::string& subject, std::string& id,
                           int lessonsLeft = 1);

    bool GetAssignmentAt(int index, const CTecher_Course_Element*& assignment) const;

    // The assignments that give lessons (one or more a week), by grade,
    // class and subject, each list in file order.
    using ClassSubject = std::tuple<int, int, std::string>;
    std::map<ClassSubject, std::vector<const CTecher_Course_Element*>> GivingByClass() const;

    int GetPickCounter() const { return m_nPickCounter; }

private:
    // The index of the first assignment matching all four, or -1.
    int IndexOf(const std::string& id, int grade, int classNo, const std::string& subject) const;
    bool Counts(const CTecher_Course_Element& element, int grade, int classNo,
                const std::string& subject, bool skipBlacklisted, int lessonsLeft) const;

    IUserDialog& m_dialog;
    IClock& m_clock;
    int m_nPickCounter = 0;
    std::vector<std::string> m_Blacklist;
};
