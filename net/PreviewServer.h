// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

#include <atomic>
#include <mutex>
#include <thread>

// A small web server for the preview, on 127.0.0.1 only, at a port the system picks: a browser that
// cannot read another program's temporary folder (a snap or Flatpak browser) can still load the
// preview, and the page gets cookies as on a real site. It serves nothing but the files it was given,
// under a secret first path segment that other local users cannot guess, and only while it lives.
// Answers carry the content type a hardened server sends for each file's ending and
// X-Content-Type-Options: nosniff, so a preview fails where the site would.
class PreviewServer
{
public:
    PreviewServer() = default;
    ~PreviewServer();
    PreviewServer(const PreviewServer&) = delete;
    PreviewServer& operator=(const PreviewServer&) = delete;

    // Listens from now on; false with the system's reason when no socket could be had.
    [[nodiscard]] bool Start(QString* error = nullptr);
    bool IsRunning() const { return m_listener >= 0; }

    // From now on serves exactly these files of folder, by their bare names, in place of any given
    // before; the address of the first one (the page) is returned, empty when the server is not running.
    QUrl Serve(const QString& folder, const QStringList& fileNames);

    // The type sent for a file name, by its ending in any letter case.
    static QByteArray ContentType(const QString& fileName);

private:
    void Run();
    void Answer(int connection);
    QString PathFor(const QByteArray& target) const;

    int m_listener = -1;
    int m_wakeRead = -1; // closing the write end stops the worker
    int m_wakeWrite = -1;
    quint16 m_port = 0;
    QString m_secret;
    std::thread m_worker;
    mutable std::mutex m_filesLock;
    QHash<QString, QString> m_files; // bare name -> path
};
