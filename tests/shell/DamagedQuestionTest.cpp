// The damaged-file question on the desktop: asked once per damaged file
// when the school is opened, once when a run reads its data, once when a
// form opens the file; the answer holds for that reading.

#include "ShellTestSupport.h"

#include "CommandIds.h"
#include "FormLauncher.h"
#include "MainFrm.h"
#include "RunController.h"
#include "SchoolWindows.h"
#include "wugView.h"

#include "foundation/DataFolder.h"
#include "foundation/Messages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

using shell_test::CShellFolder;
using shell_test::WaitForRunEnd;

namespace {

// The question for a file cut in the middle of its line `line`.
std::string CutQuestion(const CShellFolder& school, int line, const QString& name = QStringLiteral("JSDAWH.txt"),
                        const char* closeTag = "</techerinfo>")
{
    return wug::msg::DamagedFile(school.PathOf(name).toStdString(), 0,
                                 wug::msg::CutLine(line, wug::msg::NoCloseTag(closeTag)));
}

// Cuts a file two bytes into its line `line`: the file ends there, in the
// middle of that line, as a copy that stopped would leave it. False when
// the file has no such line.
bool Cut(const CShellFolder& school, int line, const QString& name = QStringLiteral("JSDAWH.txt"))
{
    QByteArray bytes = school.Read(name);
    qsizetype at = 0;
    for (int n = 1; n < line; ++n) {
        at = bytes.indexOf('\n', at);
        if (at < 0)
            return false;
        ++at;
    }
    if (at + 2 >= bytes.size())
        return false;
    bytes.truncate(at + 2);
    QFile file(school.PathOf(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return true;
}

// A scripted dialog that lets the test act as each damaged-file question
// stands (the clerk mending the file before answering Retry).
class CActingDialog : public CScriptedDialog {
public:
    EDamageAnswer AskDamaged(const std::string& text) override
    {
        const EDamageAnswer answer = CScriptedDialog::AskDamaged(text);
        if (onAsked)
            onAsked(DamagedQuestions().size());
        return answer;
    }
    std::function<void(std::size_t)> onAsked;
};

QString Joined(const std::vector<std::string>& texts)
{
    QString all;
    for (const std::string& text : texts)
        all += QString::fromStdString(text) + QStringLiteral(" | ");
    return all;
}

} // namespace

class CDamagedQuestionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openingTheSchoolAsksOncePerFile();
    void twoDamagedFilesAreEachAskedOnce();
    void abortAtTheOpeningHoldsForTheOpening();
    void retryAsksAgainOnlyWhileStillDamaged();
    void reopeningTheSchoolAsksAgain();
    void aRunAsksOnce();
    void aFormAsksOnce();

private:
    std::unique_ptr<CSchoolWindows> Windows()
    {
        SSchoolChoices choices;
        return std::make_unique<CSchoolWindows>(shell_test::Services(m_dialog), *m_pSettings,
                                                std::move(choices));
    }
    static QString Folder(const CShellFolder& school)
    {
        return QFileInfo(school.PathOf(QStringLiteral("BJSWH.txt"))).absolutePath();
    }

    std::unique_ptr<QTemporaryDir> m_pHome;
    std::unique_ptr<QSettings> m_pSettings;
    CActingDialog m_dialog;
};

void CDamagedQuestionTest::init()
{
    m_pHome = std::make_unique<QTemporaryDir>();
    m_pSettings = std::make_unique<QSettings>(m_pHome->filePath(QStringLiteral("wug.conf")),
                                              QSettings::IniFormat);
    m_dialog.Clear();
    m_dialog.onAsked = {};
}

void CDamagedQuestionTest::cleanup()
{
    m_pSettings.reset();
    m_pHome.reset();
}

void CDamagedQuestionTest::openingTheSchoolAsksOncePerFile()
{
    CShellFolder school("small");
    QVERIFY(Cut(school, 5));
    m_dialog.QueueDamaged(EDamageAnswer::Ignore);
    auto windows = Windows();
    windows->Start(Folder(school));
    QVERIFY(windows->Frame());
    QVERIFY2(m_dialog.DamagedQuestions() == std::vector<std::string> {CutQuestion(school, 5)},
             qPrintable(Joined(m_dialog.DamagedQuestions())));
    // Ignored: the teachers read before the cut are in the selectors.
    QCOMPARE(windows->Frame()->TeacherList()->count(), 4);
}

void CDamagedQuestionTest::twoDamagedFilesAreEachAskedOnce()
{
    CShellFolder school("small");
    QVERIFY(Cut(school, 5));
    QVERIFY(Cut(school, 5, QStringLiteral("BJSWH.txt")));
    m_dialog.QueueDamaged(EDamageAnswer::Ignore);
    m_dialog.QueueDamaged(EDamageAnswer::Ignore);
    m_dialog.QueueDamaged(EDamageAnswer::Ignore); // were one asked again
    auto windows = Windows();
    windows->Start(Folder(school));
    QVERIFY(windows->Frame());
    std::vector<std::string> asked = m_dialog.DamagedQuestions();
    std::sort(asked.begin(), asked.end());
    std::vector<std::string> expected {CutQuestion(school, 5),
                                       CutQuestion(school, 5, QStringLiteral("BJSWH.txt"), "</jsda>")};
    std::sort(expected.begin(), expected.end());
    QVERIFY2(asked == expected, qPrintable(Joined(m_dialog.DamagedQuestions())));
}

void CDamagedQuestionTest::abortAtTheOpeningHoldsForTheOpening()
{
    CShellFolder school("small");
    QVERIFY(Cut(school, 5));
    m_dialog.QueueDamaged(EDamageAnswer::Abort);
    m_dialog.QueueDamaged(EDamageAnswer::Ignore); // were it asked again
    auto windows = Windows();
    windows->Start(Folder(school));
    QVERIFY(windows->Frame());
    QCOMPARE(m_dialog.DamagedQuestions().size(), std::size_t(1));
}

void CDamagedQuestionTest::retryAsksAgainOnlyWhileStillDamaged()
{
    CShellFolder school("small");
    const QByteArray whole = school.Read(QStringLiteral("JSDAWH.txt"));
    QVERIFY(Cut(school, 5));
    // Retry with the file still cut: asked again. Retry after the clerk
    // put the file back (as the second question stands): read whole, and
    // no other table of the window asks.
    m_dialog.QueueDamaged(EDamageAnswer::Retry);
    m_dialog.QueueDamaged(EDamageAnswer::Retry);
    m_dialog.QueueDamaged(EDamageAnswer::Abort); // were it asked again
    m_dialog.onAsked = [&](std::size_t asked) {
        if (asked != 2)
            return;
        QFile file(school.PathOf(QStringLiteral("JSDAWH.txt")));
        if (file.open(QIODevice::WriteOnly))
            file.write(whole);
    };
    auto windows = Windows();
    windows->Start(Folder(school));
    QVERIFY(windows->Frame());
    QCOMPARE(m_dialog.DamagedQuestions(),
             (std::vector<std::string> {CutQuestion(school, 5), CutQuestion(school, 5)}));
    QCOMPARE(windows->Frame()->TeacherList()->count(), 26);
}

void CDamagedQuestionTest::reopeningTheSchoolAsksAgain()
{
    CShellFolder school("small");
    QVERIFY(Cut(school, 5));
    m_dialog.QueueDamaged(EDamageAnswer::Ignore);
    m_dialog.QueueDamaged(EDamageAnswer::Ignore);
    auto windows = Windows();
    windows->Start(Folder(school));
    QCOMPARE(m_dialog.DamagedQuestions().size(), std::size_t(1));
    windows->OnRequest(ESchoolRequest::Reopen, {});
    QCOMPARE(m_dialog.DamagedQuestions().size(), std::size_t(2));
}

void CDamagedQuestionTest::aRunAsksOnce()
{
    CShellFolder school("small");
    QVERIFY(Cut(school, 5));
    m_dialog.QueueDamaged(EDamageAnswer::Ignore);
    auto windows = Windows();
    windows->Start(Folder(school));
    CMainFrame* frame = windows->Frame();
    QVERIFY(frame);
    m_dialog.Clear();
    m_dialog.QueueDamaged(EDamageAnswer::Ignore);
    QSignalSpy finished(&frame->View()->Runs(), &CRunController::finished);
    frame->Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForRunEnd(*frame->View()));
    QCOMPARE(finished.size(), 1);
    QVERIFY2(m_dialog.DamagedQuestions() == std::vector<std::string> {CutQuestion(school, 5)},
             qPrintable(Joined(m_dialog.DamagedQuestions())));
    // The next run reads the files again, and asks again.
    m_dialog.QueueDamaged(EDamageAnswer::Abort);
    frame->Action(wug::cmd::kGenerate)->trigger();
    QVERIFY(WaitForRunEnd(*frame->View()));
    QCOMPARE(finished.size(), 2);
    QCOMPARE(m_dialog.DamagedQuestions().size(), std::size_t(2));
}

