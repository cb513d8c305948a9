// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <atomic>
#include <functional>

class QWidget;

// Runs a long piece of picture work on a worker thread while the caller waits in an event loop of
// its own, so the windows keep repainting. User input is held back until the work ends; after
// kDialogDelayMs a modal progress dialog shows, and its Cancel raises the flag the work is handed.
// The work must not touch widgets; whatever it shares with the windows stays unchanged by them,
// since no input reaches them meanwhile.
class BackgroundTask
{
public:
    enum class Outcome
    {
        Done,
        Failed,
        Cancelled
    };
    using Work = std::function<bool(const std::atomic_bool& cancelled)>;

    static constexpr int kDialogDelayMs = 500;

    // Returns when the work has ended: Done or Failed by its result, Cancelled when Cancel was
    // pressed, whatever the work returned after that.
    static Outcome Run(QWidget* parent, const QString& label, const Work& work);
};
