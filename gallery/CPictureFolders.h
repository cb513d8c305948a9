// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileInfoList>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <utility>

// The pictures the gallery offers: those of the program's own folder, then those of the user's, each
// folder in its listing order. Watches the folders, and each picture for one written over in place, and
// lists them again once a burst of changes has settled, so that copying many files in rescans once
// rather than once per file.
class CPictureFolders : public QObject
{
    Q_OBJECT
public:
    // How long the folders must stay quiet before they are listed again.
    static constexpr int kSettleMs = 250;
    // Pictures given a watch in one pass of the event loop: a large folder costs no pause at start.
    static constexpr int kWatchBatch = 200;

    explicit CPictureFolders(const QStringList& folders, QObject* parent = nullptr);

    // A name (or path) whose extension is one of the picture formats the program opens.
    static bool IsPictureName(const QString& fileName);
    // The file dialogs' filter for those pictures.
    static QString DialogFilter();
    // The picture files of a folder, by name, in listing order.
    static QStringList ListPictureFiles(const QString& folder);

    // Folder and name joined, in gallery order.
    const QStringList& Paths() const { return m_paths; }
    QStringList Names() const;

    // Lists the folders now; Changed when the list, or a picture's size or time, differs from the last.
    void Rescan();

signals:
    void Changed();

private:
    // The picture files of a folder, in listing order.
    static QFileInfoList ListPictures(const QString& folder);
    void Watch();
    void WatchSomePictures();

    QStringList m_folders;
    QStringList m_paths;
    // Size and modification time of each picture, in the order of m_paths.
    QList<std::pair<qint64, qint64>> m_stamps;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QStringList m_unwatched;
    QTimer m_watchLater;
};
