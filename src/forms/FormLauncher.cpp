#include "FormLauncher.h"

#include "FormIds.h"

#include "EnterRouter.h"
#include "Jssjys.h"
#include "KsNumSet.h"
#include "Ltys.h"
#include "Jsrkl.h"
#include "Jshc.h"
#include "Kmksys.h"
#include "MessageDialog.h"
#include "Qtys.h"
#include "TecherInfo.h"
#include "Xbys.h"
#include "ZxkYs.h"
#include "lassNumSet.h"
#include "techerKc.h"

void InitMaintenanceForms()
{
    CEnterRouter::Install();
    CTecherInfo::ClearSortDirection();
}

std::unique_ptr<CMaintenanceForm> CreateMaintenanceForm(int commandId, IUserDialog& dialog,
                                                        QWidget* parent)
{
    switch (commandId) {
    case CommandOf(EForm::ClassCounts):
        return std::make_unique<ClassNumSet>(dialog, parent);
    case CommandOf(EForm::Teachers):
        return std::make_unique<CTecherInfo>(dialog, parent);
    case CommandOf(EForm::LessonCounts):
        return std::make_unique<CKsNumSet>(dialog, parent);
    case CommandOf(EForm::Assignments):
        return std::make_unique<CtecherKc>(dialog, parent);
    case CommandOf(EForm::SelfStudy):
        return std::make_unique<CZxkYs>(dialog, parent);
    case CommandOf(EForm::SubjectPeriods):
        return std::make_unique<CKmksys>(dialog, parent);
    case CommandOf(EForm::Gender):
        return std::make_unique<CXbys>(dialog, parent);
    case CommandOf(EForm::OtherLimits):
        return std::make_unique<CQtys>(dialog, parent);
    case CommandOf(EForm::TeacherTimes):
        return std::make_unique<CJssjys>(dialog, parent);
    case CommandOf(EForm::DoubleLessons):
        return std::make_unique<CLtys>(dialog, parent);
    case CommandOf(EForm::TeacherDayCaps):
        return std::make_unique<CJsrkl>(dialog, parent);
    case CommandOf(EForm::ExclusiveTeachers):
        return std::make_unique<CJshc>(dialog, parent);
    default:
        return nullptr;
    }
}

bool OpenMaintenanceForm(int commandId, QWidget* parent, IUserDialog& dialog)
{
    CEnterRouter::EnsureInstalled();
    std::unique_ptr<CMaintenanceForm> form = CreateMaintenanceForm(commandId, dialog, parent);
    if (!form)
        return false;
    if (!form->IsClosed())
        form->exec();
    return true;
}

bool OpenMaintenanceForm(int commandId, QWidget* parent)
{
    CMessageDialog dialog(parent);
    CEnterRouter::EnsureInstalled();
    std::unique_ptr<CMaintenanceForm> form = CreateMaintenanceForm(commandId, dialog, parent);
    if (!form)
        return false;
    // The messages of the open form stand over the form.
    dialog.SetParent(form.get());
    if (!form->IsClosed())
        form->exec();
    return true;
}
