#pragma once

#include <QStringList>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// The window shown when no school is open: 打开学校…, 新建学校…,
// 打开示例学校, the schools opened last and the manual. It only tells what the clerk
// chose; the opening is done by whoever shows it.
class CStartPage : public QWidget {
    Q_OBJECT
public:
    explicit CStartPage(QWidget* parent = nullptr);

    // The recent schools offered; those whose folder is gone are left out.
    void SetRecentSchools(const QStringList& folders);

    QPushButton* OpenButton() const { return m_pOpen; }
    QPushButton* NewButton() const { return m_pNew; }
    QPushButton* ExampleButton() const { return m_pExample; }
    QPushButton* ManualButton() const { return m_pManual; }
    // The buttons of the recent schools, newest first.
    const QList<QPushButton*>& RecentButtons() const { return m_RecentButtons; }

signals:
    void openRequested();
    void newRequested();
    void exampleRequested();
    void recentRequested(const QString& folder);
    // "使用说明" (F1).
    void manualRequested();

private:
    QPushButton* m_pOpen = nullptr;
    QPushButton* m_pNew = nullptr;
    QPushButton* m_pExample = nullptr;
    QPushButton* m_pManual = nullptr;
    QVBoxLayout* m_pRecentLayout = nullptr;
    QList<QPushButton*> m_RecentButtons;
};
