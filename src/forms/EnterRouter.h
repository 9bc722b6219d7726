#pragma once

#include <QEvent>
#include <QObject>

class QWidget;

// What the Enter key does while a maintenance form is open. One filter on
// the application sees every key press of Enter before the control with
// the focus, and three process-wide switches decide what becomes of it:
//
// - EnterToList (while an editable grid exists): Enter in a text box is sent
//   to the control that owns the text box as a commit event (the in-place
//   editor of the grid sends it to its grid); Enter in any other control
//   becomes a commit event for that control itself.
// - EnterAsTab (other-constraints form): Enter becomes Tab.
// - EnterToDialog (class count, teacher and assignment forms): Enter in a
//   text box or in the text part of a drop-down box becomes a field event
//   for the form that holds it, naming that box.
//
// An event nobody handles is dropped, so Enter then does nothing. Only
// windows that ask for the routing (the forms) are affected; message boxes
// keep their Enter.
class CEnterRouter : public QObject {
    Q_OBJECT
public:
    static inline bool EnterToDialog = false;
    static inline bool EnterToList = false;
    static inline bool EnterAsTab = false;

    // Clears the three switches and puts the filter on the application
    // (once). Called at start-up and by every form.
    static void Install();
    // Puts the filter on the application if it is not there yet.
    static void EnsureInstalled();

    // Makes the routing apply to the widgets of `window`.
    static void EnableFor(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CEnterRouter(QObject* parent);
    static CEnterRouter* s_pInstance;
};

// Enter reached a control while EnterToList is on (the grid moves its
// in-place editor on).
class CCommitEvent : public QEvent {
public:
    static const QEvent::Type kType;
    CCommitEvent();
};

// Enter was pressed in a field of a form while EnterToDialog is on.
class CEnterFieldEvent : public QEvent {
public:
    static const QEvent::Type kType;
    explicit CEnterFieldEvent(QWidget* field);
    QWidget* Field() const { return m_pField; }

private:
    QWidget* m_pField;
};
