#include "SchoolWindows.h"

#include "HelpManual.h"
#include "MainFrm.h"
#include "RecentSchools.h"
#include "StartPage.h"

#include "MessageDialog.h"
#include "foundation/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStatusBar>

namespace {

// How long the status bar says which school was opened.
constexpr int kOpenedMessageMs = 10000;

} // namespace

CSchoolWindows::CSchoolWindows(const SShellServices& services, QSettings& settings,
                               SSchoolChoices choices, CMessageDialog* messages)
    : m_services(services)
    , m_dialog(*services.dialog)
    , m_pMessages(messages)
    , m_settings(settings)
    , m_opener(*services.dialog, std::move(choices))
{
}

CSchoolWindows::~CSchoolWindows()
{
    delete m_pFrame.data();
    delete m_pStart.data();
}

QWidget* CSchoolWindows::Window() const
{
    if (m_pFrame)
        return m_pFrame.data();
    return m_pStart.data();
}

QStringList CSchoolWindows::RecentSchools() const
{
    return CRecentSchools(m_settings).List();
}

void CSchoolWindows::Start(const QString& given)
{
    if (!given.isEmpty()) {
        if (!Open(given))
            ShowStartPage();
        return;
    }
    // The last school, unless its folder is gone.
    const QString last = CRecentSchools(m_settings).Last();
    if (!last.isEmpty() && QFileInfo(last).isDir() && Open(last))
        return;
    ShowStartPage();
}

bool CSchoolWindows::Open(const QString& folder)
{
    const QString ready = m_opener.Ready(QDir::cleanPath(QDir(folder).absolutePath()));
    if (ready.isEmpty()) {
        if (!Window())
            ShowStartPage();
        return false;
    }
    CRecentSchools(m_settings).Add(ready);
    CDataFolder::Set(ready.toStdString());
    // The old window goes once the new one stands: its tables are of
    // another school.
    QPointer<CMainFrame> old = m_pFrame;
    auto* frame = new CMainFrame(m_services);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->SetRecentSchools(RecentSchools());
    connect(frame, &CMainFrame::schoolRequested, this, &CSchoolWindows::OnRequest);
    m_pFrame = frame;
    Show(frame);
    frame->statusBar()->showMessage(
        QStringLiteral("已打开学校: %1").arg(QDir::toNativeSeparators(ready)), kOpenedMessageMs);
    if (old) {
        old->hide();
        old->deleteLater();
    }
    if (m_pStart) {
        m_pStart->hide();
        m_pStart->deleteLater();
    }
    return true;
}

void CSchoolWindows::OnRequest(ESchoolRequest request, const QString& folder)
{
    QWidget* parent = Window();
    QString chosen;
    switch (request) {
    case ESchoolRequest::Open:
        chosen = m_opener.AskOpen(parent, m_pFrame ? QString::fromStdString(CDataFolder::Get()) : QString());
        break;
    case ESchoolRequest::New:
        chosen = m_opener.AskNew(parent);
        break;
    case ESchoolRequest::Example:
        chosen = m_opener.AskExample(parent);
        break;
    case ESchoolRequest::Recent:
        chosen = folder;
        break;
    case ESchoolRequest::Reopen:
        chosen = QString::fromStdString(CDataFolder::Get());
        break;
    }
    if (chosen.isEmpty())
        return;
    if (!Open(chosen) && request == ESchoolRequest::Recent && !QFileInfo(chosen).isDir()) {
        // A school whose folder is gone leaves the list.
        CRecentSchools(m_settings).Remove(chosen);
        if (m_pFrame)
            m_pFrame->SetRecentSchools(RecentSchools());
        if (m_pStart)
            m_pStart->SetRecentSchools(RecentSchools());
    }
}

void CSchoolWindows::ShowStartPage()
{
    if (!m_pStart) {
        auto* start = new CStartPage;
        connect(start, &CStartPage::openRequested, this,
                [this] { OnRequest(ESchoolRequest::Open, {}); });
        connect(start, &CStartPage::newRequested, this,
                [this] { OnRequest(ESchoolRequest::New, {}); });
        connect(start, &CStartPage::exampleRequested, this,
                [this] { OnRequest(ESchoolRequest::Example, {}); });
        connect(start, &CStartPage::recentRequested, this,
                [this](const QString& folder) { OnRequest(ESchoolRequest::Recent, folder); });
        connect(start, &CStartPage::manualRequested, this,
                [this] { CHelpManual().Open(m_dialog, m_services.openUrl); });
        m_pStart = start;
    }
    m_pStart->SetRecentSchools(RecentSchools());
    Show(m_pStart);
}

void CSchoolWindows::Show(QWidget* window)
{
    if (m_pMessages)
        m_pMessages->SetParent(window);
    window->show();
    window->showMaximized();
    window->repaint();
}
