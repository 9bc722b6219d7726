#pragma once

#include "PeriodGridForm.h"

#include "constraints/TeacherTimeFile.h"
#include "foundation/Vocabulary.h"

#include <string>
#include <vector>

class QComboBox;
class QRadioButton;

// "教师时间约束": the periods in which a teacher may not teach ("禁止"),
// one teacher's grid at a time, or the grid of a whole subject group (every
// teacher who teaches the subject, for its weekly meeting), and the one
// level of the constraint; stored as a whole in JSSJYS.txt.
//
// A subject group's grid shows the periods blocked for all its teachers;
// storing it blocks what it shows for each of them and frees only what was
// unmarked in it, so that the teachers' own other periods stay as they are.
class CJssjys : public CPeriodGridForm {
    Q_OBJECT
public:
    static constexpr int kTeacherPickId = 1025;
    static constexpr int kGroupPickId = 1026;
    static constexpr int kNumberId = 1051;
    static constexpr int kNameId = 1050;
    static constexpr int kSubjectId = 1053;
    static constexpr int kHalfDayId = 1060;
    static constexpr int kMarkHalfDayId = 1061;
    static constexpr int kCursorId = 162;
    // The half-days of the week: the morning is periods 1 to 4, the
    // afternoon the rest.
    static constexpr int kLastMorningPeriod = 4;
    static constexpr int kHalfDayCount = 2 * wug::kDayCount;

    enum class EPick { Teacher, SubjectGroup };

    CJssjys(IUserDialog& dialog, QWidget* parent = nullptr);

    EPick Pick() const { return m_Pick; }
    const std::string& TeacherId() const { return m_TeacherId; }
    const std::string& Subject() const { return m_Subject; }
    // The teachers of a subject, each once, in the order of JSRKWH.txt.
    std::vector<std::string> TeachersOf(const std::string& subject) const;

    QRadioButton* TeacherButton() const { return m_pTeacherPick; }
    QRadioButton* GroupButton() const { return m_pGroupPick; }
    QComboBox* NumberBox() const { return m_pNumber; }
    QComboBox* NameBox() const { return m_pName; }
    QComboBox* SubjectBox() const { return m_pSubject; }
    QComboBox* HalfDayBox() const { return m_pHalfDay; }

    // "星期一上午" … "星期五下午" for half-days 0 to 9, and their periods.
    static std::string HalfDayName(int halfDay);
    static wug::WeekMask HalfDayWeek(int halfDay);

    // The clerk's choices; each asks first when edits would be lost.
    void SwitchPick(EPick pick);     // a radio button
    void ChooseTeacher(int index);   // the number or the name box
    void ChooseSubject(int index);   // the subject box
    void MarkHalfDay();              // "标记半天": the chosen half-day
    void Reload();                   // "放弃"
    bool Store();                    // "存储"

private:
    struct STeacherChoice {
        std::string id;
        std::string caption;
    };
    bool Read();
    void FillChoices();
    // The grid and the level of the current choice, from what was read or
    // stored last.
    void ShowChoice();
    void ShowControls();
    wug::WeekMask GridWeek() const;
    void ShowWeek(wug::WeekMask week);
    wug::WeekMask BlockedOf(const std::string& teacherId) const;
    // What the grid shows for the group: the periods all its teachers have blocked.
    wug::WeekMask GroupWeek() const;
    void SetBlocked(STeacherTimeContent& content, const std::string& teacherId,
                    wug::WeekMask blocked) const;

    std::vector<STeacherChoice> m_Teachers;
    std::vector<std::string> m_Subjects;
    std::vector<std::pair<std::string, std::string>> m_SubjectTeachers; // subject, teacher
    STeacherTimeContent m_Content; // as read or stored last
    EPick m_Pick = EPick::Teacher;
    std::string m_TeacherId;
    std::string m_Subject;
    QRadioButton* m_pTeacherPick = nullptr;
    QRadioButton* m_pGroupPick = nullptr;
    QComboBox* m_pNumber = nullptr;
    QComboBox* m_pName = nullptr;
    QComboBox* m_pSubject = nullptr;
    QComboBox* m_pHalfDay = nullptr;
};
