#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// Where the server field points: a bare host is plain FTP on its default port; "ftps://host" asks for
// explicit TLS with the certificate verified, "sftp://host" speaks SSH, and "host:port" (any scheme)
// picks the port.
struct FtpEndpoint
{
    enum class Protocol
    {
        Ftp,
        Ftps,
        Sftp
    };

    Protocol protocol = Protocol::Ftp;
    QString host; // as typed; an IPv6 address without its brackets
    int port = 0; // 0: the protocol's default port
    bool valid = false;

    static FtpEndpoint Parse(const QString& serverText);
};

// One connection to a file server on libcurl: one easy handle, so one control connection serves every
// operation of a page. The calls block and are meant for a worker thread; one thread at a time may use a
// client. Abort() alone may be called from any thread. Remote paths are absolute ("/", "/home/user/a b").
class FtpClient
{
public:
    struct Timeouts
    {
        int connectSeconds = 20;
        // A transfer or a reply slower than one byte a second for this long is given up.
        int stallSeconds = 30;
    };

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    void SetTimeouts(const Timeouts& timeouts);
    // Certificates to trust for ftps:// instead of the system's; for servers with their own authority.
    void SetCaFile(const QString& path);

    // Connects and logs in. False with ErrorText() when the server is unreachable or refuses the login.
    bool Open(const QString& serverText, const QString& user, const QString& password);
    // The folder the server put us in after login, as it reported it; empty when it did not say.
    QString LoginFolder() const;

    // Makes path the current folder; false when the server refuses it.
    bool ChangeFolder(const QString& path);
    // The sub-folders of the current folder, fresh from the server, in the order listed. Names holding
    // a byte below 0x20 are left out. False on a listing error, with the names received so far.
    bool ListFolders(QStringList& names);
    // Stores a local file in the current folder under remoteName, binary. With permissions (octal, as
    // "644") the server is then asked to set them; a refusal of that request is ignored.
    bool Store(const QString& localPath, const QString& remoteName, const QString& permissions = {});

    // libcurl's description of the last failure, followed by the server's last reply when there is one.
    QString ErrorText() const;

    // Makes the running call and every later one fail soon; the connection is of no further use.
    void Abort();
    bool Aborted() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
