// wug-cli export as a process: PDF pages without a display.
#include "ShellTestSupport.h"
#include "support/FileSizeLimit.h"

#include "schooldata/Class_Num.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace shell_test;

namespace {

// Runs the export command of wug-cli as a child process and judges it by what a caller sees: exit
// code, the two output streams and the PDF left on disk. Each test generates a school folder of
// its own, hands it to RunCli and gets an SResult back. The two _data slots feed rows to the slots
// of the same name, with exit code 0 for an export and 1 or 2 for a refusal. The last two tests
// cover a write that fails part-way and the heading text on the page.
struct SResult {
    // Stays -1 when the process does not start or finish; no test expects -1, so such a run fails
    // the comparison.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

SResult RunCli(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child must not inherit a platform choice made for the test run; it has to manage without
    // a display by itself.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(WUG_CLI_PATH), arguments);
    // False after 60 seconds or when the program cannot be started. The result is then the default
    // SResult with empty streams.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class CCliExportTest : public QObject {
    Q_OBJECT

private slots:
    void writesOnePagePerTimetable_data();
    void writesOnePagePerTimetable();
    void refusesWhatCannotBeExported_data();
    void refusesWhatCannotBeExported();
    void failedWriteKeepsOldFile();
    void everyPageCarriesTheSchoolAndTheDate();
};

void CCliExportTest::writesOnePagePerTimetable_data()
{
    // pages: a number, or the classes of a grade (-grade), or of the school (0).
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<int>("pages");
    QTest::newRow("one class by grade name") << QStringList {"--class", "高三", "2"} << 1;
    QTest::newRow("one class by grade number") << QStringList {"--class", "1", "1"} << 1;
    // -5 asks for the class count of grade 5, which is how 高二 is numbered here, counting from 1.
    QTest::newRow("a grade") << QStringList {"--grade", "高二"} << -5;
    QTest::newRow("every class") << QStringList {"--all-classes"} << 0;
    QTest::newRow("one teacher") << QStringList {"--teacher", "003"} << 1;
}

void CCliExportTest::writesOnePagePerTimetable()
{
    QFETCH(QStringList, choice);
    QFETCH(int, pages);
    CShellFolder folder;
    folder.Generate();
    // Turns the marker into a count taken from the generated school. With -5 only grade 5 adds its
    // classes; with 0 each grade does. A positive number is already the expected page count.
    if (pages <= 0) {
        CScriptedDialog dialog;
        const CClass_Num classes(dialog);
        int total = 0;
        for (int grade = 1; grade <= classes.GetGradeCount(); ++grade) {
            int count = 0;
            if (classes.GetClassCount(grade, count) && (pages == 0 || grade == -pages))
                total += count;
        }
        pages = total;
    }
    // A school without classes would make the expectation 0, and the comparison below would prove
    // nothing.
    QVERIFY(pages > 0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const SResult result = RunCli(QStringList {"export", "--data", folder.PathOf({}), "--pdf", pdf}
                                  + choice);
    QCOMPARE(result.exitCode, 0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(PdfPageCount(bytes), pages);
    // The third number of a PDF media box is the width when the first two are 0, so this pins a
    // page 842 points wide and leaves the height open.
    QVERIFY(bytes.contains("/MediaBox [0 0 842"));
    QVERIFY(result.out.contains(QStringLiteral("(%1 页)").arg(pages).toUtf8()));
}

void CCliExportTest::refusesWhatCannotBeExported_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Exit code 2 stands for an unusable choice, none or two at once; 1 for a single well-formed
    // choice that the school does not hold.
    QTest::newRow("no choice") << QStringList {} << 2;
    QTest::newRow("two choices") << QStringList {"--all-classes", "--all-teachers"} << 2;
    QTest::newRow("no such class") << QStringList {"--class", "初一", "9"} << 1;
    QTest::newRow("no such grade") << QStringList {"--grade", "高四"} << 1;
    QTest::newRow("no such teacher") << QStringList {"--teacher", "999"} << 1;
}

void CCliExportTest::refusesWhatCannotBeExported()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    CShellFolder folder;
    folder.Generate();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const SResult result =
        RunCli(QStringList {"export", "--data", folder.PathOf({}), "--pdf", pdf} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    // A refusal must leave no file behind, not even an empty one.
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(result.err.contains("wug-cli: "));
}

void CCliExportTest::failedWriteKeepsOldFile()
{
    CShellFolder folder;
    folder.Generate();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QByteArray old("an older export");
    {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    // Declared outside the block so that it outlives the limit, which has to be lifted before the
    // checks go on.
    SResult result;
    {
        // The limit passes to the process: its disk fills up half-way.
        const CFileSizeLimit limit(4096);
        result = RunCli(QStringList {"export", "--data", folder.PathOf({}), "--pdf", pdf,
                                     "--all-classes"});
    }
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.err.contains("wug-cli: "));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // A part-written file left beside out.pdf would show as a second entry.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("out.pdf")});
}

void CCliExportTest::everyPageCarriesTheSchoolAndTheDate()
{
    // A school named by its folder, with characters no timetable page
    // holds.
    CShellFolder folder;
    folder.Generate();
    QTemporaryDir dir;
    // The data folder itself is called database, so the school's name can only come from the
    // folder above it.
    const QString data = dir.filePath(QStringLiteral("鹭岛中学/database"));
    QVERIFY(QDir().mkpath(data));
    for (const QString& name : QDir(folder.PathOf({})).entryList(QDir::Files))
        QVERIFY(QFile::copy(folder.PathOf(name), QDir(data).filePath(name)));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const SResult result =
        RunCli(QStringList {"export", "--data", data, "--pdf", pdf, "--class", "初一", "1"});
    QCOMPARE(result.exitCode, 0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString drawn = PdfCharacters(file.readAll());
    // Checks first that the text of the page can be read at all; a failure prints what was drawn.
    QVERIFY2(drawn.contains(QStringLiteral("星")), qPrintable(drawn));
    const QString year = QString::number(QDate::currentDate().year());
    // Looks for each character by itself, so order and spacing do not matter: for 2027 it looks
    // for 2, 0, 2 and 7.
    for (const QChar c : QStringLiteral("鹭岛中学打印日期年月:") + year)
        QVERIFY2(drawn.contains(c), qPrintable(QString(c) + QStringLiteral(" not in ") + drawn));
}

// The class with Q_OBJECT lives in this .cpp, so its generated .moc has to be included after it.
QTEST_MAIN(CCliExportTest)
#include "CliExportTest.moc"
