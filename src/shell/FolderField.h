#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// A folder typed in or picked with "浏览…"; the folder need not exist yet.
class CFolderField : public QWidget {
    Q_OBJECT
public:
    explicit CFolderField(QWidget* parent = nullptr);

    QString Folder() const;
    void SetFolder(const QString& folder);
    QLineEdit* Edit() const { return m_pEdit; }

private:
    void Browse();

    QLineEdit* m_pEdit = nullptr;
    QPushButton* m_pBrowse = nullptr;
};
