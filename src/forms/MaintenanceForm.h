#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string>

class IUserDialog;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What every maintenance form shares: the message boxes it speaks through,
// closing at once when its file cannot be read, the integer fields taken
// over with the standard refusals, and the question before edits that were
// not stored are thrown away by "退出" or by closing the window.
class CMaintenanceForm : public QDialog {
    Q_OBJECT
public:
    CMaintenanceForm(IUserDialog& dialog, QWidget* parent);

    // True once the form has been closed for good (its file could not be
    // read, or the clerk left it). A form closed while it was being built
    // is never shown.
    bool IsClosed() const { return m_bClosed; }

    // Something differs from what was last read or stored.
    bool HasUnsavedEdits() const { return ContentSnapshot() != m_Baseline; }

    // "退出", Escape and the window's close button: asks first when edits
    // would be lost.
    void reject() override;

    // The question asked before unsaved edits are thrown away by closing
    // the form, and the one asked before they are thrown away by showing
    // other data in it.
    static const char* const kDiscardQuestion;
    static const char* const kSwitchQuestion;

protected:
    IUserDialog& Dialog() const { return m_dialog; }

    // Closes the form without a question (a file that cannot be read).
    void CloseForm();

    // The content the form would store, to tell whether it was edited.
    virtual QString ContentSnapshot() const = 0;
    // What was read or stored last is what is shown now.
    void MarkSaved() { m_Baseline = ContentSnapshot(); }
    void SetBaseline(const QString& baseline) { m_Baseline = baseline; }
    const QString& Baseline() const { return m_Baseline; }

    // True when `edited` is false, or the clerk agrees to throw the edits
    // away (kSwitchQuestion).
    bool MayDiscardEdits(bool edited) const;
    // "放弃" of a form that shows one file: after the question (when
    // `edited`), `read` reads the file again; a file that no longer reads
    // closes the form, else `show` puts what was read in the fields.
    void DiscardAndReread(bool edited, const std::function<bool()>& read, const std::function<void()>& show);

    // Takes over an integer field: a text that is not an integer, or lies
    // outside minimum..maximum, is refused with the standard message and
    // the focus goes to the field.
    bool TakeInt(QLineEdit* field, int& value);
    bool TakeInt(QLineEdit* field, int minimum, int maximum, int& value);

    // Checks a number field as it is typed (CPublicOperation::CheckNumberField
    // with kind "数字"): sets the corrected text without a new change signal
    // and reports every message.
    void CheckNumberField(QLineEdit* field, int minimum, int maximum, bool stripZeros);

    // "存储": runs `write` while the form holds the school's lock, so that
    // no run or import of another program reads or writes the school
    // meanwhile. A school that another program (or a run of this one) is
    // writing is refused, the holder named, and nothing is written.
    bool WriteLocked(const std::function<bool()>& write);

    // A push button that Enter does not press by itself.
    QPushButton* AddButton(const QString& text, int id);

    // The column of 存储 / 放弃 / 退出 of a form that edits one table: 存储
    // runs `store`, 放弃 `discard`, 退出 closes the form (asking first when
    // there are edits).
    struct SCommandColumn {
        QVBoxLayout* layout = nullptr;
        QPushButton* store = nullptr;
        QPushButton* discard = nullptr;
        QPushButton* exit = nullptr;
    };
    SCommandColumn AddStoreDiscardExit(const std::function<void()>& store, const std::function<void()>& discard);

    void Report(const std::string& text) const;

private:
    IUserDialog& m_dialog;
    QString m_Baseline;
    bool m_bClosed = false;
};
