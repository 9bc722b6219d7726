#pragma once

#include <QDialog>
#include <QString>

// The about box: the program's name and the version it was built as, the
// copyright and the licence (GPL, version 3 or later).
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The version of this build ("1.0").
    static QString Version();
    // The licence in a few words, as the box shows it.
    static QString LicenceText();
};
