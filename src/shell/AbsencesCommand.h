#pragma once

#include "schooldata/Absences.h"

#include <QUndoCommand>

#include <functional>
#include <vector>

class IUserDialog;

// One change of the absences on the undo stack (an absence added, changed
// or removed): the records of QJDJ.txt before and after it, each write of
// the whole file at once, as CCoverRecordsCommand does for DKJL.txt.
class CAbsencesCommand : public QUndoCommand {
public:
    using Stored = std::function<void(bool ok)>;

    CAbsencesCommand(IUserDialog& dialog, const QString& text, std::vector<SAbsence> before,
                     std::vector<SAbsence> after, Stored stored);

    void redo() override;
    void undo() override;

private:
    bool Write(const std::vector<SAbsence>& records);

    IUserDialog& m_dialog;
    std::vector<SAbsence> m_Before;
    std::vector<SAbsence> m_After;
    Stored m_Stored;
    bool m_bDone = false;
};
