/*
 * Lists the school's timetable and its backups in a table and brings a chosen backup back. Refresh
 * reads them into m_Rows, the current timetable at index 0 and the backups after it, and builds
 * one table row per entry, so a table row number is also an index into m_Rows. A change of
 * selection goes through UpdateButtons to SelectedBackup, which decides whether the restore button
 * is enabled. OnRestore uses the same lookup, then refreshes the list and emits restored().
 */
#include "BackupsDialog.h"

#include "foundation/DataFolder.h"
#include "foundation/UserDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Makes a read-only item that can still be selected; the table owns it once setItem has taken it.
QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

CBackupsDialog::CBackupsDialog(IUserDialog& dialog, IClock& clock, std::function<bool()> running,
                               QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
    , m_running(std::move(running))
    , m_Backups(clock)
{
    setWindowTitle(QStringLiteral("查看备份"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("学校文件夹(%1)中的课程表和它的备份。排课或优化存盘之前, 原来的课程表都另存为"
                       "一个备份; 恢复时现在的课程表也先另存为一个新的备份。")
            .arg(QDir::toNativeSeparators(QDir::cleanPath(Text(CDataFolder::Get())))),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_pTable = new QTableWidget(0, kColumnCount, this);
    m_pTable->setHorizontalHeaderLabels({QStringLiteral("文件"), QStringLiteral("文件时间"),
                                         QStringLiteral("课数"), QStringLiteral("状态")});
    m_pTable->verticalHeader()->hide();
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns before the state column fit their contents, and the state column takes the width
    // left over.
    for (int column = 0; column < kStateColumn; ++column)
        m_pTable->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_pTable->horizontalHeader()->setSectionResizeMode(kStateColumn, QHeaderView::Stretch);
    layout->addWidget(m_pTable);

    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);
    layout->addWidget(m_pNote);

    auto* buttons = new QDialogButtonBox(this);
    m_pRestore = buttons->addButton(QStringLiteral("恢复"), QDialogButtonBox::ActionRole);
    // Enter closes the list; only a click restores (and asks first).
    m_pRestore->setAutoDefault(false);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    layout->addWidget(buttons);

    connect(m_pRestore, &QPushButton::clicked, this, &CBackupsDialog::OnRestore);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &CBackupsDialog::UpdateButtons);

    // Refresh fills the table, the note and the button, so it has to come after all three are
    // created.
    Refresh();
    resize(640, 420);
}

CBackupsDialog::~CBackupsDialog() = default;

void CBackupsDialog::Refresh()
{
    m_Rows.clear();
    m_Rows.push_back(m_Backups.Current());
    for (CTimetableBackups::SEntry& entry : m_Backups.Backups())
        m_Rows.push_back(std::move(entry));

    m_pTable->clearContents();
    m_pTable->setRowCount(static_cast<int>(m_Rows.size()));
    for (int row = 0; row < static_cast<int>(m_Rows.size()); ++row) {
        const CTimetableBackups::SEntry& entry = m_Rows[static_cast<std::size_t>(row)];
        const bool current = entry.number == 0;
        // The tests go from the most basic failure upward: lessons is looked at only for a backup
        // that exists and reads. A sound backup with lessons keeps an empty state.
        QString state;
        if (!entry.exists)
            state = QStringLiteral("没有课程表");
        else if (!entry.readable)
            state = QStringLiteral("已损坏");
        else if (current)
            state = QStringLiteral("现在的课程表");
        else if (entry.lessons == 0)
            state = QStringLiteral("空的课程表");
        m_pTable->setItem(row, kFileColumn, Cell(Text(entry.name)));
        m_pTable->setItem(row, kTimeColumn,
                          Cell(entry.exists ? Text(CTimetableBackups::TimeText(entry.modified))
                                            : QString()));
        QTableWidgetItem* lessons =
            Cell(entry.readable ? QStringLiteral("%1节").arg(entry.lessons) : QString());
        lessons->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pTable->setItem(row, kLessonsColumn, lessons);
        QTableWidgetItem* stateItem = Cell(state);
        // A missing timetable is not marked red; only a file that exists but does not read gets
        // the colour and the reason.
        if (entry.exists && !entry.readable) {
            stateItem->setForeground(QColor(0xc0, 0, 0));
            stateItem->setToolTip(Text(entry.problem));
        }
        m_pTable->setItem(row, kStateColumn, stateItem);
        if (current) {
            QFont bold = m_pTable->font();
            bold.setBold(true);
            // The font is set last because item() returns null until setItem has filled the cell.
            for (int column = 0; column < kColumnCount; ++column)
                m_pTable->item(row, column)->setFont(bold);
        }
    }
    m_pNote->setText(m_Rows.size() == 1 ? QStringLiteral("这所学校还没有课程表的备份。") : QString());
    UpdateButtons();
}

// Returns null when nothing is selected and also for row 0, the current timetable, which cannot be
// restored onto itself. The pointer goes into m_Rows, so it is valid only until the next Refresh.
const CTimetableBackups::SEntry* CBackupsDialog::SelectedBackup() const
{
    const QList<QTableWidgetItem*> selected = m_pTable->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const int row = selected.front()->row();
    if (row < 1 || row >= static_cast<int>(m_Rows.size()))
        return nullptr;
    return &m_Rows[static_cast<std::size_t>(row)];
}

void CBackupsDialog::UpdateButtons()
{
    const CTimetableBackups::SEntry* backup = SelectedBackup();
    m_pRestore->setEnabled(backup && backup->readable);
}

void CBackupsDialog::OnRestore()
{
    const CTimetableBackups::SEntry* backup = SelectedBackup();
    if (!backup)
        return;
    // An empty m_running counts as no run going on.
    if (m_running && m_running()) {
        m_dialog.Report("正在排课, 请等它结束或按停止按钮后再恢复课程表");
        return;
    }
    // The name is copied because Refresh clears m_Rows, after which backup points at nothing
    // valid.
    const std::string name = backup->name;
    int keptAs = 0;
    if (!m_Backups.Restore(m_dialog, backup->number, keptAs))
        return;
    Refresh();
    // The note is composed after Refresh, which resets the label and supplies the new rows. With
    // keptAs 7, the row numbered 7 gives the name of the copy; 0 adds no such part.
    QString note = QStringLiteral("已用备份%1恢复课程表").arg(Text(name));
    for (const CTimetableBackups::SEntry& entry : m_Rows)
        if (keptAs != 0 && entry.number == keptAs)
            note += QStringLiteral(", 原来的课程表另存为%1").arg(Text(entry.name));
    m_pNote->setText(note + QStringLiteral("。"));
    emit restored();
}
