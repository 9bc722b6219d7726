#pragma once

// The rule that keeps a lesson out of a period, in the order the walk asks
// them: the first that refuses decides. None: the lesson may go there.
enum class EPlacementRule {
    None,
    TeacherBusy,   // the teacher has a lesson in another class then
    PartnerBusy,   // 教师互斥: a teacher he never teaches beside has a lesson then
    SubjectPeriod, // 科目节次约束
    Sex,           // 教师性别约束
    BlockedPeriod, // 教师时间约束
    Age,           // 年龄约束: his most lessons a day
    TeacherDay,    // 教师日课量: his most lessons a day and in a row
    AtOnce,        // 体育, 音乐: classes at one time
    Spread,        // 大于5原则
    Pair,          // 4,5节约束
    DoubleLesson   // 连堂约束
};
