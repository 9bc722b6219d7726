#pragma once

#include "MaintenanceForm.h"

#include <array>
#include <string>

class QLineEdit;

// "其他约束": the age rule for women and men, the physical education limits
// and the music limit with their levels: ten numbers stored in QTYS.txt.
// While the form is open Enter moves on to the next field as Tab does.
class CQtys : public CMaintenanceForm {
    Q_OBJECT
public:
    // The fields in the order of the file's value lines.
    enum EField {
        kAgeLevel, kPELevel, kMusicLevel, kFemaleAge, kFemaleLessonLimit, kMaleAge,
        kMaleLessonLimit, kPESchoolMax, kPEGradeMax, kMusicSchoolMax, kFieldCount
    };
    static constexpr int kFieldIds[kFieldCount] = {1028, 1029, 1030, 1059, 1060,
                                                   1061, 1062, 1063, 1064, 1065};
    static constexpr int kLineLimit = 999;

    CQtys(IUserDialog& dialog, QWidget* parent = nullptr);
    ~CQtys() override;

    QLineEdit* Field(EField field) const { return m_pEdits[field]; }

    void Discard(); // "放弃"
    bool Store();   // "存储"

protected:
    QString ContentSnapshot() const override;

private:
    bool Read();
    void ShowFields();
    bool TakeFields();

    std::string m_Path;
    std::array<int, kFieldCount> m_Values {};
    std::array<QLineEdit*, kFieldCount> m_pEdits {};
};
