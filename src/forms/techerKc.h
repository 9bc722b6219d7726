#pragma once

#include "MaintenanceForm.h"
#include "schooldata/Techer_Course.h"

#include <memory>
#include <string>

class CClass_Num;
class CReportList;
class CTecher;
class QComboBox;
class QLabel;
class QLineEdit;

// "教师任课情况维护": who teaches which subject to which class how many
// lessons a week, in a list stored in JSRKWH.txt. The choices of the input
// area come from the teacher, class count and lesson count tables; in
// modify mode every choice goes into the current row at once.
class CtecherKc : public CMaintenanceForm {
    Q_OBJECT
public:
    static constexpr int kListId = 1006;
    static constexpr int kNumberId = 1051;
    static constexpr int kNameId = 1050;
    static constexpr int kGradeId = 1055;
    static constexpr int kClassId = 1056;
    static constexpr int kSubjectId = 1053;
    static constexpr int kLessonsId = 1057;
    static constexpr int kModeId = 1052;
    static constexpr int kFormLineLimit = CTecher_Course::kFormLineLimit;

    CtecherKc(IUserDialog& dialog, QWidget* parent = nullptr);
    ~CtecherKc() override;

    CReportList* List() const { return m_pList; }
    bool IsModifyMode() const;
    int CurrentRow() const { return m_nCurrentRow; }
    bool IsInputAreaShown() const;

    // The actions of the buttons and of the list.
    void StartAdding();        // "添加"
    void ModifyRow();          // double click: the first selected row
    bool AddAssignment();      // "确定"
    void DeleteSelected();     // "删除"
    bool Store();              // "存储"
    void Discard();            // "放弃"
    void Exit();               // "退出"

protected:
    bool event(QEvent* event) override;
    QString ContentSnapshot() const override;

private:
    bool Load();
    void FillChoices();
    void BuildInputArea();
    void FillClasses(const QString& gradeName);
    void TeacherChosen(int index);
    // A choice or the lessons changed by the clerk: in modify mode the
    // current row follows.
    void FieldChanged(int column, const QString& text);

    std::unique_ptr<CTecher> m_pTeachers;
    std::unique_ptr<CClass_Num> m_pClasses;
    std::string m_Path;
    CReportList* m_pList = nullptr;
    QWidget* m_pInputArea = nullptr;
    QComboBox* m_pNumber = nullptr;
    QComboBox* m_pName = nullptr;
    QComboBox* m_pGrade = nullptr;
    QComboBox* m_pClass = nullptr;
    QComboBox* m_pSubject = nullptr;
    QLineEdit* m_pLessons = nullptr;
    QLabel* m_pMode = nullptr;
    int m_nCurrentRow = -1;
    bool m_bFilling = false; // the fields are being set from a row
};
