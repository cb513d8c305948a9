// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/ColourSwatch.h"

#include <QColorDialog>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace {

// Paints a colour into a small pixmap that becomes a push button's icon, and lets the colour
// chooser change both the caller's colour and that icon.
constexpr int kSwatchWidth = 32;
constexpr int kSwatchHeight = 14;

} // namespace

void ColourSwatch::Show(QPushButton* button, const QColor& colour)
{
    QPixmap swatch(kSwatchWidth, kSwatchHeight);
    swatch.fill(colour);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
    // A screen reader hears the colour the swatch shows.
    button->setAccessibleDescription(colour.name());
}

void ColourSwatch::Choose(QWidget* parent, QColor& colour, QPushButton* button, const QString& title)
{
    const QColor chosen = QColorDialog::getColor(colour, parent, title);
    // A cancelled chooser returns an invalid colour, so the caller's colour and the swatch stay as
    // they were.
    if (!chosen.isValid())
        return;
    colour = chosen;
    Show(button, colour);
}
