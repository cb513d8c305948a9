#include "output/OutputFileSet.h"

#include "model/CPopupDocument.h"

OutputFileSet::OutputFileSet(const QString& name, const QString& picturePath)
    : m_name(name), m_extension(PictureExtension(picturePath))
{}

OutputFileSet::OutputFileSet(const CPopupDocument& document)
    : OutputFileSet(document.GetName(), document.GetPicturePath())
{}

QString OutputFileSet::TransparentName() const
{
    if (m_extension.compare(QLatin1String(".gif"), Qt::CaseInsensitive) == 0)
        return m_name + QStringLiteral("_trans.gif");
    return m_name + QStringLiteral(".gif");
}

QString OutputFileSet::PictureExtension(const QString& picturePath)
{
    // Only the file name counts: a dot in a folder name, or a path without any, must not put the
    // picture anywhere but beside its page.
    const QString fileName = picturePath.mid(picturePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

// Pages are pasted with exactly this spacing: a blank on each side of the first "=", only before the
// second, and one between the tags.
QString OutputFileSet::ScriptLine(const QString& scriptName)
{
    return QStringLiteral("<script type = \"text/javascript\" src =\"") + scriptName +
           QStringLiteral("\"> </script>");
}

QString OutputFileSet::Join(const QString& folder, const QString& fileName)
{
    QString base = folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base == QLatin1String("/"))
        return base + fileName;
    return base + QLatin1Char('/') + fileName;
}
