// Writes the application icon as the PNG files of the hicolor icon theme,
// <folder>/<n>x<n>/apps/wug.png, for installing. Runs at build time
// without a display.
#include "ShellIcons.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: wug-icon-writer FOLDER\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QIcon icon = CShellIcons::AppIcon();
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(side);
        const QPixmap pixmap = icon.pixmap(QSize(side, side));
        if (!QDir().mkpath(dir) || pixmap.size() != QSize(side, side)
            || !pixmap.save(dir + QStringLiteral("/wug.png"), "PNG")) {
            std::fprintf(stderr, "wug-icon-writer: cannot write %s/wug.png\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
