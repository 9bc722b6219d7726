#include "HelpWindow.h"

#include "ShellIcons.h"

#include <QAction>
#include <QImage>
#include <QPointer>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace {

// The pictures of the manual are screenshots as wide as a screen: the
// window shows them no wider than it is at first.
class CManualBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    static constexpr int kMostPictureWidth = 940;

    QVariant loadResource(int type, const QUrl& name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::ImageResource || !resource.isValid())
            return resource;
        QImage picture;
        if (resource.canConvert<QByteArray>())
            picture.loadFromData(resource.toByteArray());
        else
            picture = resource.value<QImage>();
        if (picture.isNull() || picture.width() <= kMostPictureWidth)
            return resource;
        return picture.scaledToWidth(kMostPictureWidth, Qt::SmoothTransformation);
    }
};

} // namespace

CHelpWindow::CHelpWindow(const QUrl& index, QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("wug 使用说明"));
    setWindowIcon(CShellIcons::AppIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    m_pBrowser = new CManualBrowser(this);
    // Pages of the manual open here; addresses on the web in the system's
    // browser, when there is one.
    m_pBrowser->setOpenExternalLinks(true);
    m_pBrowser->setSource(index);
    setCentralWidget(m_pBrowser);

    auto* bar = addToolBar(QStringLiteral("导航"));
    bar->setMovable(false);
    QAction* back = bar->addAction(QStringLiteral("后退"), m_pBrowser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    QAction* forward = bar->addAction(QStringLiteral("前进"), m_pBrowser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    bar->addAction(QStringLiteral("首页"), m_pBrowser, &QTextBrowser::home);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    resize(1000, 720);
}

bool CHelpWindow::Show(const QUrl& page)
{
    static QPointer<CHelpWindow> window;
    if (!window)
        window = new CHelpWindow(page);
    else
        window->Browser()->setSource(page);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
