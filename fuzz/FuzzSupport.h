// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every harness does once before it starts: the decoders' and Qt's warnings would flood the
// fuzzer's output.

#include <QtGlobal>

inline void SilenceQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
