// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"

#include <QString>

class CPopupDocument;

// The names of the files one design leaves the program as, all in one folder and all made from the
// design's name: the popup picture at its size on the page and at twice that size (the background
// picture's extension), their WebP copies, the demonstration page, the transparent-picture copy, the
// script file the page loads and, for a .js design, the popup's own script it asks for. Everything that
// writes, uploads or lists them takes the names from here.
class OutputFileSet
{
public:
    OutputFileSet(const QString& name, const QString& picturePath, bool scriptAsDat = false);
    explicit OutputFileSet(const CPopupDocument& document, const PublishOptions& options = {});

    QString PictureName() const { return m_name + m_extension; }
    QString Picture2xName() const { return m_name + QStringLiteral("_2x") + m_extension; }
    QString WebpName() const { return m_name + QStringLiteral(".webp"); }
    QString Webp2xName() const { return m_name + QStringLiteral("_2x.webp"); }
    QString PageName() const { return m_name + QStringLiteral(".html"); }
    // The copy is "<name>.gif" unless the popup picture itself has that name (a GIF background).
    QString TransparentName() const;
    // "<name>.js"; "<name>.dat" for a design whose pages already load it under that name.
    QString ScriptName() const
    {
        return m_name + (m_scriptAsDat ? QStringLiteral(".dat") : QStringLiteral(".js"));
    }
    // "<name>_popup.js", which the small .js script asks for once the popup may be needed; empty for a
    // .dat design, whose one script is the popup's.
    QString PopupScriptName() const
    {
        return m_scriptAsDat ? QString() : m_name + QStringLiteral("_popup.js");
    }

    QString PicturePath(const QString& folder) const { return Join(folder, PictureName()); }
    QString Picture2xPath(const QString& folder) const { return Join(folder, Picture2xName()); }
    QString WebpPath(const QString& folder) const { return Join(folder, WebpName()); }
    QString Webp2xPath(const QString& folder) const { return Join(folder, Webp2xName()); }
    QString PagePath(const QString& folder) const { return Join(folder, PageName()); }
    QString TransparentPath(const QString& folder) const { return Join(folder, TransparentName()); }
    QString ScriptPath(const QString& folder) const { return Join(folder, ScriptName()); }
    // Empty where PopupScriptName is.
    QString PopupScriptPath(const QString& folder) const;

    // The line a page includes the published script with.
    static QString ScriptLine(const QString& scriptName);
    // The picture file's extension with its dot, letter for letter, taken from the file name only;
    // empty when the file name has no dot.
    static QString PictureExtension(const QString& picturePath);
    // folder, one "/" and the file name; trailing slashes of folder are dropped.
    static QString Join(const QString& folder, const QString& fileName);

private:
    QString m_name;
    QString m_extension;
    bool m_scriptAsDat = false;
};
