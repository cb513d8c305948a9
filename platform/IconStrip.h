#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

// A row of equal pictures in one bitmap, as the toolbars and the folder tree keep theirs.
class IconStrip
{
public:
    // The pictures from left to right, with key as the transparent colour.
    static QList<QIcon> Cut(const QString& resource, QSize cell, QColor key);
};
