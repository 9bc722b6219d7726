#include "FormTestSupport.h"

#include "EnableEditListCtrl.h"
#include "ReportList.h"

#include "foundation/DataFolder.h"
#include "foundation/GbkCodec.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace form_test {

CFormFolder::CFormFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    CDataFolder::Set(m_dir.path().toStdString());
}

CFormFolder::~CFormFolder()
{
    CDataFolder::Reset();
}

std::string CFormFolder::Dir() const
{
    return m_dir.path().toStdString();
}

std::string CFormFolder::PathOf(std::string_view name) const
{
    return CDataFolder::PathOf(name);
}

void CFormFolder::Write(std::string_view name, std::string_view utf8) const
{
    std::string gbk;
    if (!CGbkCodec::FromUtf8(utf8, gbk))
        throw std::runtime_error("test text is not GBK");
    std::string bytes;
    for (char c : gbk) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    QFile file(QString::fromStdString(PathOf(name)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write a test file");
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string CFormFolder::ReadBytes(std::string_view name) const
{
    QFile file(QString::fromStdString(PathOf(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string CFormFolder::Read(std::string_view name) const
{
    const std::string bytes = ReadBytes(name);
    std::string lf;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lf += '\n';
            ++i;
            continue;
        }
        if (bytes[i] == '\n' || bytes[i] == '\r')
            return "<bare line end>";
        lf += bytes[i];
    }
    std::string utf8;
    return CGbkCodec::ToUtf8(lf, utf8) ? utf8 : std::string();
}

QStringList CFormFolder::Lines(std::string_view name) const
{
    QStringList lines = Q(Read(name)).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool CFormFolder::Exists(std::string_view name) const
{
    return QFile::exists(QString::fromStdString(PathOf(name)));
}

void CFormFolder::Remove(std::string_view name) const
{
    QFile::remove(QString::fromStdString(PathOf(name)));
}

void CFormFolder::CopyExample(std::string_view school) const
{
    const QDir from(QStringLiteral(WUG_EXAMPLES_DIR) + u'/' + QString::fromStdString(std::string(school))
                    + QStringLiteral("/database"));
    for (const QString& name : from.entryList(QDir::Files)) {
        const QString to = QString::fromStdString(PathOf(name.toStdString()));
        QFile::remove(to);
        if (!QFile::copy(from.filePath(name), to))
            throw std::runtime_error("cannot copy an example file");
    }
}

QPushButton* Button(QWidget* form, const QString& text)
{
    for (QPushButton* button : form->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

void Click(QWidget* form, const QString& buttonText)
{
    QPushButton* button = Button(form, buttonText);
    if (!button)
        throw std::runtime_error("no button " + buttonText.toStdString());
    QTest::mouseClick(button, Qt::LeftButton);
}

void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128 && c.isPrint())
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Retype(QWidget* widget, const QString& text)
{
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(widget, Qt::Key_Delete);
    else
        Type(widget, text);
}

void PressEnter(QWidget* widget)
{
    QTest::keyClick(widget, Qt::Key_Return);
}

void Choose(QComboBox* box, int index)
{
    // Drop the list down and click the entry.
    box->showPopup();
    QAbstractItemView* view = box->view();
    const QModelIndex item = view->model()->index(index, box->modelColumn(), box->rootModelIndex());
    view->scrollTo(item);
    const QPoint centre = view->visualRect(item).center();
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    if (box->currentIndex() != index)
        throw std::runtime_error("the entry was not chosen");
}

void Choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchExactly);
    if (index < 0)
        throw std::runtime_error("no entry " + text.toStdString());
    Choose(box, index);
}

static QPoint CellCentre(CEnableEditListCtrl* grid, int row, int column)
{
    grid->scrollTo(grid->model()->index(row, column));
    return grid->visualRect(grid->model()->index(row, column)).center();
}

void ClickCell(CEnableEditListCtrl* grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, row, column));
}

void DoubleClickCell(CEnableEditListCtrl* grid, int row, int column)
{
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, row, column));
}

QString Cell(const CEnableEditListCtrl* grid, int row, int column)
{
    return Q(grid->GetCellText(row, column));
}

QStringList DayCells(const CEnableEditListCtrl* grid, int row)
{
    QStringList cells;
    for (int column = 1; column <= 5; ++column)
        cells << Cell(grid, row, column);
    return cells;
}

void MoveMouse(QWidget* widget, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void DoubleClickRow(CReportList* list, int row)
{
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    const QPoint centre = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

void ClickHead(CReportList* list, int column)
{
    QHeaderView* head = list->header();
    const QPoint centre(head->sectionViewportPosition(column) + head->sectionSize(column) / 2,
                        head->height() / 2);
    QTest::mouseClick(head->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

QList<QStringList> Rows(const CReportList* list)
{
    QList<QStringList> rows;
    for (int row = 0; row < list->RowCount(); ++row)
        rows << list->Row(row);
    return rows;
}

void Show(QWidget* form)
{
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        throw std::runtime_error("the form did not show");
}

QString Q(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::vector<std::string> Strings(std::initializer_list<const char*> texts)
{
    return std::vector<std::string>(texts.begin(), texts.end());
}

void AddStoringForms()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("班数维护") << 32771 << QStringLiteral("BJSWH.txt");
    QTest::newRow("教师档案") << 32772 << QStringLiteral("JSDAWH.txt");
    QTest::newRow("课时数维护") << 32773 << QStringLiteral("KSWH.txt");
    QTest::newRow("教师任课情况维护") << 32774 << QStringLiteral("JSRKWH.txt");
    QTest::newRow("自习课约束") << 32775 << QStringLiteral("ZCKYS.txt");
    QTest::newRow("科目课次约束") << 32777 << QStringLiteral("KMKCYS.txt");
    QTest::newRow("性别约束") << 32778 << QStringLiteral("XBYS.txt");
    QTest::newRow("其他约束") << 32779 << QStringLiteral("QTYS.txt");
}

} // namespace form_test
