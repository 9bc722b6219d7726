#pragma once

#include "foundation/Base.h"
#include "schooldata/FieldLineFile.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class IUserDialog;

// Weekly lesson counts per subject, grade and stream, with the subject list
// and the subject ranking. Read from KSWH.txt.
class CCourse_Num : public CBase {
public:
    static constexpr const char* kFileName = "KSWH.txt";
    static constexpr int kLineLimit = 2000;
    // The reader of the lesson count form takes no more lines.
    static constexpr int kFormLineLimit = 1000;
    // The file's tags and fields: one line per entry of the subject list,
    // with the lessons of 初一, 初二, 初三, 高一, 高二(理), 高二(文), 高三(理)
    // and 高三(文).
    static constexpr CFieldLineFile kFile {"<ksinfo>", "</ksinfo>", 8};

    explicit CCourse_Num(IUserDialog& dialog);

    void Load();

    int GetSubjectCount() const { return m_nSubjectCount; }
    bool GetSubjectName(int index, std::string& name) const;
    bool GetLessonCount(const std::string& subject, int grade, bool liberalArts,
                        int& count) const;
    int GetSubjectRank(const std::string& subject) const;
    // The line of the file that holds the subject's counts (0: not read
    // from the file).
    int GetFileLine(const std::string& subject) const;

private:
    IUserDialog& m_dialog;
    std::vector<std::string> m_Subjects;
    std::vector<std::string> m_SubjectRanking;
    int m_nSubjectCount = 0;
    // The last element of every subject and grade, as read; consulted only
    // while the table holds what Load read.
    std::map<std::pair<std::string, int>, int> m_LastBySubjectGrade;
    int m_nIndexedCount = -1;
};
