#pragma once

#include "MaintenanceForm.h"

#include "constraints/ExclusiveTeachers.h"

#include <string>
#include <vector>

class CEnableEditListCtrl;
class QComboBox;
class QLineEdit;
class QPushButton;

// "教师互斥": the pairs of teachers who never teach at the same period. Two
// drop-down lists pick the teachers of a pair from the teacher records,
// "添加" puts it under the others, "删除" takes the chosen pair out (both
// at the head of the commands); the level above them. Stored as a whole in JSHC.txt, the pairs in their
// order: a file opened and stored unchanged keeps its bytes.
class CJshc : public CMaintenanceForm {
    Q_OBJECT
public:
    static constexpr int kListId = 1006;
    static constexpr int kFirstId = 1025;
    static constexpr int kSecondId = 1026;
    static constexpr int kAddId = 1030;
    static constexpr int kRemoveId = 1031;
    static constexpr int kLevelId = 1058;
    static constexpr int kMinLevel = -1;
    static constexpr int kMaxLevel = 10;

    CJshc(IUserDialog& dialog, QWidget* parent = nullptr);

    CEnableEditListCtrl* List() const { return m_pList; }
    QComboBox* FirstPick() const { return m_pFirst; }
    QComboBox* SecondPick() const { return m_pSecond; }
    QLineEdit* LevelField() const { return m_pLevel; }
    // The pairs as the form holds them now.
    const std::vector<CExclusiveTeachers::SPair>& Pairs() const { return m_Pairs; }

    bool Add();      // "添加": the two teachers picked, as a pair
    bool Remove();   // "删除": the pair chosen in the list
    bool Store();    // "存储"
    void Discard();  // "放弃": asks first when edits would be lost

protected:
    QString ContentSnapshot() const override;

private:
    bool Read();
    void ShowContent();
    void ShowPairs();
    // "王芳(017)", or the number alone for one without a record.
    std::string Caption(const std::string& teacherId) const;

    std::vector<std::string> m_TeacherIds; // in the picks' order
    std::vector<std::string> m_Captions;
    CExclusiveTeachers::SContent m_Content; // as read or stored last
    std::vector<CExclusiveTeachers::SPair> m_Pairs;
    CEnableEditListCtrl* m_pList = nullptr;
    QComboBox* m_pFirst = nullptr;
    QComboBox* m_pSecond = nullptr;
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pRemove = nullptr;
    QLineEdit* m_pLevel = nullptr;
};
