// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

// A colour shown on a push button as a swatch, and chosen with the colour chooser, for the look dialogs.
namespace ColourSwatch {

void Show(QPushButton* button, const QColor& colour);
// Lets the user pick colour; on a choice, colour and the button's swatch follow it.
void Choose(QWidget* parent, QColor& colour, QPushButton* button, const QString& title);

} // namespace ColourSwatch
