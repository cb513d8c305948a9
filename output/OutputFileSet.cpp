// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/OutputFileSet.h"

#include "model/CPopupDocument.h"

#include <QDir>
#include <QFileInfo>

OutputFileSet::OutputFileSet(const QString& name, const QString& picturePath, bool scriptAsDat)
    : m_name(name), m_extension(PictureExtension(picturePath)), m_scriptAsDat(scriptAsDat)
{}

OutputFileSet::OutputFileSet(const CPopupDocument& document, const PublishOptions& options)
    : OutputFileSet(document.GetName(), document.GetPicturePath(), options.scriptAsDat)
{}

QString OutputFileSet::TransparentName() const
{
    if (m_extension.compare(QLatin1String(".gif"), Qt::CaseInsensitive) == 0)
        return m_name + QStringLiteral("_trans.gif");
    return m_name + QStringLiteral(".gif");
}

QString OutputFileSet::PopupScriptPath(const QString& folder) const
{
    const QString name = PopupScriptName();
    return name.isEmpty() ? QString() : Join(folder, name);
}

QString OutputFileSet::PictureExtension(const QString& picturePath)
{
    // Only the file name counts: a dot in a folder name, or a path without any, must not put the
    // picture anywhere but beside its page.
    const QFileInfo picture(picturePath);
    if (!picture.fileName().contains(QLatin1Char('.')))
        return {};
    return QLatin1Char('.') + picture.suffix();
}

// Deferred, so that a line pasted into the page's head does not hold up its first paint.
QString OutputFileSet::ScriptLine(const QString& scriptName)
{
    return QStringLiteral("<script src=\"") + scriptName + QStringLiteral("\" defer></script>");
}

QString OutputFileSet::Join(const QString& folder, const QString& fileName)
{
    return QDir(folder).filePath(fileName);
}
