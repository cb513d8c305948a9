// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

// A mark beside a design file that one running Quillory has it open, so that a second one does not
// silently save over the first one's work. The mark is a hidden file next to the design
// (".<file name>.lock") naming the program's process and computer; it is removed when the design is
// closed. A mark left by a program that is no longer running on this computer is recognised and
// taken over.
class DesignLock
{
    Q_DECLARE_TR_FUNCTIONS(DesignLock)

public:
    enum class Result
    {
        Locked,      // the design is ours now
        HeldByOther, // another running Quillory has it open (Holder() tells which)
        NotWritable, // no mark can be made beside the design (a read-only folder): opened unmarked
    };

    DesignLock() = default;
    ~DesignLock() { Release(); }
    DesignLock(const DesignLock&) = delete;
    DesignLock& operator=(const DesignLock&) = delete;

    // Marks designPath as open here, releasing any design marked before.
    Result Acquire(const QString& designPath);
    // Removes the mark, if it is still ours.
    void Release();

    // Who holds the design after HeldByOther: "process 1234 on host".
    QString Holder() const { return m_holder; }
    QString LockedPath() const { return m_designPath; }

    static QString LockFilePath(const QString& designPath);

private:
    QString m_designPath;
    QString m_lockPath;
    QString m_holder;
};
