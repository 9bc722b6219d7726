/*
 * Builds the start window and turns each click into a signal, opening nothing itself. The
 * constructor lays out one centred column: heading, three command buttons, the manual button and
 * an empty layout at the foot. SetRecentSchools fills that layout and may be called again at any
 * time, since it first clears what the previous call put there. The widgets are owned by the
 * window through their parent, so the stored pointers are only for access.
 */
#include "StartPage.h"

#include "ShellIcons.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A command with its title and, below it, what it does.
QPushButton* BigButton(const QString& text, const QString& explanation, QWidget* parent)
{
    auto* button = new QCommandLinkButton(text, explanation, parent);
    button->setMinimumWidth(460);
    return button;
}

} // namespace

CStartPage::CStartPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("课程表编排 - wug"));
    setWindowIcon(CShellIcons::AppIcon());
    auto* outer = new QVBoxLayout(this);
    // The spare height is shared 1 to 2 between the stretches above and below the column: with 300
    // spare pixels, 100 lie above it and 200 below.
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    outer->addLayout(column);
    outer->addStretch(2);

    auto* heading = new QLabel(QStringLiteral("课程表编排"), this);
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    heading->setFont(big);
    column->addWidget(heading, 0, Qt::AlignHCenter);
    auto* lead = new QLabel(QStringLiteral("还没有打开学校。请打开一所学校的数据, 新建一所学校, 或先看看示例学校:"), this);
    column->addWidget(lead, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    m_pOpen = BigButton(QStringLiteral("打开学校…"),
                        QStringLiteral("选择存放学校数据文件(BJSWH.txt 等)的文件夹"), this);
    m_pNew = BigButton(QStringLiteral("新建学校…"),
                       QStringLiteral("填写各年级班数, 建立一所新学校的全部数据文件"), this);
    m_pExample = BigButton(QStringLiteral("打开示例学校"),
                           QStringLiteral("把随程序附带的示例学校复制到您的文件夹中再打开"), this);
    for (QPushButton* button : {m_pOpen, m_pNew, m_pExample})
        column->addWidget(button, 0, Qt::AlignHCenter);
    connect(m_pOpen, &QPushButton::clicked, this, &CStartPage::openRequested);
    connect(m_pNew, &QPushButton::clicked, this, &CStartPage::newRequested);
    connect(m_pExample, &QPushButton::clicked, this, &CStartPage::exampleRequested);

    // The manual, for a first start with nothing else to go by.
    m_pManual = new QPushButton(QStringLiteral("使用说明 (F1)"), this);
    m_pManual->setFlat(true);
    m_pManual->setCursor(Qt::PointingHandCursor);
    m_pManual->setStyleSheet(QStringLiteral("QPushButton { color: #0645ad; }"));
    column->addSpacing(8);
    column->addWidget(m_pManual, 0, Qt::AlignHCenter);
    connect(m_pManual, &QPushButton::clicked, this, &CStartPage::manualRequested);
    // A shortcut of the window works whichever child has the focus, so F1 needs no key handling in
    // the buttons.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &CStartPage::manualRequested);

    column->addSpacing(16);
    m_pRecentLayout = new QVBoxLayout;
    column->addLayout(m_pRecentLayout);
    resize(900, 640);
}

void CStartPage::SetRecentSchools(const QStringList& folders)
{
    // takeAt returns null once the layout is empty, which ends the loop. A layout item does not
    // own its widget, so both must be deleted; otherwise the old buttons would stay visible as
    // children of the window.
    while (QLayoutItem* item = m_pRecentLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The buttons were deleted just above, so their pointers must go before anyone reads
    // RecentButtons again.
    m_RecentButtons.clear();
    QStringList shown;
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir())
            shown.append(folder);
    // With no folder left the heading is not added either, and the layout stays empty.
    if (shown.isEmpty())
        return;
    m_pRecentLayout->addWidget(new QLabel(QStringLiteral("最近打开的学校:"), this), 0,
                               Qt::AlignHCenter);
    for (const QString& folder : shown) {
        auto* button = new QPushButton(QDir::toNativeSeparators(folder), this);
        button->setFlat(true);
        button->setMinimumWidth(420);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #0645ad; }"));
        // The folder is captured as it was given, not as the button shows it: on Windows the
        // caption has backslashes, while the signal carries the caller's own spelling.
        connect(button, &QPushButton::clicked, this, [this, folder] { emit recentRequested(folder); });
        m_pRecentLayout->addWidget(button, 0, Qt::AlignHCenter);
        m_RecentButtons.append(button);
    }
}
