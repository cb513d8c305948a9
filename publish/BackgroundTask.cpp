// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/BackgroundTask.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <memory>

BackgroundTask::Outcome BackgroundTask::Run(QWidget* parent, const QString& label, const Work& work)
{
    std::atomic_bool cancelled{false};
    std::atomic_bool ended{false};
    bool succeeded = false;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        succeeded = work(cancelled);
        // Set before the quit is posted: a loop that already took the quit sees it set.
        ended = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    worker->start();

    // Short work ends before anything shows; until then input waits in the queue, and it is delivered
    // once the work is over.
    QTimer::singleShot(kDialogDelayMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!ended) {
        QProgressDialog dialog(label, QCoreApplication::translate("BackgroundTask", "Cancel"), 0, 0, parent);
        dialog.setObjectName(QStringLiteral("progressDialog"));
        dialog.setWindowTitle(QStringLiteral("Quillory"));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setMinimumDuration(0);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
            cancelled = true;
            dialog.setLabelText(QCoreApplication::translate("BackgroundTask", "Cancelling..."));
            // Disabled, not removed: the button is still sending its click.
            if (auto* button = dialog.findChild<QPushButton*>())
                button->setEnabled(false);
        });
        dialog.show();
        if (!ended)
            loop.exec();
    }
    worker->wait();
    if (cancelled)
        return Outcome::Cancelled;
    return succeeded ? Outcome::Done : Outcome::Failed;
}
