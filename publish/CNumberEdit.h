#pragma once

#include <QLineEdit>

#include <cstdint>

// A digits-only edit of the publish pages. Typing and pasting accept only 0 to 9, but the text may still
// be set to anything, so reading it follows the lenient number rule below.
class CNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CNumberEdit(QWidget* parent = nullptr);

    // The text read as a decimal integer: leading blanks skipped, an optional sign, then the leading
    // digits up to the first other character; 0 without digits. Saturates at the 32-bit bounds.
    static std::int32_t ParseNumber(const QString& text);

    std::int32_t Number() const { return ParseNumber(text()); }
    // Number() * factor, held at the 32-bit bounds where the product would not fit.
    std::int32_t NumberTimes(std::int32_t factor) const;
};
