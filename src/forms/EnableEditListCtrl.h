#pragma once

#include "constraints/CellGrid.h"

#include <QPoint>
#include <QRect>
#include <QTableWidget>

#include <string>

class IUserDialog;
class QLineEdit;

// The grid of the maintenance forms: rows of text cells under column
// headings. With in-place editing on, a click opens a small editor over the
// cell, every change in it goes into the cell at once, and Enter moves it
// to the next cell (the next column, then column 1 of the next row, from
// the last row back to row 0). With editing off the owning form edits cells
// itself, asking which cell lies under the pointer. The forms read and
// write its cells through the grid file operations (CInfomation).
//
// While the grid exists, the Enter routing switch EnterToList is on.
class CEnableEditListCtrl : public QTableWidget, public ICellGrid {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 100;
    static constexpr int kEditorId = 101;

    CEnableEditListCtrl(IUserDialog& dialog, QWidget* parent);
    ~CEnableEditListCtrl() override;

    void SetEditingEnabled(bool enabled);
    bool IsEditingEnabled() const { return m_bEditingEnabled; }
    // The mouse cursor the owning form chose for the grid.
    void SetCursorId(int id);
    int GetCursorId() const { return m_nCursorId; }

    // Appends a column with its heading, width and alignment.
    void AddColumn(const QString& heading, int width, Qt::Alignment alignment = Qt::AlignLeft);

    // The row and column under the mouse pointer; -1 for none. Always true.
    bool GetCellAtCursor(int& row, int& column) const;
    // The row and column at a point of the viewport; -1 for none.
    void CellAt(const QPoint& point, int& row, int& column) const;

    // The cell grid.
    int GetRowCount() const override { return rowCount(); }
    int GetColumnCount() const override;
    std::string GetCellText(int row, int column) const override;
    void SetCellText(int row, int column, const std::string& text) override;
    void AppendRow(const std::string& label) override;
    void RemoveAllRows() override;

    // Writes `text` into every cell of columns 1 and up; the labels stay.
    void SetDayCells(const std::string& text);

    // Every cell, row by row, for telling whether the grid was edited.
    QString Snapshot() const;
    // Widens every column to its head and its cells, and the grid to every
    // column, so that nothing needs a horizontal scroll bar.
    void FitWidthToColumns();
    // Makes the grid tall enough for every row (at most three quarters of
    // the screen), so that a form of a few rows shows them all.
    void FitHeightToRows();

    // The in-place editor; none before it was first opened.
    QLineEdit* Editor() const { return m_pEditor; }
    int CurrentRow() const { return m_nCurrentRow; }
    int CurrentColumn() const { return m_nCurrentColumn; }
    // Where the editor stands over a cell: the cell's bounds, five thirds of
    // a row tall (viewport coordinates).
    QRect EditorRect(int row, int column) const;
    bool IsGuideShown() const { return m_bGuideDrawn; }
    QRect Guide() const { return m_Guide; }

signals:
    // A double click on the grid (the cell is GetCellAtCursor's).
    void DoubleClicked();
    // The in-place editor changed a cell.
    void CellEdited(int row, int column);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Scrolling moves the painted guide with the cells: paint afresh.
    void scrollContentsBy(int dx, int dy) override;

private:
    void Commit();
    void OpenEditor();
    void CollapseEditor();
    void OnEditorText(const QString& text);
    void HideGuide();
    void MovePointer(const QPoint& point);
    QTableWidgetItem* ItemAt(int row, int column);

    IUserDialog& m_dialog;
    bool m_bGuideDrawn = false;
    QRect m_Guide {QPoint(0, 14), QPoint(0, 0)};
    int m_nCursorId = 0;
    QLineEdit* m_pEditor = nullptr;
    bool m_bEditingEnabled = false;
    int m_nCurrentColumn = -1;
    int m_nCurrentRow = -1;
    QPoint m_Pointer;
    bool m_bPointerInside = false;
    QList<Qt::Alignment> m_Alignments;
};
