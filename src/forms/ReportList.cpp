#include "ReportList.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

CReportList::CReportList(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setColumnCount(0);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
}

void CReportList::AddColumn(const QString& heading, int width)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, heading);
    setColumnWidth(column, width);
}

QString CReportList::Text(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void CReportList::SetText(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row); item && column >= 0 && column < columnCount())
        item->setText(column, text);
}

int CReportList::AppendRow(const QStringList& cells)
{
    auto* item = new QTreeWidgetItem(this);
    for (int column = 0; column < columnCount(); ++column)
        item->setText(column, column < cells.size() ? cells[column] : QString());
    return indexOfTopLevelItem(item);
}

QStringList CReportList::Row(int row) const
{
    QStringList cells;
    for (int column = 0; column < columnCount(); ++column)
        cells << Text(row, column);
    return cells;
}

void CReportList::SetRows(const QList<QStringList>& rows)
{
    clear();
    for (const QStringList& row : rows)
        AppendRow(row);
}

void CReportList::RemoveSelectedRows()
{
    for (int row = RowCount() - 1; row >= 0; --row)
        if (topLevelItem(row)->isSelected())
            delete takeTopLevelItem(row);
}

int CReportList::FirstSelectedRow() const
{
    for (int row = 0; row < RowCount(); ++row)
        if (topLevelItem(row)->isSelected())
            return row;
    return -1;
}

void CReportList::SelectRow(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        clearSelection();
        item->setSelected(true);
        setCurrentItem(item);
    }
}

void CReportList::ScrollToRow(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        scrollToItem(item);
}

QString CReportList::Snapshot() const
{
    QString text;
    for (int row = 0; row < RowCount(); ++row)
        text += Row(row).join(u'\t') + u'\n';
    return text;
}

void CReportList::FitWidthToColumns()
{
    int total = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const int width = std::max({columnWidth(column), header()->sectionSizeHint(column),
                                    sizeHintForColumn(column)});
        setColumnWidth(column, width);
        total += width;
    }
    setMinimumWidth(total + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
}
