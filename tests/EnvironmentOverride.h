// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An environment variable set to a path (TMPDIR, HOME) for as long as the object lives; afterwards it
// is as it was, unset again if it had not been set.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

class EnvironmentOverride
{
public:
    EnvironmentOverride(const char* name, const QString& value)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        Set(value);
    }
    ~EnvironmentOverride()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    void Set(const QString& value) { qputenv(m_name, QFile::encodeName(value)); }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};
