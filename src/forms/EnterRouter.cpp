#include "EnterRouter.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

const char* const kRoutedProperty = "wugEnterRouting";

bool IsEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The text part of a drop-down box: the box itself (it holds the focus for
// its line edit) or the line edit inside it.
QComboBox* DropDownOf(QWidget* widget)
{
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->isEditable() ? box : nullptr;
    if (qobject_cast<QLineEdit*>(widget))
        if (auto* box = qobject_cast<QComboBox*>(widget->parentWidget()))
            return box;
    return nullptr;
}

bool IsTextBox(QWidget* widget)
{
    return qobject_cast<QLineEdit*>(widget) != nullptr;
}

// The control that owns a text box: its parent, or the scrolling control
// whose viewport the parent is.
QWidget* OwnerOf(QWidget* textBox)
{
    QWidget* owner = textBox->parentWidget();
    if (!owner)
        return textBox;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(owner->parentWidget()))
        if (area->viewport() == owner)
            return area;
    return owner;
}

} // namespace

const QEvent::Type CCommitEvent::kType = static_cast<QEvent::Type>(QEvent::User + 0x401);
const QEvent::Type CEnterFieldEvent::kType = static_cast<QEvent::Type>(QEvent::User + 0x7E8);

CCommitEvent::CCommitEvent()
    : QEvent(kType)
{
}

CEnterFieldEvent::CEnterFieldEvent(QWidget* field)
    : QEvent(kType)
    , m_pField(field)
{
}

CEnterRouter* CEnterRouter::s_pInstance = nullptr;

CEnterRouter::CEnterRouter(QObject* parent)
    : QObject(parent)
{
}

void CEnterRouter::Install()
{
    EnterToDialog = false;
    EnterToList = false;
    EnterAsTab = false;
    EnsureInstalled();
}

void CEnterRouter::EnsureInstalled()
{
    if (s_pInstance || !qApp)
        return;
    s_pInstance = new CEnterRouter(qApp);
    qApp->installEventFilter(s_pInstance);
    connect(s_pInstance, &QObject::destroyed, [] { s_pInstance = nullptr; });
}

void CEnterRouter::EnableFor(QWidget* window)
{
    window->setProperty(kRoutedProperty, true);
}

bool CEnterRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEnter(event) || !watched->isWidgetType())
        return false;
    auto* control = static_cast<QWidget*>(watched);
    if (!control->window()->property(kRoutedProperty).toBool())
        return false;

    if (EnterToList) {
        QWidget* target = IsTextBox(control) ? OwnerOf(control) : control;
        CCommitEvent commit;
        QCoreApplication::sendEvent(target, &commit);
        return true;
    }
    if (EnterAsTab) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, key->modifiers());
        QCoreApplication::sendEvent(control, &tab);
        return true;
    }
    if (EnterToDialog) {
        QWidget* field = DropDownOf(control);
        if (!field && IsTextBox(control))
            field = control;
        if (field) {
            CEnterFieldEvent enter(field);
            QCoreApplication::sendEvent(field->window(), &enter);
            return true;
        }
    }
    return false;
}
