// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// The parser of a folder listing as FTP servers send it: MLSD lines, or LIST lines in Unix or DOS
// (IIS) style. Ours because libcurl has none for MLSD, and its LIST parser drops a leading blank of a
// name. Names stay the server's bytes, whatever their encoding, so they can be sent back unchanged.
class FtpListing
{
public:
    enum class Format
    {
        Mlsd,
        List // Unix or DOS lines, told apart line by line
    };

    struct Entry
    {
        enum class Kind
        {
            File,
            Folder,
            Link // a symbolic link: a folder only if a folder change into it succeeds
        };
        QByteArray name;
        Kind kind = Kind::File;
        qint64 size = -1; // -1 where the line does not tell

        bool operator==(const Entry&) const = default;
    };

    // Why a listed name was left out.
    struct Rejected
    {
        QByteArray name;
        QByteArray reason;
    };

    // The longest name we send back; a server cannot have a longer one in any common file system.
    static constexpr qsizetype kMaxNameBytes = 255;

    // Every usable entry of data, in the order listed. Left out, and added to rejected when given:
    // names that hold a control byte (below 0x20, or DEL) or "/", that are "." or "..", are empty or
    // longer than kMaxNameBytes, or went on over the next line. A listing that is not complete (cut
    // off) loses its last, unfinished line.
    static QList<Entry> Parse(const QByteArray& data, Format format, bool complete = true,
                              QList<Rejected>* rejected = nullptr);

    // Why a name may not be sent to a server, or empty when it may.
    static QByteArray NameProblem(const QByteArray& name);
};
