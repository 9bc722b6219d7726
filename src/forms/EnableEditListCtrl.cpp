/*
 * A table whose cells are edited through one QLineEdit that is moved from cell to cell. A left
 * click finds the cell and OpenEditor lays the editor over it; typed text goes through
 * OnEditorText into the item and out as CellEdited, and a CCommitEvent makes Commit step to the
 * next cell. m_nCurrentRow and m_nCurrentColumn say which cell the editor writes to, so they must
 * be set before OpenEditor is called. An editor with empty geometry counts as closed. The mouse
 * handlers also record the pointer position for GetCellAtCursor and drive a dotted guide rectangle
 * painted over the cells.
 */
#include "EnableEditListCtrl.h"

#include "EnterRouter.h"
#include "FormText.h"

#include "constraints/Infomation.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstdlib>

using form_text::Q;
using form_text::Utf8;

namespace {

// Cells drawn without the dotted focus frame: the current cell is shown by
// the editor over it, and the frame stayed behind after scrolling.
class CNoFocusFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills in `state`, so the focus flag can only be cleared after it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

CEnableEditListCtrl::CEnableEditListCtrl(IUserDialog& dialog, QWidget* parent)
    : QTableWidget(parent)
    , m_dialog(dialog)
{
    setItemDelegate(new CNoFocusFrame(this));
    // A static flag, not one per list: set here and cleared in the destructor.
    CEnterRouter::EnterToList = true;
    // Keeps Qt's own cell editors shut, since they would bypass OnEditorText and CellEdited.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The current cell is remembered by row index; sorting would move another row under the open
    // editor.
    setSortingEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionsMovable(false);
    // Without tracking, moves would arrive only while a button is held, and neither the pointer
    // position nor the guide would follow a plain hover.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // A press on a scroll bar folds the editor away.
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, [this] { CollapseEditor(); });
    // actionTriggered comes from the user's scrolling, not from setValue, so the scrollTo in
    // Commit does not fold the editor.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { CollapseEditor(); });
}

CEnableEditListCtrl::~CEnableEditListCtrl()
{
    CEnterRouter::EnterToList = false;
}

void CEnableEditListCtrl::SetEditingEnabled(bool enabled)
{
    m_bEditingEnabled = enabled;
    if (!enabled)
        CollapseEditor();
}

void CEnableEditListCtrl::SetCursorId(int id)
{
    m_nCursorId = id;
    // 0 stands for the arrow; any other id shows the pointing hand.
    viewport()->setCursor(id ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CEnableEditListCtrl::AddColumn(const QString& heading, int width, Qt::Alignment alignment)
{
    const int column = columnCount();
    insertColumn(column);
    auto* head = new QTableWidgetItem(heading);
    head->setTextAlignment(alignment | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, head);
    setColumnWidth(column, width);
    // Keeps m_Alignments in step with the columns: ItemAt looks up the alignment of new cells by
    // column index.
    m_Alignments.append(alignment);
}

// --- where the pointer is ---

void CEnableEditListCtrl::CellAt(const QPoint& point, int& row, int& column) const
{
    // Both start at -1, meaning no cell. A point beside the last column, or in a column from
    // kMaxColumns on, gives a valid row with column -1, which mousePressEvent treats differently
    // from a point below the rows.
    row = -1;
    column = -1;
    if (rowCount() == 0 || point.y() < 0)
        return;
    row = rowAt(point.y());
    if (row < 0)
        return;
    column = columnAt(point.x());
    if (column >= kMaxColumns)
        column = -1;
}

// Returns true in every case; callers have to look for -1 in `row` and `column`, which is what
// they get once the pointer has left the viewport.
bool CEnableEditListCtrl::GetCellAtCursor(int& row, int& column) const
{
    row = -1;
    column = -1;
    if (m_bPointerInside)
        CellAt(m_Pointer, row, column);
    return true;
}

void CEnableEditListCtrl::MovePointer(const QPoint& point)
{
    m_Pointer = point;
    m_bPointerInside = true;
}

// --- the cells ---

int CEnableEditListCtrl::GetColumnCount() const
{
    return std::min(columnCount(), kMaxColumns);
}

std::string CEnableEditListCtrl::GetCellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? Utf8(cell->text()) : std::string();
}

// Returns the item of a cell, creating it on first use, or null when the indexes are out of range.
// New items lack ItemIsEditable and take their column's alignment; setItem hands them to the
// table, which deletes them.
QTableWidgetItem* CEnableEditListCtrl::ItemAt(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        const Qt::Alignment alignment =
            column < m_Alignments.size() ? m_Alignments[column] : Qt::AlignLeft;
        cell->setTextAlignment(alignment | Qt::AlignVCenter);
        setItem(row, column, cell);
    }
    return cell;
}

