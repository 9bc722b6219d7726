#pragma once

#include "schooldata/CoverRecords.h"

#include <QUndoCommand>

#include <functional>
#include <vector>

class IUserDialog;

// One change of the day's covers on the undo stack (代课, 调课, 自习, 撤销,
// 自动安排): the records of DKJL.txt before and after it. Doing and undoing
// both write the whole file at once. A first write that fails makes the
// command obsolete (the stack drops it, nothing changed); `stored` is told
// after each write whether it went through.
class CCoverRecordsCommand : public QUndoCommand {
public:
    using Stored = std::function<void(bool ok)>;

    CCoverRecordsCommand(IUserDialog& dialog, const QString& text,
                         std::vector<SCoverRecord> before, std::vector<SCoverRecord> after,
                         Stored stored);

    void redo() override;
    void undo() override;

    const std::vector<SCoverRecord>& Before() const { return m_Before; }
    const std::vector<SCoverRecord>& After() const { return m_After; }

private:
    bool Write(const std::vector<SCoverRecord>& records);

    IUserDialog& m_dialog;
    std::vector<SCoverRecord> m_Before;
    std::vector<SCoverRecord> m_After;
    Stored m_Stored;
    bool m_bDone = false;
};
