#pragma once

#include "support/ScriptedDialog.h"

#include "ShellServices.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>

class CMainFrame;
class CWugView;
class QImage;
class QWidget;

// Helpers of the desktop application's tests.
namespace shell_test {

// A copy of examples/<school>/database in a fresh folder, made the data
// folder of the process while the object lives.
class CShellFolder {
public:
    explicit CShellFolder(const char* school = "small");
    ~CShellFolder();
    CShellFolder(const CShellFolder&) = delete;
    CShellFolder& operator=(const CShellFolder&) = delete;

    QString PathOf(const QString& name) const;
    bool Exists(const QString& name) const;
    QByteArray Read(const QString& name) const;

    // Writes COURSE.txt by a generation run with a fixed seed, without a
    // window.
    void Generate(long long seed = 7) const;

private:
    QString m_school;
    QTemporaryDir m_dir;
};

// Services for a window under test: the scripted dialog, a seeded clock
// for every run and the pause between steps.
SShellServices Services(IUserDialog& dialog, int pauseMs = 0, long long seed = 7);

// Waits for the view's run, if one goes, to send its end (the controller's
// finished signal). False when it did not come within `timeoutMs`.
bool WaitForRunEnd(CWugView& view, int timeoutMs = 60000);

// Waits, line by line as the run sends them, until the live log has
// `lines` lines or the run is over. False when a line did not come within
// `timeoutMs`.
bool WaitForLines(CWugView& view, int lines, int timeoutMs = 20000);

// Presses Enter on every message box of the program as it comes up, as a
// clerk who reads no further than the first words does, and notes the
// text of each, while the object lives. A box that Enter does not close
// is given up (rejected) after a few presses, and said (stuck).
class CEnterOnEveryBox : public QObject {
public:
    CEnterOnEveryBox();
    QStringList texts;
    bool stuck = false;

private:
    void Press();

    QTimer m_timer;
    int m_nRepeats = 0;
};

// Shows the window and waits until it is drawn.
void ShowAndWait(QWidget& widget);

// Number of pixels of the image that are not (nearly) white.
int InkIn(const QImage& image);

// The pages of a PDF file (its page objects).
int PdfPageCount(const QByteArray& pdf);
// The characters a PDF file written by Qt draws: those its fonts' maps to
// Unicode (kept uncompressed) name, each once.
QString PdfCharacters(const QByteArray& pdf);

} // namespace shell_test