void CEnableEditListCtrl::SetCellText(int row, int column, const std::string& text)
{
    QTableWidgetItem* cell = ItemAt(row, column);
    if (!cell)
        return;
    // The item is changed before the editor. The editor's textChanged then finds equal text in
    // OnEditorText and stops there, so a change made by the program does not emit CellEdited.
    cell->setText(Q(text));
    // The editor standing over the cell shows what the cell holds.
    if (m_pEditor && !m_pEditor->geometry().isEmpty() && row == m_nCurrentRow
        && column == m_nCurrentColumn && m_pEditor->text() != cell->text())
        m_pEditor->setText(cell->text());
}

void CEnableEditListCtrl::AppendRow(const std::string& label)
{
    const int row = rowCount();
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column)
        ItemAt(row, column);
    SetCellText(row, 0, label);
}

void CEnableEditListCtrl::RemoveAllRows()
{
    // The editor is folded away while its cell still exists. The row of -1 then makes a later
    // Commit return at once.
    CollapseEditor();
    m_nCurrentRow = -1;
    setRowCount(0);
}

// Joins all cells into one text, a tab after each cell and a line feed after each row, so two
// states can be compared as strings. A cell without an item counts as empty text: a row with "A"
// and a missing cell gives "A", two tabs and a line feed.
QString CEnableEditListCtrl::Snapshot() const
{
    QString text;
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            text += (cell ? cell->text() : QString()) + u'\t';
        }
        text += u'\n';
    }
    return text;
}

// --- the day cells ---

void CEnableEditListCtrl::SetDayCells(const std::string& text)
{
    CInfomation(m_dialog, *this).SetDayCells(text);
}

// --- the in-place editor ---

QRect CEnableEditListCtrl::EditorRect(int row, int column) const
{
    // Within its row: a taller editor would cover the row below.
    return visualRect(model()->index(row, column));
}

void CEnableEditListCtrl::OpenEditor()
{
    if (!m_pEditor) {
        // A child of the viewport, so the rectangle from visualRect can be used unchanged as its
        // geometry. It is made once and reused for every cell.
        m_pEditor = new QLineEdit(viewport());
        m_pEditor->setObjectName(QString::number(kEditorId));
        // A tab or a line break in a cell would break the line of its file.
        m_pEditor->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[^\\t\\r\\n]*")), m_pEditor));
        QPalette palette = m_pEditor->palette();
        palette.setColor(QPalette::Base, QColor(203, 193, 154));
        m_pEditor->setPalette(palette);
        connect(m_pEditor, &QLineEdit::textChanged, this, &CEnableEditListCtrl::OnEditorText);
        m_pEditor->show();
    }
    m_pEditor->setGeometry(EditorRect(m_nCurrentRow, m_nCurrentColumn));
    // The text comes from the cell that is now current, so the textChanged this may cause finds
    // nothing to change and emits nothing.
    m_pEditor->setText(Q(GetCellText(m_nCurrentRow, m_nCurrentColumn)));
    m_pEditor->show();
    m_pEditor->setFocus();
}

// The editor is shrunk to nothing, not hidden, and keeps its old text. SetCellText and
// OnEditorText test for this empty geometry to tell that no cell is being edited.
void CEnableEditListCtrl::CollapseEditor()
{
    if (m_pEditor)
        m_pEditor->setGeometry(QRect());
}

void CEnableEditListCtrl::OnEditorText(const QString& text)
{
    QTableWidgetItem* cell = ItemAt(m_nCurrentRow, m_nCurrentColumn);
    // Stops text that did not come from the user's typing: no valid current cell, a folded editor,
    // or text the cell already holds.
    if (!cell || m_pEditor->geometry().isEmpty() || cell->text() == text)
        return;
    cell->setText(text);
    emit CellEdited(m_nCurrentRow, m_nCurrentColumn);
}

