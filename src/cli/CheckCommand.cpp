#include "CheckCommand.h"

#include "ConsoleDialog.h"

#include "schooldata/Class_Num.h"

#include <ostream>

CCheckCommand::CCheckCommand(CConsoleDialog& dialog, std::ostream& out)
    : m_dialog(dialog)
    , m_out(out)
{
}

int CCheckCommand::Run()
{
    CClass_Num classes(m_dialog);
    return classes.IsValid() ? 0 : 2;
}
