// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ScriptCompactor.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || (static_cast<unsigned char>(c) >= 0x80);
}

// After these a slash starts a regular expression, not a division.
constexpr QByteArrayView kBeforeExpression = "(,=:[!&|?{};+-*%<>~^";
constexpr std::array<QByteArrayView, 14> kKeywordsBeforeExpression = {
    "return", "typeof", "instanceof", "in", "of",   "new",   "delete",
    "void",   "throw",  "case",       "do", "else", "yield", "await"};

} // namespace

ScriptCompactor::ScriptCompactor(const QByteArray& source) : m_in(source)
{
    m_out.reserve(source.size());
}

std::optional<QByteArray> ScriptCompactor::Compact(const QByteArray& source)
{
    ScriptCompactor compactor(source);
    if (!compactor.Run())
        return std::nullopt;
    if (!compactor.m_out.isEmpty())
        compactor.m_out.append('\n');
    return compactor.m_out;
}

bool ScriptCompactor::Run()
{
    while (m_at < m_in.size()) {
        if (!CopyCode(m_in.at(m_at++)))
            return false;
    }
    return m_substitutions.empty();
}

bool ScriptCompactor::CopyCode(char c)
{
    const char next = m_at < m_in.size() ? m_in.at(m_at) : '\0';
    if (c == '\n') {
        LineBreak();
        return true;
    }
    if (IsBlank(c)) {
        Blank();
        return true;
    }
    if (c == '/' && next == '/') {
        SkipLineComment();
        return true;
    }
    if (c == '/' && next == '*')
        return SkipBlockComment();
    if (c == '/' && RegularExpressionMayStart())
        return CopyRegularExpression();
    if (c == '"' || c == '\'')
        return CopyQuoted(c);
    if (c == '`')
        return CopyTemplate(false);
    if (c == '{') {
        ++m_braces;
    } else if (c == '}') {
        if (!m_substitutions.empty() && m_substitutions.back() == m_braces) {
            m_substitutions.pop_back();
            Emit(c);
            return CopyTemplate(true);
        }
        --m_braces;
    }
    Emit(c);
    return true;
}

// The text from the quote (already read) to its closing quote, escapes and all.
bool ScriptCompactor::CopyQuoted(char quote)
{
    Emit(quote);
    while (m_at < m_in.size()) {
        const char c = m_in.at(m_at++);
        if (c == '\n')
            return false;
        m_out.append(c);
        if (c == quote)
            return true;
        if (c == '\\' && m_at < m_in.size())
            m_out.append(m_in.at(m_at++));
    }
    return false;
}

// A template literal from its backquote or from the brace that closed a substitution, to its end or
// to the next substitution, whose code is then copied as code until its closing brace.
bool ScriptCompactor::CopyTemplate(bool resumed)
{
    if (!resumed)
        Emit('`');
    while (m_at < m_in.size()) {
        const char c = m_in.at(m_at++);
        m_out.append(c);
        if (c == '`')
            return true;
        if (c == '\\' && m_at < m_in.size()) {
            m_out.append(m_in.at(m_at++));
        } else if (c == '$' && m_at < m_in.size() && m_in.at(m_at) == '{') {
            m_out.append(m_in.at(m_at++));
            m_substitutions.push_back(m_braces);
            return true;
        }
    }
    return false;
}

bool ScriptCompactor::CopyRegularExpression()
{
    Emit('/');
    bool inClass = false;
    while (m_at < m_in.size()) {
        const char c = m_in.at(m_at++);
        if (c == '\n')
            return false;
        m_out.append(c);
        if (c == '\\' && m_at < m_in.size()) {
            if (m_in.at(m_at) == '\n')
                return false;
            m_out.append(m_in.at(m_at++));
        } else if (c == '[') {
            inClass = true;
        } else if (c == ']') {
            inClass = false;
        } else if (c == '/' && !inClass) {
            return true;
        }
    }
    return false;
}

// A comment that spans lines ends a line as a line break does; one inside a line parts words as a blank.
bool ScriptCompactor::SkipBlockComment()
{
    const qsizetype end = m_in.indexOf("*/", m_at + 1);
    if (end < 0)
        return false;
    const bool spansLines = QByteArrayView(m_in).sliced(m_at, end - m_at).contains('\n');
    m_at = end + 2;
    if (spansLines)
        LineBreak();
    else
        Blank();
    return true;
}

void ScriptCompactor::SkipLineComment()
{
    const qsizetype end = m_in.indexOf('\n', m_at);
    m_at = end < 0 ? m_in.size() : end;
}

void ScriptCompactor::Blank()
{
    m_blankPending = true;
}

void ScriptCompactor::LineBreak()
{
    m_breakPending = true;
}

// Code goes out with a pending line break before it (none at the start, one for any number of lines),
// or else a pending blank (none at the start of a line).
void ScriptCompactor::Emit(char c)
{
    if (m_breakPending) {
        if (!m_out.isEmpty())
            m_out.append('\n');
    } else if (m_blankPending && !m_out.isEmpty()) {
        m_out.append(' ');
    }
    m_breakPending = false;
    m_blankPending = false;
    m_out.append(c);
}

bool ScriptCompactor::RegularExpressionMayStart() const
{
    if (m_out.isEmpty())
        return true;
    const char last = m_out.back();
    if (kBeforeExpression.contains(last))
        return true;
    if (!IsWordChar(last))
        return false;
    qsizetype start = m_out.size();
    while (start > 0 && IsWordChar(m_out.at(start - 1)))
        --start;
    const QByteArrayView word = QByteArrayView(m_out).sliced(start);
    return std::find(kKeywordsBeforeExpression.begin(), kKeywordsBeforeExpression.end(), word) !=
           kKeywordsBeforeExpression.end();
}
