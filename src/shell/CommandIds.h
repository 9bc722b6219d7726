#pragma once

#include "FormIds.h"

// Command numbers of the menu and the toolbar, and of the controls of the
// main window.
namespace wug::cmd {

// The forms of "数据维护", from the forms' own list.
inline constexpr int kClassCounts = CommandOf(EForm::ClassCounts);
inline constexpr int kTeachers = CommandOf(EForm::Teachers);
inline constexpr int kLessonCounts = CommandOf(EForm::LessonCounts);
inline constexpr int kAssignments = CommandOf(EForm::Assignments);
inline constexpr int kSelfStudy = CommandOf(EForm::SelfStudy);
inline constexpr int kSubjectPeriods = CommandOf(EForm::SubjectPeriods);
inline constexpr int kGender = CommandOf(EForm::Gender);
inline constexpr int kOtherLimits = CommandOf(EForm::OtherLimits);
inline constexpr int kTeacherTimes = CommandOf(EForm::TeacherTimes);
inline constexpr int kDoubleLessons = CommandOf(EForm::DoubleLessons);
inline constexpr int kTeacherDayCaps = CommandOf(EForm::TeacherDayCaps);
inline constexpr int kExclusiveTeachers = CommandOf(EForm::ExclusiveTeachers);
inline constexpr int kGenerate = 32780;        // 生成课程表
inline constexpr int kAdjust = 32782;          // 调整课程表
inline constexpr int kQueryClass = 32783;      // 查询班级课程表
inline constexpr int kQueryTeacher = 32784;    // 查询个人课程表
inline constexpr int kOptimise = 32815;        // 优化课程表
inline constexpr int kAbout = 32817;           // 关于 课程表
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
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
inline constexpr int kRedoExchange = 33005; // 重做交换
inline constexpr int kExportExcel = 33006; // 导出Excel…
inline constexpr int kViewBackups = 33008; // 查看备份…
inline constexpr int kCheckData = 33010;   // 检查数据
inline constexpr int kCoverDesk = 33070;   // 调代课…
inline constexpr int kFitPage = 33030;     // 适合窗口: a whole page in the view
inline constexpr int kOpenSchool = 33040;  // 打开学校…
inline constexpr int kNewSchool = 33041;   // 新建学校…
inline constexpr int kOpenExample = 33042; // 打开示例学校…
inline constexpr int kImportWorkbook = 33043;   // 从Excel导入…
inline constexpr int kExportSchoolData = 33044; // 导出学校数据…
inline constexpr int kManual = 33060;      // 使用说明 (F1)
// The recent schools, numbered as the platform's recent-file entries.
inline constexpr int kRecentSchool1 = 57616;
inline constexpr int kRecentSchoolCount = 4;

// Controls of the main window.
inline constexpr int kStopButton = 104;
inline constexpr int kGradeList = 105;
inline constexpr int kClassList = 106;
inline constexpr int kTeacherList = 107;

} // namespace wug::cmd
