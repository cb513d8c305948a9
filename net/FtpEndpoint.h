// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the server field points. A bare host is plain FTP on its default port; "ftps://host" asks for
// explicit TLS with the certificate verified, "sftp://host" speaks SSH; ":port" picks the port,
// "user@" gives the user name and a path the folder to start in.
struct FtpEndpoint
{
    enum class Protocol
    {
        Ftp,
        Ftps,
        Sftp
    };

    Protocol protocol = Protocol::Ftp;
    QString host; // a name in its ASCII form, or an address (IPv6 without its brackets)
    int port = 0; // 0: the protocol's default port
    QString user; // empty when the field names none
    // Inside the login folder, without a leading "/" ("public_html/www"); empty for the login folder.
    QString folder;
    bool valid = false;

    static FtpEndpoint Parse(const QString& serverText);
};
