// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/FtpSession.h"

#include <memory>

// FtpSession on libcurl, the one class of the FTP module: see FtpClient for what each call does.
class CurlFtpSession : public FtpSession
{
public:
    // Leaves the session closed; the other operations need a successful Open first.
    CurlFtpSession();
    // Defined in the source file, where Private is a complete type, as unique_ptr needs to delete
    // it.
    ~CurlFtpSession() override;
    // The libcurl handle has one owner and holds pointers into its Private, so a session cannot be
    // duplicated.
    CurlFtpSession(const CurlFtpSession&) = delete;
    CurlFtpSession& operator=(const CurlFtpSession&) = delete;

    void SetTimeouts(const Timeouts& timeouts) override;
    void SetCaFile(const QString& path) override;
    void SetHostKeyQuestion(HostKeyQuestion question) override;
    bool Open(const QString& serverText, const QString& user, const QString& password) override;
    QByteArray LoginFolder() const override;
    QByteArray StartFolder() const override;
    bool ChangeFolder(const QByteArray& path) override;
    bool ListFolders(QList<QByteArray>& names, bool* cut) override;
    bool ListFiles(QList<QByteArray>& names) override;
    bool Store(const QString& localPath, const QString& remoteName, const QString& permissions) override;
    qint64 StoredSize() const override;
    QString ErrorText() const override;
    // Does not wait: a running transfer ends when libcurl next calls the progress callback.
    void Abort() override;
    bool Aborted() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
