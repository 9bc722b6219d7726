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
    auto* name = new QLabel(QStringLiteral("wug 1.0 版"), this);
    auto* what = new QLabel(QStringLiteral("中学课程表编排系统"), this);
    auto* copyright = new QLabel(QStringLiteral("版权所有 (C) 2026"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(what);
    texts->addWidget(copyright);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
