#pragma once

#include "MaintenanceForm.h"

#include "foundation/PublicOperation.h"
#include "schooldata/Course_Num.h"

#include <string>

class CEnableEditListCtrl;

// "课时数维护": the weekly lessons of every subject in every grade and
// stream, edited in place in a grid of 15 rows by 8 columns and stored in
// KSWH.txt.
class CKsNumSet : public CMaintenanceForm {
    Q_OBJECT
public:
    static constexpr int kGridId = 1016;
    static constexpr int kCursorId = 159;
    static constexpr int kFormLineLimit = CCourse_Num::kFormLineLimit;

    CKsNumSet(IUserDialog& dialog, QWidget* parent = nullptr);

    CEnableEditListCtrl* Grid() const { return m_pGrid; }

    // "存储" and "放弃".
    bool Store();
    void Discard();

protected:
    QString ContentSnapshot() const override;

private:
    bool Load();

    CPublicOperation m_PublicOperation;
    std::string m_Path;
    CEnableEditListCtrl* m_pGrid = nullptr;
};
