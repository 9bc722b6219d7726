#pragma once

// Command numbers of the menu and the toolbar, and of the notifications
// between the main window and the view.
namespace wug::cmd {

inline constexpr int kClassCounts = 32771;     // 班数维护
inline constexpr int kTeachers = 32772;        // 教师档案
inline constexpr int kLessonCounts = 32773;    // 课时数维护
inline constexpr int kAssignments = 32774;     // 教师任课情况维护
inline constexpr int kSelfStudy = 32775;       // 自习课约束
inline constexpr int kSubjectPeriods = 32777;  // 科目课次约束
inline constexpr int kGender = 32778;          // 性别约束
inline constexpr int kOtherLimits = 32779;     // 其他约束
inline constexpr int kGenerate = 32780;        // 生成课程表
inline constexpr int kAdjust = 32782;          // 调整课程表
inline constexpr int kQueryClass = 32783;      // 查询班级课程表
inline constexpr int kQueryTeacher = 32784;    // 查询个人课程表
inline constexpr int kEmblemStart = 32787;     // 启动
inline constexpr int kEmblemStop = 32788;      // 停止
inline constexpr int kOptimise = 32815;        // 优化课程表
inline constexpr int kAbout = 32817;           // 关于 课程表
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintDirect = 57608;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kAppAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kToolBar = 59392;
inline constexpr int kStatusBar = 59393;

// Commands of this program beyond the original menu.
inline constexpr int kStepPause = 33001;   // 每步暂停 10 毫秒
inline constexpr int kUndoExchange = 33002; // 撤销交换
inline constexpr int kExportPdf = 33003;   // 导出PDF…
inline constexpr int kTimeLimit = 33004;   // 排课时限…
inline constexpr int kExportExcel = 33005; // 导出Excel…

// Controls of the main window.
inline constexpr int kStopButton = 104;
inline constexpr int kGradeList = 105;
inline constexpr int kClassList = 106;
inline constexpr int kTeacherList = 107;

} // namespace wug::cmd

// The two notifications: to the main window (which selectors or which stop
// button to show) and to the view (what to draw; 91: a run has ended).
inline constexpr int WM_FRAME_MODE = 1024 + 1001;
inline constexpr int WM_VIEW_MODE = 1024 + 1002;
