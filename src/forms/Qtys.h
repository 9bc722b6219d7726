#pragma once

#include "MaintenanceForm.h"

#include "constraints/OtherLimitFile.h"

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
    using EField = COtherLimitFile::EValue;
    static constexpr EField kAgeLevel = COtherLimitFile::kAgeLevel;
    static constexpr EField kPELevel = COtherLimitFile::kPELevel;
    static constexpr EField kMusicLevel = COtherLimitFile::kMusicLevel;
    static constexpr EField kFemaleAge = COtherLimitFile::kFemaleAge;
    static constexpr EField kFemaleLessonLimit = COtherLimitFile::kFemaleLessonLimit;
    static constexpr EField kMaleAge = COtherLimitFile::kMaleAge;
    static constexpr EField kMaleLessonLimit = COtherLimitFile::kMaleLessonLimit;
    static constexpr EField kPESchoolMax = COtherLimitFile::kPESchoolMax;
    static constexpr EField kPEGradeMax = COtherLimitFile::kPEGradeMax;
    static constexpr EField kMusicSchoolMax = COtherLimitFile::kMusicSchoolMax;
    static constexpr int kFieldCount = COtherLimitFile::kValueCount;
    static constexpr int kFieldIds[kFieldCount] = {1028, 1029, 1030, 1059, 1060,
                                                   1061, 1062, 1063, 1064, 1065};
    static constexpr int kLineLimit = COtherLimitFile::kLineLimit;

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
    COtherLimitFile::Values m_Values {};
    std::array<QLineEdit*, kFieldCount> m_pEdits {};
};
