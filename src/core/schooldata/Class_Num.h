#pragma once

#include "foundation/Base.h"

#include <string>
#include <vector>

class IUserDialog;
class Class_Num_Element;

// One class as the checks and the completion stage name it.
struct SClassRef {
    int grade = 0;
    int classNo = 0;
    bool liberal = false;
    std::string gradeName; // the grade's number when it has no name
    std::string name;      // "初三(4)班"
};

// How many classes each grade has and which classes of 高二 and 高三 follow
// the liberal-arts stream. Read from BJSWH.txt.
class CClass_Num : public CBase {
public:
    static constexpr const char* kFileName = "BJSWH.txt";
    // The most classes a grade can have, as the class count form allows:
    // a larger count in the file refuses it before any work is sized by it.
    static constexpr int kMaxClassesPerGrade = 20;

    explicit CClass_Num(IUserDialog& dialog);

    void Load();

    int GetGradeCount() const { return m_nGradeCount; }
    bool GetClassCount(int grade, int& count) const;
    bool GetGradeName(int grade, std::string& name) const;
    bool GetLiberalArtsList(int grade, std::string& list) const;
    bool IsLiberalArtsClass(int grade, int classNo) const;
    bool GetGradeAt(int index, int& grade, std::string& name, int& classCount,
                    std::string& list) const;
    bool FindGradeNo(const std::string& name, int& grade) const;
    // Every class of every grade with a class count, in grade and class order.
    std::vector<SClassRef> ListClasses() const;

private:
    const Class_Num_Element* FindGrade(int grade) const;
    void ResetToStart();

    IUserDialog& m_dialog;
    int m_nGradeCount = 0;
};
