// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether a fixed-size page shows each of its controls whole.

#include <QLabel>
#include <QStringList>
#include <QWidget>

// The object names of the visible controls that reach outside the page or get less room than they need;
// a word-wrapped label needs the height of its text at its width.
inline QStringList ControlsCut(QWidget& page)
{
    QStringList cut;
    for (QWidget* child : page.findChildren<QWidget*>()) {
        // The controls, not the parts Qt makes them of.
        const QString name = child->objectName();
        if (!child->isVisible() || name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        const QRect shown(child->mapTo(&page, QPoint(0, 0)), child->size());
        auto* label = qobject_cast<QLabel*>(child);
        const int neededHeight = label && label->wordWrap() ? label->heightForWidth(label->width())
                                                            : child->minimumSizeHint().height();
        if (!page.rect().contains(shown) || child->width() < child->minimumSizeHint().width() ||
            child->height() < neededHeight)
            cut << name;
    }
    return cut;
}
