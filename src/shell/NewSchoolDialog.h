#pragma once

#include "schooldata/ClassCountFile.h"

#include <QDialog>

#include <array>

class CFolderField;
class QLineEdit;
class QSpinBox;

// "新建学校": the folder of the new school, the class count of every grade
// (0 to 20, as the class count form takes them) and the liberal-arts
// classes of 高二 and 高三 (class numbers separated by commas).
class CNewSchoolDialog : public QDialog {
    Q_OBJECT
public:
    explicit CNewSchoolDialog(QWidget* parent = nullptr);

    QString Folder() const;
    SClassCounts Classes() const;

    CFolderField* FolderField() const { return m_pFolder; }
    QSpinBox* CountField(int grade) const { return m_pCounts[static_cast<std::size_t>(grade - 1)]; }
    QLineEdit* LiberalArtsField(int grade) const { return grade == 5 ? m_pLiberal5 : m_pLiberal6; }

    // Why the fields cannot make a school; empty when they can.
    QString Problem() const;

    void accept() override;

    // Where a new school goes unless the clerk picks another folder.
    static QString SuggestedFolder();

private:
    CFolderField* m_pFolder = nullptr;
    std::array<QSpinBox*, 6> m_pCounts {};
    QLineEdit* m_pLiberal5 = nullptr;
    QLineEdit* m_pLiberal6 = nullptr;
};
