// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QGridLayout;
class QLabel;
class QPlainTextEdit;

// The last step of a publication: the files written, each with what it is for, and the script line to
// paste into a page.
class CCompleteDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 140;
    static constexpr int kHeadingId = 1025;
    static constexpr int kScriptLineId = 1008;

    // What a published file is for.
    enum class FileRole
    {
        Script,      // the file the page loads: for a .js design the small loader
        PopupScript, // the popup's own script, which the loader asks for
        Picture,
        HighDensityPicture, // the picture at twice the size, for high-density screens
        WebPicture,         // the WebP copy that browsers which read WebP take
        HighDensityWebPicture,
        MapPicture, // the transparent picture the link areas lie on
    };
    struct File
    {
        FileRole role;
        QString name; // bare, without folder or server
    };

    // How the script's name stands to the line already on the user's pages.
    enum class ScriptNaming
    {
        Unchanged,    // whatever line the pages have, this is it
        KeptAsDat,    // still the .dat name the design was published under before
        SwitchedToJs, // was .dat before, now .js: every page needs the new line
    };

    // saved: the files went into a folder; otherwise they were uploaded.
    explicit CCompleteDlg(bool saved, QWidget* parent = nullptr);

    // The files in the order shown; the script's name goes into the line to paste.
    void SetFiles(const QList<File>& files);
    // The files had been published under these names before and were replaced: the line already on the
    // user's pages stays valid.
    void SetReplaced(bool replaced);
    void SetScriptNaming(ScriptNaming naming);
    // Files the server took without telling their stored size, so that a store it dropped would not show.
    void SetUnverifiedFiles(const QStringList& names);
    // The popup opens on a click: the note says how to mark what opens it. Empty: no note.
    void SetClickOpener(const QString& designName);
    // The attribute that marks an element of the page as opening the design's popup.
    static QString ClickOpenerAttribute(const QString& designName);

    // The object names of a file's name and role labels: "scriptFileText" and "scriptRoleText".
    static QString FileLabelName(FileRole role);
    static QString RoleLabelName(FileRole role);

private:
    QLabel* AddNote(const char* objectName);

    QLabel* m_heading;
    QGridLayout* m_fileLayout;
    QList<QLabel*> m_fileLabels;
    QLabel* m_replaced;
    QLabel* m_unverified;
    QLabel* m_scriptNaming;
    QLabel* m_clickOpener;
    QPlainTextEdit* m_scriptLine;
};
