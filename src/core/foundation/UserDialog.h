#pragma once

#include <string>

// The answer to the damaged-file question.
enum class EDamageAnswer { Abort, Retry, Ignore };

// Every message box and question of the core goes through this interface.
// The desktop application, the command-line tool and the tests each supply
// their own. Texts are UTF-8.
class IUserDialog {
public:
    virtual ~IUserDialog() = default;

    // An error or refusal: title "提示", error icon.
    virtual void Report(const std::string& text) = 0;

    // A plain message with an OK button titled "wug".
    virtual void Inform(const std::string& text) = 0;

    // The system-modal damaged-file question titled "wug" with the answers
    // Abort, Retry and Ignore.
    virtual EDamageAnswer AskDamaged(const std::string& text) = 0;

    // A yes/no question titled "wug" (for example "是否存盘"). True for yes.
    virtual bool AskYesNo(const std::string& text) = 0;

    // The same question with No as the answer offered first (the default
    // button), for a question whose Yes is the riskier answer. Without a
    // default button of its own a dialog asks the plain question.
    virtual bool AskYesNoDefaultNo(const std::string& text) { return AskYesNo(text); }

    // The same question where Yes would throw away more than it keeps (a
    // timetable replaced by a smaller one from a run that did not finish):
    // only an answer given to this very question counts, never one given
    // in advance for every question (wug-cli --yes). Without a form of its
    // own a dialog asks it as AskYesNoDefaultNo.
    virtual bool AskYesNoLosing(const std::string& text) { return AskYesNoDefaultNo(text); }
};
