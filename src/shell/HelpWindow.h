#pragma once

#include <QMainWindow>

class QTextBrowser;
class QUrl;

// The manual in a window of the program's own, for a desktop without a
// browser to open it: the pages with their pictures and links, and the
// commands 后退, 前进 and 首页; pictures wider than the window are shown
// smaller. One window serves every request.
class CHelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CHelpWindow(const QUrl& index, QWidget* parent = nullptr);

    // Shows `page` in the one help window, made the first time; true once
    // it is shown.
    static bool Show(const QUrl& page);

    QTextBrowser* Browser() const { return m_pBrowser; }

private:
    QTextBrowser* m_pBrowser = nullptr;
};
