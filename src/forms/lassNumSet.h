#pragma once

#include "MaintenanceForm.h"

#include "foundation/PublicOperation.h"

#include <array>
#include <string>

class QLineEdit;

// "设置各年级班数": the class count of every grade and the liberal-arts
// classes of 高二 and 高三, stored in BJSWH.txt.
class ClassNumSet : public CMaintenanceForm {
    Q_OBJECT
public:
    static constexpr int kCountIds[6] = {1000, 1001, 1002, 1003, 1004, 1005};
    static constexpr int kLiberal5Id = 1073;
    static constexpr int kLiberal6Id = 1012;
    // The counts accepted as typed, and when stored.
    static constexpr int kTypedMax = 20;
    static constexpr int kStoredMax = 30;

    ClassNumSet(IUserDialog& dialog, QWidget* parent = nullptr);
    ~ClassNumSet() override;

    // "存储": takes the fields over and writes the file.
    bool Store();

protected:
    QString ContentSnapshot() const override;

private:
    bool Load();
    void CheckLiberalArtsField(QLineEdit* field);

    CPublicOperation m_PublicOperation;
    std::string m_Path;
    std::array<QLineEdit*, 6> m_pCounts {};
    QLineEdit* m_pLiberal5 = nullptr;
    QLineEdit* m_pLiberal6 = nullptr;
};
