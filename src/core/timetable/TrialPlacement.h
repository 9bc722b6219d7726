#pragma once

#include "timetable/Course_Element.h"

#include <string>

// Two cells of a timetable tried with other lessons: what they hold is
// kept, and put back when the trial ends, whichever way the checks made
// while it lasted ended. Their marks are not touched.
class CTrialPlacement {
public:
    CTrialPlacement(SCourseCell& first, SCourseCell& second)
        : m_first(first)
        , m_second(second)
        , m_firstTeacher(first.TeacherId)
        , m_firstSubject(first.Subject)
        , m_secondTeacher(second.TeacherId)
        , m_secondSubject(second.Subject)
    {
    }
    ~CTrialPlacement()
    {
        Put(m_first, m_firstTeacher, m_firstSubject);
        Put(m_second, m_secondTeacher, m_secondSubject);
    }
    CTrialPlacement(const CTrialPlacement&) = delete;
    CTrialPlacement& operator=(const CTrialPlacement&) = delete;

    // The first cell holds the second's lesson, the second cell none.
    void SecondIntoFirst()
    {
        Put(m_first, m_secondTeacher, m_secondSubject);
        Put(m_second, std::string(), std::string());
    }
    // The second cell holds the first's lesson, the first cell none.
    void FirstIntoSecond()
    {
        Put(m_second, m_firstTeacher, m_firstSubject);
        Put(m_first, std::string(), std::string());
    }

private:
    static void Put(SCourseCell& cell, const std::string& teacherId, const std::string& subject)
    {
        cell.TeacherId = teacherId;
        cell.Subject = subject;
    }

    SCourseCell& m_first;
    SCourseCell& m_second;
    const std::string m_firstTeacher;
    const std::string m_firstSubject;
    const std::string m_secondTeacher;
    const std::string m_secondSubject;
};
