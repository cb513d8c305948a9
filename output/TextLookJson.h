// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TextLook.h"

#include <QJsonObject>

// A text's look among the fields of its object in a design file or on the clipboard.
namespace TextLookJson {
void Write(const TextLook& look, QJsonObject& json);
// Fields left out (designs saved before texts had a look) keep the defaults; a field of the wrong
// type or out of its range refuses the object.
[[nodiscard]] bool Read(const QJsonObject& json, TextLook& look);
} // namespace TextLookJson
