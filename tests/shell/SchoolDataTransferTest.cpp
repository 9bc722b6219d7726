// "从Excel导入…" reads aside: the window's events go on while the workbook
// is read, its progress box's 取消 ends the reading (the reader of an .xls
// workbook killed), and a folder without a school is asked about first.
#include "ShellTestSupport.h"

#include "SchoolDataTransfer.h"

#include "foundation/DataFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

using namespace shell_test;

class CSchoolDataTransferTest : public QObject {
    Q_OBJECT

private slots:
    void cancelEndsTheReadingAndWritesNothing();
    void aFolderWithoutASchoolIsAskedAboutFirst();

private:
    CScriptedDialog m_dialog;
};

void CSchoolDataTransferTest::cancelEndsTheReadingAndWritesNothing()
{
    CShellFolder school("small");
    const QByteArray teachers = school.Read(QStringLiteral("JSDAWH.txt"));
    QTemporaryDir dir;
    // A reader that never answers, saying who it is first.
    const QString pidFile = dir.filePath(QStringLiteral("reader.pid"));
    const QString reader = dir.filePath(QStringLiteral("hang.sh"));
    std::ofstream(reader.toStdString()) << "#!/bin/sh\necho $$ > '" << pidFile.toStdString()
                                        << "'\nexec sleep 60\n";
    std::filesystem::permissions(reader.toStdString(), std::filesystem::perms::owner_all);
    const QString book = dir.filePath(QStringLiteral("教师.xls"));
    {
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QFile teachersXls(QStringLiteral(WUG_SHEET_TEST_DATA "/teachers.xls"));
        QVERIFY(teachersXls.open(QIODevice::ReadOnly));
        file.write(teachersXls.readAll());
    }

    // While the import waits for its reader, the window's events go on:
    // the progress box comes, and its 取消 is pressed.
    QWidget window;
    window.show();
    bool boxSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto* box = window.findChild<QProgressDialog*>();
        if (!box || !box->isVisible() || !QFile::exists(pidFile))
            return;
        boxSeen = true;
        const auto buttons = box->findChildren<QPushButton*>();
        QVERIFY(!buttons.isEmpty());
        QCOMPARE(buttons.front()->text(), QStringLiteral("取消"));
        QTest::mouseClick(buttons.front(), Qt::LeftButton);
    });
    poll.start(20);
    m_dialog.Clear();
    SXlsReading reading;
    reading.program = reader.toStdString();
    QVERIFY(!CSchoolDataTransfer::ImportFile(m_dialog, book.toStdString(), &window, reading));
    poll.stop();
    QVERIFY(boxSeen);
    QVERIFY(m_dialog.Reports().empty());
    QVERIFY(m_dialog.YesNoQuestions().empty());
    QCOMPARE(school.Read(QStringLiteral("JSDAWH.txt")), teachers);
    QFile pid(pidFile);
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const pid_t readerPid = pid.readAll().trimmed().toInt();
    QVERIFY(readerPid > 0);
    QVERIFY(::kill(readerPid, 0) != 0 && errno == ESRCH); // killed and reaped
}

void CSchoolDataTransferTest::aFolderWithoutASchoolIsAskedAboutFirst()
{
    QTemporaryDir empty;
    // The school's teachers as a CSV file, imported into a folder without
    // any of the school's files.
    const QString csv = empty.filePath(QStringLiteral("教师.csv"));
    {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("教师编号,姓名\r\n001,向帆\r\n").toUtf8());
    }
    const QString folder = empty.filePath(QStringLiteral("database"));
    QVERIFY(QDir().mkpath(folder));
    CDataFolder::Set(folder.toStdString());

    m_dialog.Clear();
    m_dialog.QueueYesNo(false);
    QVERIFY(!CSchoolDataTransfer::ImportFile(m_dialog, csv.toStdString()));
    QCOMPARE(m_dialog.DefaultNoQuestions().size(), std::size_t(1));
    QVERIFY2(QString::fromStdString(m_dialog.DefaultNoQuestions().front()).endsWith(QStringLiteral("这里还没有学校, 是否新建?")),
             m_dialog.DefaultNoQuestions().front().c_str());
    QVERIFY(m_dialog.Reports().empty());
    QVERIFY(QDir(folder).isEmpty());

    m_dialog.Clear();
    m_dialog.QueueYesNo(true);
    m_dialog.QueueYesNo(true);
    QVERIFY(CSchoolDataTransfer::ImportFile(m_dialog, csv.toStdString()));
    QCOMPARE(m_dialog.YesNoQuestions().size(), std::size_t(2));
    QVERIFY(QFile::exists(folder + QStringLiteral("/JSDAWH.txt")));
    CDataFolder::Reset();
}

QTEST_MAIN(CSchoolDataTransferTest)
#include "SchoolDataTransferTest.moc"
