#pragma once

#include "ShellServices.h"

#include <QString>
#include <QStringList>

class QCoreApplication;

// Start-up of the desktop application: reads the command line, fixes the
// data folder, builds the main window and its view (their tables read their
// files), shows the window maximised and waits for commands.
class CWugApp {
public:
    struct SOptions {
        QString dataDir;      // --data DIR: the data folder itself
        QString screenshots;  // --screenshots DIR: take the pictures of the tour there
        // --time-limit SECONDS: the time of a generation run's completion
        // stage (0: no limit)
        int timeLimitSeconds = SShellServices().timeLimitSeconds;
        bool help = false;
    };

    // False, with a message, for a command line that cannot be read.
    static bool ParseArguments(const QStringList& arguments, SOptions& options, QString& error);
    static QString Usage();
    // Whether the command line asks for the usage (--help, -h): answered
    // before the platform is started, so that it works without a display.
    static bool AsksForHelp(int argc, char** argv);
    // Qt's own texts (buttons of the message boxes, the print, page-setup
    // and file dialogs) in Chinese; false when the translation is missing.
    static bool LoadTranslations(QCoreApplication& app);

    // The face of menus, forms and dialogs: the first of the Chinese sans
    // faces (Noto Sans CJK SC, then WenQuanYi) among the families
    // installed; empty for the system's default. The timetable pages keep
    // their own 楷体 and 宋体.
    static QString InterfaceFamily(const QStringList& installed);
    // Makes it the application's face; the family set, or empty.
    static QString SetInterfaceFont();

    // Runs the application; the exit status.
    static int Run(int argc, char** argv);
};
