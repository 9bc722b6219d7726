#pragma once

#include <string>
#include <string_view>
#include <vector>

// The shared input helpers of the forms.
class CPublicOperation {
public:
    // The outcome of checking a number field as it is typed: the corrected
    // text and every message shown on the way (title "提示", error icon).
    struct CFieldCheck {
        std::string text;
        std::vector<std::string> messages;
    };

    CPublicOperation();

    // The 15 subjects of the subject list, the last one empty.
    const std::vector<std::string>& GetSubjects() const { return m_subjects; }

    // True when every character of `text` occurs among `allowed`; true for
    // an empty text.
    static bool IsAllOf(std::string_view text, std::string_view allowed);

    // One check of a field's text, as run on a change of the field. Does
    // nothing unless `kind` is "数字".
    static CFieldCheck CheckNumberFieldOnce(std::string_view text, std::string_view kind,
                                            int minimum, int maximum, bool stripZeros);
    // The check as a field runs it: every correction changes the field's
    // text, which runs the check again, until the text stands.
    static CFieldCheck CheckNumberField(std::string_view text, std::string_view kind,
                                        int minimum, int maximum, bool stripZeros);

private:
    std::vector<std::string> m_subjects;
};
