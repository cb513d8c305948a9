// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

// The popup script as it is published: the readable template without its comments, indentation, blank
// lines and trailing blanks, a run of blanks inside a line kept as one. Line breaks between statements
// stay, so that the script means what it meant. Strings, template literals (with their substitutions)
// and regular expressions are copied byte for byte, so every placeholder word outside a comment is
// still there. Nothing when the text ends inside a string, template, comment or regular expression,
// or a string or regular expression runs past its line: then its tokens cannot be told apart.
class ScriptCompactor
{
public:
    [[nodiscard]] static std::optional<QByteArray> Compact(const QByteArray& source);

private:
    explicit ScriptCompactor(const QByteArray& source);

    [[nodiscard]] bool Run();
    [[nodiscard]] bool CopyCode(char c);
    [[nodiscard]] bool CopyQuoted(char quote);
    [[nodiscard]] bool CopyTemplate(bool resumed);
    [[nodiscard]] bool CopyRegularExpression();
    [[nodiscard]] bool SkipBlockComment();
    void SkipLineComment();
    void Blank();
    void LineBreak();
    void Emit(char c);
    bool RegularExpressionMayStart() const;

    const QByteArray& m_in;
    qsizetype m_at = 0;
    QByteArray m_out;
    // Open braces in code, and for each template substitution the count at which it closes.
    int m_braces = 0;
    std::vector<int> m_substitutions;
    bool m_blankPending = false;
    bool m_breakPending = false;
};
