/*
 * Does the groundwork of the shell tests: it gives a test its own data folder, fills that with a
 * generated timetable, waits on a window's runs and measures what was drawn. A CShellFolder has to
 * exist before the window or run that uses it, because its constructor points the process-wide
 * CDataFolder at the copy and its destructor resets it. Generate runs the engine directly, while
 * Services equips a window with the same kind of seeded clock. The waiting helpers spin the event
 * loop and listen to the controller's signals.
 */
#include "ShellTestSupport.h"

#include "RunController.h"
#include "wugView.h"

#include "engine/GenerateRun.h"
#include "foundation/DataFolder.h"
#include "support/TestRun.h"
#include "foundation/RunViewer.h"
#include "foundation/SeededClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace shell_test {

namespace {

// A run's viewer that looks away.
class CNoViewer : public IRunViewer {
public:
    void SetMode(int) override {}
    void ShowProgress(int) override {}
    void AddLogLine(const std::string&) override {}
    void RunEnded() override {}
};

} // namespace

CShellFolder::CShellFolder(const char* school)
    : m_school(QString::fromLatin1(school))
{
    const QDir source(QStringLiteral(WUG_EXAMPLES_DIR "/%1/database").arg(school));
    for (const QString& name : source.entryList(QDir::Files)) {
        // Read and written plainly: a test folder needs no flush to disk.
        QFile from(source.filePath(name));
        QFile to(m_dir.filePath(name));
        if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly))
            to.write(from.readAll());
    }
    CDataFolder::Set(m_dir.path().toStdString());
}

CShellFolder::~CShellFolder()
{
    // This body runs before the members are destroyed, so the data folder is reset before m_dir
    // deletes the directory.
    CDataFolder::Reset();
}

QString CShellFolder::PathOf(const QString& name) const
{
    return m_dir.filePath(name);
}

bool CShellFolder::Exists(const QString& name) const
{
    return QFile::exists(PathOf(name));
}

QByteArray CShellFolder::Read(const QString& name) const
{
    QFile file(PathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void CShellFolder::Generate(long long seed) const
{
    // A run gives the same timetable for the same data and seed: it is made
    // once per test program and written again from memory afterwards.
    static QHash<QString, QByteArray> made;
    // The key holds school and seed, as in "small#7", because the cache outlives the single folder
    // object.
    const QString key = QStringLiteral("%1#%2").arg(m_school).arg(seed);
    if (const auto found = made.constFind(key); found != made.constEnd()) {
        QFile file(PathOf(QStringLiteral("COURSE.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(*found), found->size());
        return;
    }
    CScriptedDialog dialog;
    dialog.QueueYesNo(true);
    CSeededClock clock(seed, 2026);
    CNoViewer viewer;
    const std::atomic<int> running {1};
    STestRun settings;
    settings.viewer = &viewer;
    settings.dialog = &dialog;
    settings.clock = &clock;
    settings.running = &running;
    settings.pauseMs = 0;
    const SRunResult result = GenerateRun(settings, settings.Context());
    // A failure returns here, so only a complete, saved timetable reaches the cache.
    QVERIFY2(result.complete && result.saved, "the example cannot be timetabled");
    made.insert(key, Read(QStringLiteral("COURSE.txt")));
}

SShellServices Services(IUserDialog& dialog, int pauseMs, long long seed)
{
    SShellServices services;
    services.dialog = &dialog;
    services.pauseMs = pauseMs;
    // Each call makes a new clock from the same seed, so a second run does not carry on from the
    // first one's state.
    services.runClock = [seed] { return std::make_unique<CSeededClock>(seed, 2026); };
    return services;
}

bool WaitForRunEnd(CWugView& view, int timeoutMs)
{
    // The spy counts only signals sent after it is made; without this check a run already over
    // would use up the whole timeout.
    if (!view.IsRunning())
        return true;
    QSignalSpy finished(&view.Runs(), &CRunController::finished);
    return finished.wait(timeoutMs) && !view.IsRunning();
}

bool WaitForLines(CWugView& view, int lines, int timeoutMs)
{
    while (view.IsRunning() && view.LogLineNumber() < lines) {
        // New spies on each pass wait for the next line only, so timeoutMs limits the gap between
        // lines, not the total. A run that ends early with fewer lines also gives true.
        QSignalSpy progress(&view.Runs(), &CRunController::progressShown);
        QSignalSpy finished(&view.Runs(), &CRunController::finished);
        if (!progress.wait(timeoutMs) && finished.isEmpty())
            return false;
    }
    return true;
}

CEnterOnEveryBox::CEnterOnEveryBox()
{
    // A timer is used because it also fires inside the nested event loop of a modal box, while the
    // code that opened the box is blocked.
    connect(&m_timer, &QTimer::timeout, this, &CEnterOnEveryBox::Press);
    m_timer.start(10);
}

void CEnterOnEveryBox::Press()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // The first sight of a text sets the count to 0 and presses Enter. The next three ticks with
    // that text raise it to 1, 2 and 3 and press again; the fourth makes it 4 and rejects the box.
    if (!texts.isEmpty() && texts.back() == box->text() && ++m_nRepeats > 3) {
        stuck = true;
        box->reject();
        return;
    }
    if (texts.isEmpty() || texts.back() != box->text()) {
        texts.append(box->text());
        m_nRepeats = 0;
    }
    // Where the platform sends the key: the box's focused button.
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, Qt::Key_Return);
}

void ShowAndWait(QWidget& widget)
{
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(20);
}

int InkIn(const QImage& image)
{
    int ink = 0;
    // RGB32 makes each pixel one QRgb, which the cast below relies on. A grey of 199 counts as
    // ink, 200 does not; pure red has a qGray of 87 and counts.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(line[x]) < 200)
                ++ink;
    }
    return ink;
}

int PdfPageCount(const QByteArray& pdf)
{
    // The lookahead keeps out longer names: "/Type /Page" followed by a line break counts, "/Type
    // /Pages", the page tree's node, does not.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

QString PdfCharacters(const QByteArray& pdf)
{
    // Every "<XXXX>" between beginbfrange/beginbfchar and its end: the
    // glyphs' numbers are small, the characters' UTF-16 codes follow them.
    static const QRegularExpression map(QStringLiteral("begin(bfrange|bfchar)(.*?)end\\1"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression code(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    QString characters;
    const QString text = QString::fromLatin1(pdf);
    for (auto section = map.globalMatch(text); section.hasNext();) {
        const QString body = section.next().captured(2);
        for (auto found = code.globalMatch(body); found.hasNext();) {
            const QChar c(static_cast<char16_t>(found.next().captured(1).toUShort(nullptr, 16)));
            // In "<0001> <4E2D>" the first value is below 0x20 and dropped, the second is kept as
            // 中.
            if (c.unicode() >= 0x20 && !characters.contains(c))
                characters += c;
        }
    }
    return characters;
}

} // namespace shell_test
