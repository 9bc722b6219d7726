#pragma once

class QWidget;

// Opens the maintenance form of a command of the menu "数据维护" (32771 to
// 32779) modally and destroys it when it closes. False for any other id.
bool OpenMaintenanceForm(int commandId, QWidget* parent);
