// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/CPictureFolders.h"

#include "platform/PictureLoader.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

CPictureFolders::CPictureFolders(const QStringList& folders, QObject* parent) : QObject(parent)
{
    for (QString folder : folders) {
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // The same folder twice would list its pictures twice.
        if (!m_folders.contains(folder))
            m_folders.append(folder);
    }
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &CPictureFolders::Rescan);
    m_watchLater.setSingleShot(true);
    m_watchLater.setInterval(0);
    connect(&m_watchLater, &QTimer::timeout, this, &CPictureFolders::WatchSomePictures);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_settle.start(); });
    // A folder's watch sees names come and go, not a picture written over under its own name.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_settle.start(); });
    Rescan();
}

bool CPictureFolders::IsPictureName(const QString& fileName)
{
    return !PictureLoader::FormatForName(fileName).isEmpty();
}

QString CPictureFolders::DialogFilter()
{
    // Both cases: the dialogs match patterns as the file system compares names.
    QStringList patterns;
    for (const char* extension : {"jpg", "jpeg", "png", "bmp", "gif"})
        patterns << QStringLiteral("*.") + QLatin1String(extension)
                 << QStringLiteral("*.") + QString::fromLatin1(extension).toUpper();
    return tr("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

QFileInfoList CPictureFolders::ListPictures(const QString& folder)
{
    // One level, in the order the file system lists the entries.
    QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    entries.removeIf([](const QFileInfo& entry) { return !IsPictureName(entry.fileName()); });
    return entries;
}

QStringList CPictureFolders::ListPictureFiles(const QString& folder)
{
    QStringList names;
    for (const QFileInfo& entry : ListPictures(folder))
        names.append(entry.fileName());
    return names;
}

QStringList CPictureFolders::Names() const
{
    QStringList names;
    names.reserve(m_paths.size());
    for (const QString& path : m_paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

void CPictureFolders::Rescan()
{
    m_settle.stop();
    QStringList paths;
    QList<std::pair<qint64, qint64>> stamps;
    for (const QString& folder : m_folders) {
        for (const QFileInfo& picture : ListPictures(folder)) {
            paths.append(folder + picture.fileName());
            stamps.append({picture.size(), picture.lastModified().toMSecsSinceEpoch()});
        }
    }
    const bool changed = paths != m_paths || stamps != m_stamps;
    m_paths = paths;
    m_stamps = stamps;
    Watch();
    if (changed)
        emit Changed();
}

void CPictureFolders::Watch()
{
    // A folder made or made again since the last look is watched from now on; the watcher drops one
    // that goes away. Where a folder is missing, the nearest folder above it that is there is watched
    // instead, so that making it again is seen.
    QStringList wanted;
    for (const QString& folder : m_folders) {
        QString path = QDir::cleanPath(folder);
        while (!QFileInfo(path).isDir() && !QDir(path).isRoot())
            path = QFileInfo(path).path();
        if (QFileInfo(path).isDir() && !wanted.contains(path))
            wanted.append(path);
    }
    const QStringList watched = m_watcher.directories();
    for (const QString& path : watched) {
        if (!wanted.contains(path))
            m_watcher.removePath(path);
    }
    for (const QString& path : wanted) {
        if (!watched.contains(path))
            m_watcher.addPath(path);
    }
    // A picture saved under its name by renaming is a new file, watched from now on.
    const QStringList files = m_watcher.files();
    const QSet<QString> watchedFiles(files.cbegin(), files.cend());
    m_unwatched.clear();
    for (const QString& path : m_paths) {
        if (!watchedFiles.contains(path))
            m_unwatched.append(path);
    }
    WatchSomePictures();
}

void CPictureFolders::WatchSomePictures()
{
    const qsizetype count = std::min<qsizetype>(kWatchBatch, m_unwatched.size());
    if (count > 0)
        m_watcher.addPaths(m_unwatched.first(count));
    m_unwatched.remove(0, count);
    if (!m_unwatched.isEmpty())
        m_watchLater.start();
}
