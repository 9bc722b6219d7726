#include "WugApp.h"

#include "MainFrm.h"
#include "SchoolWindows.h"
#include "ScreenshotTour.h"

#include "FormLauncher.h"
#include "MessageDialog.h"
#include "foundation/DataFolder.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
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
        } else if (!argument.startsWith(QLatin1Char('-')) && options.dataDir.isEmpty()) {
            // The school's folder may be given plainly, as a file manager
            // or the desktop entry hands it over.
            options.dataDir = argument;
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
    return QStringLiteral("用法: wug [--data DIR | DIR] [--time-limit SECONDS] [--screenshots DIR]\n"
                          "  --data DIR, DIR         学校的数据文件夹 (默认: 上次打开的学校;"
                          " 没有时显示开始页)\n"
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

QString CWugApp::InterfaceFamily(const QStringList& installed)
{
    static const QStringList kFaces = {
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei")};
    for (const QString& face : kFaces)
        if (installed.contains(face, Qt::CaseInsensitive))
            return face;
    return {};
}

QString CWugApp::SetInterfaceFont()
{
    const QString family = InterfaceFamily(QFontDatabase::families());
    if (family.isEmpty())
        return {};
    QFont font = QApplication::font();
    font.setFamilies({family});
    QApplication::setFont(font);
    return family;
}

int CWugApp::Run(int argc, char** argv)
{
    if (AsksForHelp(argc, argv)) {
        std::fputs(Usage().toUtf8().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    LoadTranslations(app);
    SetInterfaceFont();
    // The per-user settings of the platform are kept under this name.
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("wug"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    // The desktop entry the window belongs to (its Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.wug_timetable.wug"));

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
    if (!options.screenshots.isEmpty()) {
        if (!options.dataDir.isEmpty())
            CDataFolder::Set(QDir(options.dataDir).absolutePath().toStdString());
        return CScreenshotTour(options.screenshots).Run();
    }

    // The Enter routing of the forms starts switched off, the teacher list
    // unsorted.
    InitMaintenanceForms();

    // The school given, else the one open last, else the start page; a
    // folder that lacks files is said in one message, with the offer to
    // create them.
    CMessageDialog messages;
    QSettings settings;
    SShellServices services;
    services.dialog = &messages;
    services.timeLimitSeconds = options.timeLimitSeconds;
    services.settings = &settings;
    CSchoolWindows windows(services, settings, SSchoolChoices::Dialogs(), &messages);
    windows.Start(options.dataDir);
    return QApplication::exec();
}
