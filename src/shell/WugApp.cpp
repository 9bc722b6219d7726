#include "WugApp.h"

#include "MainFrm.h"
#include "ScreenshotTour.h"
#include "StartupDialog.h"

#include "FormLauncher.h"
#include "MessageDialog.h"
#include "foundation/DataFolder.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>

bool CWugApp::ParseArguments(const QStringList& arguments, SOptions& options, QString& error)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            options.help = true;
        } else if (argument == QStringLiteral("--data")
                   || argument == QStringLiteral("--screenshots")) {
            if (i + 1 >= arguments.size()) {
                error = QStringLiteral("选项 %1 缺少参数").arg(argument);
                return false;
            }
            (argument == QStringLiteral("--data") ? options.dataDir : options.screenshots) =
                arguments[++i];
        } else if (argument == QStringLiteral("--time-limit")) {
            bool number = false;
            const int seconds = i + 1 < arguments.size() ? arguments[i + 1].toInt(&number) : 0;
            if (!number || seconds < 0 || seconds > CMainFrame::kMaxTimeLimitSeconds) {
                error = QStringLiteral("选项 %1 需要 0 到 %2 之间的秒数")
                            .arg(argument)
                            .arg(CMainFrame::kMaxTimeLimitSeconds);
                return false;
            }
            options.timeLimitSeconds = seconds;
            ++i;
        } else {
            // The platform's own options (-platform, -style …) were taken
            // out by QApplication; anything else is not ours.
            error = QStringLiteral("未知选项: %1").arg(argument);
            return false;
        }
    }
    return true;
}

QString CWugApp::Usage()
{
    return QStringLiteral("用法: wug [--data DIR] [--time-limit SECONDS] [--screenshots DIR]\n"
                          "  --data DIR              数据文件夹 (默认: 当前目录下的 database)\n"
                          "  --time-limit SECONDS    生成课程表时补排阶段最多用时, 0 表示不限"
                          " (默认 %1)\n"
                          "  --screenshots DIR       把窗口各处的截图存入 DIR 后退出\n"
                          "  --help, -h              显示本说明\n")
        .arg(SShellServices().timeLimitSeconds);
}

bool CWugApp::AsksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
        // The value of an option is no option of its own.
        if (std::strcmp(argv[i], "--data") == 0 || std::strcmp(argv[i], "--screenshots") == 0
            || std::strcmp(argv[i], "--time-limit") == 0)
            ++i;
    }
    return false;
}

bool CWugApp::LoadTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

int CWugApp::Run(int argc, char** argv)
{
    if (AsksForHelp(argc, argv)) {
        std::fputs(Usage().toUtf8().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    LoadTranslations(app);
    // The per-user settings of the platform are kept under this name.
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("wug"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    SOptions options;
    QString error;
    if (!ParseArguments(QApplication::arguments(), options, error)) {
        std::fprintf(stderr, "wug: %s\n%s", error.toUtf8().constData(),
                     Usage().toUtf8().constData());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage().toUtf8().constData(), stdout);
        return 0;
    }
    if (!options.dataDir.isEmpty())
        CDataFolder::Set(QDir(options.dataDir).absolutePath().toStdString());

    if (!options.screenshots.isEmpty())
        return CScreenshotTour(options.screenshots).Run();

    // The Enter routing of the forms starts switched off, the teacher list
    // unsorted.
    InitMaintenanceForms();

    // The window's tables and the view's timetable read their files now;
    // files missing from the data folder are said once, in one message.
    CMessageDialog messages;
    CStartupDialog startup(messages);
    startup.AnnounceMissingFiles();
    SShellServices services;
    services.dialog = &startup;
    services.timeLimitSeconds = options.timeLimitSeconds;
    CMainFrame frame(services);
    messages.SetParent(&frame);
    startup.EndStartup();
    frame.show();
    frame.showMaximized();
    frame.repaint();
    // The folder is fixed from the current directory once more, unless it
    // was given.
    if (options.dataDir.isEmpty())
        CDataFolder::Fix();
    return QApplication::exec();
}
