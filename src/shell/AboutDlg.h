#pragma once

#include <QDialog>

// The about box: the program's name and version 1.0.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
