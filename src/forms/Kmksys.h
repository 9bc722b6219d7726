#pragma once

#include "PeriodGridForm.h"

class QComboBox;

// "科目课次约束": subject by subject, the periods of the week in which the
// subject may be placed ("允许"), and the one level of the constraint;
// stored section by section in KMKCYS.txt.
class CKmksys : public CPeriodGridForm {
    Q_OBJECT
public:
    static constexpr int kSubjectId = 1022;
    static constexpr int kCursorId = 161;

    CKmksys(IUserDialog& dialog, QWidget* parent = nullptr);

    QComboBox* SubjectBox() const { return m_pSubject; }

    void SubjectSelected(int index); // a subject chosen from the list
    void Reload();                   // "放弃"
    bool Store();                    // "存储"
    void AllowAll();                 // "全允许"
    void ForbidAll();                // "全禁止"

private:
    QComboBox* m_pSubject = nullptr;
    int m_nSubjectIndex = -1; // the subject whose grid is shown
};
