#pragma once

#include "PeriodGridForm.h"

#include <string>

class QRadioButton;

// "性别约束": the periods in which men ("男") and those in which women
// ("女") teachers may not teach ("禁止"), one grid at a time, and the one
// level of the constraint; stored section by section in XBYS.txt.
class CXbys : public CPeriodGridForm {
    Q_OBJECT
public:
    static constexpr int kMaleId = 1025;
    static constexpr int kFemaleId = 1026;
    static constexpr int kCursorId = 162;

    CXbys(IUserDialog& dialog, QWidget* parent = nullptr);

    const std::string& Sex() const { return m_Sex; }
    QRadioButton* MaleButton() const { return m_pMale; }
    QRadioButton* FemaleButton() const { return m_pFemale; }

    void SwitchSex(const std::string& sex); // a radio button
    void Reload();                          // "放弃"
    bool Store();                           // "存储"

private:
    void CheckSexButton();

    std::string m_Sex;
    QRadioButton* m_pMale = nullptr;
    QRadioButton* m_pFemale = nullptr;
};
