#include "AboutDlg.h"

#include "ShellIcons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 wug"));
    auto* icon = new QLabel(this);
    icon->setPixmap(CShellIcons::AppIcon().pixmap(48, 48));
    auto* name = new QLabel(QStringLiteral("wug %1 版").arg(Version()), this);
    name->setObjectName(QStringLiteral("version"));
    auto* what = new QLabel(QStringLiteral("中学课程表编排系统"), this);
    auto* copyright = new QLabel(QStringLiteral("版权所有 (C) 2026-2027 wug 开发者"), this);
    auto* licence = new QLabel(LicenceText(), this);
    licence->setObjectName(QStringLiteral("licence"));
    licence->setWordWrap(true);
    licence->setTextInteractionFlags(Qt::TextBrowserInteraction);
    licence->setOpenExternalLinks(true);
    licence->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(what);
    texts->addWidget(copyright);
    texts->addSpacing(6);
    texts->addWidget(licence);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

QString CAboutDlg::Version()
{
    return QStringLiteral(WUG_VERSION);
}

QString CAboutDlg::LicenceText()
{
    return QStringLiteral(
        "本程序是自由软件, 按GNU通用公共许可证(GNU General Public License)第3版"
        "或(由您选择)任何更高的版本发布(GPL-3.0-or-later): 您可以按它的条款再发布和修改本程序。"
        "本程序不提供任何担保。许可证全文见随程序安装的 copyright 文件, 或 "
        "<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">https://www.gnu.org/licenses/gpl-3.0.html</a>。");
}
