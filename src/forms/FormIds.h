#pragma once

// The maintenance forms, by the command ids of their entries in the menu
// "数据维护": the one list the window's menu and the form launcher share.
enum class EForm : int {
    ClassCounts = 32771,    // 班数维护
    Teachers = 32772,       // 教师档案
    LessonCounts = 32773,   // 课时数维护
    Assignments = 32774,    // 教师任课情况维护
    SelfStudy = 32775,      // 自习课约束
    SubjectPeriods = 32777, // 科目课次约束
    Gender = 32778,         // 性别约束
    OtherLimits = 32779,    // 其他约束
    TeacherTimes = 33007,   // 教师时间约束
    DoubleLessons = 33009,  // 连堂约束
    TeacherDayCaps = 33012, // 教师日课量
    ExclusiveTeachers = 33013, // 教师互斥
};

// Every form, in the order of the menu.
inline constexpr EForm kAllForms[] = {EForm::ClassCounts,  EForm::Teachers,
                                      EForm::LessonCounts, EForm::Assignments,
                                      EForm::SelfStudy,    EForm::SubjectPeriods,
                                      EForm::Gender,       EForm::OtherLimits,
                                      EForm::TeacherTimes, EForm::DoubleLessons,
                                      EForm::TeacherDayCaps, EForm::ExclusiveTeachers};

constexpr int CommandOf(EForm form)
{
    return static_cast<int>(form);
}