// Each form that reads a damaged file asks once as it opens, whatever
// tables it builds for its choices beside its own file; one that reads
// none of it asks nothing.
void CDamagedQuestionTest::aFormAsksOnce()
{
    const struct {
        const char* file;
        const char* closeTag;
        std::vector<int> readers; // the forms that read the file
    } cases[] = {
        {"JSDAWH.txt", "</techerinfo>",
         {wug::cmd::kTeachers, wug::cmd::kAssignments, wug::cmd::kTeacherTimes}},
        {"BJSWH.txt", "</jsda>", {wug::cmd::kClassCounts, wug::cmd::kAssignments, wug::cmd::kTeacherTimes}},
    };
    const int forms[] = {wug::cmd::kClassCounts, wug::cmd::kTeachers,      wug::cmd::kLessonCounts,
                         wug::cmd::kAssignments, wug::cmd::kSelfStudy,     wug::cmd::kSubjectPeriods,
                         wug::cmd::kGender,      wug::cmd::kOtherLimits,   wug::cmd::kTeacherTimes,
                         wug::cmd::kDoubleLessons};
    for (const auto& c : cases) {
        CShellFolder school("small");
        const QString name = QString::fromLatin1(c.file);
        QVERIFY(Cut(school, 5, name));
        for (const int form : forms) {
            m_dialog.Clear();
            for (int i = 0; i < 3; ++i)
                m_dialog.QueueDamaged(EDamageAnswer::Ignore);
            QTimer::singleShot(0, [] {
                if (QWidget* open = QApplication::activeModalWidget())
                    open->close();
            });
            QWidget parent;
            QVERIFY(OpenMaintenanceForm(form, &parent, m_dialog));
            const bool reads = std::find(c.readers.begin(), c.readers.end(), form) != c.readers.end();
            const std::vector<std::string> expected =
                reads ? std::vector<std::string> {CutQuestion(school, 5, name, c.closeTag)}
                      : std::vector<std::string> {};
            QVERIFY2(m_dialog.DamagedQuestions() == expected,
                     qPrintable(QStringLiteral("%1 form %2: ").arg(name).arg(form)
                                + Joined(m_dialog.DamagedQuestions())));
        }
    }
}

QTEST_MAIN(CDamagedQuestionTest)
#include "DamagedQuestionTest.moc"
