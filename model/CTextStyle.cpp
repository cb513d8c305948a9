// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CTextStyle.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace {

// "Arial" where it is installed. Elsewhere the family the font system draws in its place
// (Liberation Sans, metric-compatible, where it is installed): a new text object then names the face
// that the picture is really drawn in, and one that the face list offers.
QString DefaultFace()
{
    const QString arial = QStringLiteral("Arial");
    // Without a running GUI application there is no font system to ask.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return arial;
    static const QString face = [&arial] {
        const auto withoutFoundry = [](const QString& family) {
            const qsizetype bracket = family.lastIndexOf(QLatin1String(" ["));
            return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
        };
        for (const QString& family : QFontDatabase::families()) {
            if (withoutFoundry(family).compare(arial, Qt::CaseInsensitive) == 0)
                return arial;
        }
        const QString drawn = withoutFoundry(QFontInfo(QFont(arial)).family());
        return drawn.isEmpty() ? arial : drawn;
    }();
    return face;
}

} // namespace

FontDescription CTextStyle::DefaultFont()
{
    FontDescription description;
    description.height = -13;
    description.weight = 400;
    description.SetFaceName(DefaultFace());
    return description;
}
