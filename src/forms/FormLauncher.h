#pragma once

#include <memory>

class CMaintenanceForm;
class IUserDialog;
class QWidget;

// Start-up of the forms: clears the Enter routing switches and the sort
// direction of the teacher list, and puts the Enter filter on the
// application.
void InitMaintenanceForms();

// The maintenance form of a command of the menu "数据维护" (32771 班数维护,
// 32772 教师档案, 32773 课时数维护, 32774 教师任课情况维护, 32775 自习课约束,
// 32777 科目课次约束, 32778 性别约束, 32779 其他约束, 33007 教师时间约束,
// 33009 连堂约束), built and so having read its file; none for any other id.
// A form whose file could not be read is already closed (IsClosed).
std::unique_ptr<CMaintenanceForm> CreateMaintenanceForm(int commandId, IUserDialog& dialog,
                                                        QWidget* parent);

// Opens the maintenance form of a command of the menu "数据维护" (the ids
// above) modally and destroys it when it closes. False for any other id.
bool OpenMaintenanceForm(int commandId, QWidget* parent);
// The same with the given message boxes.
bool OpenMaintenanceForm(int commandId, QWidget* parent, IUserDialog& dialog);
