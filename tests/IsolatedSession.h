// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For tests that run the publish wizard: its credentials page must never reach the user's keyring or
// settings, and its upload is staged in a private folder of this run, not the user's.

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

// Before the application object exists: the keyring is looked for on a bus that is not there.
inline void HideUserKeyring()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillory-test-bus");
}

// After the application object exists, for as long as the tests run.
struct IsolatedSession
{
    QTemporaryDir configFolder;
    QTemporaryDir tempFolder;

    IsolatedSession()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quillory"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillory v1.0"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configFolder.path());
        qputenv("TMPDIR", QFile::encodeName(tempFolder.path()));
    }
};
