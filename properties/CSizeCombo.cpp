// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/CSizeCombo.h"

#include <QAbstractItemView>

CSizeCombo::CSizeCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // A style whose lists pop up as menus turns the scroll bar off, and it stays off once the list
    // drops down instead; sixteen sizes are more than the rows it shows.
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    addItems(Sizes());
    setCurrentIndex(-1);
}

const QStringList& CSizeCombo::Sizes()
{
    static const QStringList sizes = {
        QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
        QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"),
        QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
    return sizes;
}

void CSizeCombo::SelectPointSize(int points)
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).toInt() == points) {
            setCurrentIndex(i);
            return;
        }
    }
}

int CSizeCombo::GetSelectedPointSize() const
{
    // toInt gives 0 for a text that is no number.
    return currentIndex() < 0 ? 0 : currentText().toInt();
}
