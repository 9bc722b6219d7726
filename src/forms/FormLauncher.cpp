#include "FormLauncher.h"

bool OpenMaintenanceForm(int commandId, QWidget* parent)
{
    (void)parent;
    (void)commandId;
    return false; // the forms are added here one by one
}
