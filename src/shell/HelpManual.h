#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class IUserDialog;

// The manual (使用说明): where its first page is and how it is shown. The
// installed manual lies beside the program's folder in
// ../share/wug/manual; a program run from its build tree takes the
// source tree's docs/manual. The page is handed to an opener, by default
// the system's browser (QDesktopServices::openUrl) or, when none starts,
// the program's own help window; the tests give their own, so that no
// browser starts.
class CHelpManual {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // The manual's usual places, the installed one first.
    CHelpManual();
    // The manual looked for in `folders`, in that order.
    explicit CHelpManual(QStringList folders);

    // Every folder looked in.
    const QStringList& Folders() const { return m_folders; }
    // The path of index.html in the first folder that has one; empty when
    // none has.
    QString IndexPath() const;

    // Opens the manual's first page with `opener` (none: the system's
    // browser, or the help window). A manual that is not found, or an
    // opener that fails, is said through `dialog`; false then.
    bool Open(IUserDialog& dialog, const Opener& opener = {}) const;

    static constexpr const char* kIndexName = "index.html";

private:
    QStringList m_folders;
};
