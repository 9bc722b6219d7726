#pragma once

#include <QStringList>
#include <QTreeWidget>

// A list in report view for the teacher and assignment forms: rows of text
// cells under column heads, several rows selectable, no sorting of its own.
class CReportList : public QTreeWidget {
    Q_OBJECT
public:
    explicit CReportList(QWidget* parent);

    void AddColumn(const QString& heading, int width);

    int RowCount() const { return topLevelItemCount(); }
    QString Text(int row, int column) const;
    // Does nothing for a row or column that does not exist.
    void SetText(int row, int column, const QString& text);
    // Appends a row; its position.
    int AppendRow(const QStringList& cells);
    QStringList Row(int row) const;
    // Replaces every row, keeping their number of cells.
    void SetRows(const QList<QStringList>& rows);
    void RemoveAllRows() { clear(); }
    // Removes every selected row.
    void RemoveSelectedRows();
    // The first selected row in list order; -1 when none is selected.
    int FirstSelectedRow() const;
    void SelectRow(int row);
    void ScrollToRow(int row);
    // Every cell, row by row.
    QString Snapshot() const;
    // Widens every column to its head and its cells, and the list to every
    // column, so that nothing needs a horizontal scroll bar.
    void FitWidthToColumns();
};
