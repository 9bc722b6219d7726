#pragma once

#include "MainFrm.h"
#include "SchoolOpener.h"
#include "SchoolRequest.h"
#include "ShellServices.h"
#include "StartPage.h"

#include <QObject>
#include <QPointer>

class CMessageDialog;
class IUserDialog;
class QSettings;
class QWidget;

// The window of the program: the main window of the school that is open,
// or the start page when none is. Opening a school builds a new main
// window on its folder, so that every table reads its file afresh, and
// puts it first among the recent schools.
class CSchoolWindows : public QObject {
    Q_OBJECT
public:
    // `messages` shows the messages (its parent follows the window shown);
    // none: the services' dialog.
    CSchoolWindows(const SShellServices& services, QSettings& settings, SSchoolChoices choices,
                   CMessageDialog* messages = nullptr);
    ~CSchoolWindows() override;

    // The school of the command line, else the last one, else the start page.
    void Start(const QString& given);
    // Opens the school in `folder`; false (the window as it was, or the
    // start page when there was none) when it cannot be opened.
    bool Open(const QString& folder);
    void OnRequest(ESchoolRequest request, const QString& folder);

    CMainFrame* Frame() const { return m_pFrame; }
    CStartPage* StartPage() const { return m_pStart; }
    QWidget* Window() const;

private:
    void ShowStartPage();
    void Show(QWidget* window);
    QStringList RecentSchools() const;

    SShellServices m_services;
    IUserDialog& m_dialog;
    CMessageDialog* m_pMessages;
    QSettings& m_settings;
    CSchoolOpener m_opener;
    QPointer<CMainFrame> m_pFrame;
    QPointer<CStartPage> m_pStart;
};
