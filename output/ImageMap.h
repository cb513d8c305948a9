// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class CPopupDocument;

// The image map of a design: one map element named "KV" holding the area element of every link
// area in creation order. It goes into the script, never into a file of its own.
QByteArray BuildImageMap(const CPopupDocument& document);