void CEnableEditListCtrl::Commit()
{
    if (m_bGuideDrawn)
        HideGuide();
    if (m_nCurrentRow < 0 || m_nCurrentRow >= rowCount())
        return; // no cell was opened yet
    if (m_nCurrentColumn + 1 < GetColumnCount()) {
        ++m_nCurrentColumn;
    } else {
        // After the last column the next row follows, and after the last row the first. It starts
        // at column 1 because column 0 holds the row's label: with 8 columns and 5 rows, row 4
        // column 7 leads to row 0 column 1.
        m_nCurrentRow = m_nCurrentRow + 1 < rowCount() ? m_nCurrentRow + 1 : 0;
        m_nCurrentColumn = 1;
    }
    // With a single column, column 1 does not exist and no editor opens. With editing off the
    // position still moves on, but nothing is shown.
    if (m_bEditingEnabled && m_nCurrentColumn != -1 && m_nCurrentColumn < GetColumnCount()) {
        // Scrolling comes first, because OpenEditor places the editor by where the cell is visible
        // at that moment.
        scrollTo(model()->index(m_nCurrentRow, m_nCurrentColumn));
        OpenEditor();
    }
}

bool CEnableEditListCtrl::event(QEvent* event)
{
    if (event->type() == CCommitEvent::kType) {
        Commit();
        return true;
    }
    return QTableWidget::event(event);
}

// --- the mouse ---

void CEnableEditListCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    MovePointer(point);
    // The base class handles the press first, so the focus OpenEditor sets afterwards stays with
    // the editor.
    QTableWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    int row = -1;
    int column = -1;
    CellAt(point, row, column);
    if (m_bEditingEnabled && row >= 0) {
        // A click beside the last column leaves the editor where it is.
        if (column >= 0) {
            m_nCurrentRow = row;
            m_nCurrentColumn = column;
            OpenEditor();
        }
    } else {
        // Reached with editing off or with a click below the rows. In the latter case `row` is -1,
        // so Commit does nothing until a cell is clicked again.
        m_nCurrentRow = row;
        CollapseEditor();
    }
}

void CEnableEditListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    MovePointer(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        HideGuide();
    QTableWidget::mouseReleaseEvent(event);
}

void CEnableEditListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    MovePointer(point);
    // Moves of up to 3 pixels are ignored to save repaints: with the corner at x 100, 103 changes
    // nothing and 104 moves it. Only the bottom right corner follows the pointer.
    if (std::abs(point.x() - m_Guide.right()) > 3 || std::abs(point.y() - m_Guide.bottom()) > 3) {
        m_Guide.setBottomRight(point);
        m_bGuideDrawn = true;
        viewport()->update();
    }
    QTableWidget::mouseMoveEvent(event);
}

void CEnableEditListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    MovePointer(event->position().toPoint());
    QTableWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

bool CEnableEditListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave) {
        // From here on m_Pointer is stale, so GetCellAtCursor ignores it until the next mouse
        // event sets the flag again.
        m_bPointerInside = false;
        HideGuide();
    }
    return QTableWidget::viewportEvent(event);
}

void CEnableEditListCtrl::HideGuide()
{
    if (!m_bGuideDrawn)
        return;
    m_bGuideDrawn = false;
    viewport()->update();
}

void CEnableEditListCtrl::paintEvent(QPaintEvent* event)
{
    // The cells are painted first, or they would cover the guide.
    QTableWidget::paintEvent(event);
    if (!m_bGuideDrawn)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The moving corner may lie above or left of the fixed one, which gives negative sizes;
    // normalized swaps the edges.
    painter.drawRect(m_Guide.normalized());
}

void CEnableEditListCtrl::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    // Scrolling shifts the pixels already painted, the guide's among them, so the whole viewport
    // is drawn anew.
    if (m_bGuideDrawn)
        viewport()->update();
}

void CEnableEditListCtrl::FitWidthToColumns()
{
    int total = 0;
    for (int column = 0; column < columnCount(); ++column) {
        // The widest of three wins: with a set width of 80, a heading needing 64 and contents
        // needing 96, the column gets 96. Columns are never made narrower than they were.
        const int width = std::max({columnWidth(column), horizontalHeader()->sectionSizeHint(column),
                                    sizeHintForColumn(column)});
        setColumnWidth(column, width);
        total += width;
    }
    // Room for the vertical scroll bar is always included, so its appearing does not cover part of
    // the last column.
    setMinimumWidth(total + 2 * frameWidth() + verticalScrollBar()->sizeHint().width());
}

void CEnableEditListCtrl::FitHeightToRows()
{
    int rows = 0;
    for (int row = 0; row < rowCount(); ++row)
        rows += rowHeight(row);
    const int wanted = rows + horizontalHeader()->height() + 2 * frameWidth();
    // Never taller than most of the screen: a longer list scrolls.
    const QScreen* shown = screen();
    // With 1080 pixels available the limit is 810. Without a screen the wanted height stands as it
    // is.
    const int most = shown ? shown->availableGeometry().height() * 3 / 4 : wanted;
    setMinimumHeight(std::min(wanted, most));
}
