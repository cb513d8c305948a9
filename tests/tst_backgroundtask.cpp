// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CPopupDocument.h"
#include "output/PopupPicture.h"
#include "publish/BackgroundTask.h"

#include <QDir>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Counts its paints, to see that the window is still drawn while the work runs.
class PaintCounter : public QWidget
{
public:
    // Changed only by paintEvent, so it grows only when the event loop gets to deliver a paint.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Searches the top-level widgets, since Run returns only an outcome and no pointer to its dialog.
// A dialog that exists but is still hidden counts as none, and gives null.
QProgressDialog* VisibleProgressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Noise does not compress, so a large picture takes zlib seconds to save as PNG. It is stored
// uncompressed here to be quick to write and read.
QString NoisePng(const QTemporaryDir& folder, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // The shifts and xors below would keep a zero state at zero forever, so the seed must not be
    // 0. Being fixed, it gives the same noise on every run.
    quint32 state = 2463534242u;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Format_RGB32 expects the top byte to be 0xFF, so only the lower 24 bits are noise.
            line[x] = state | 0xFF000000u;
        }
    }
    const QString path = folder.filePath(QStringLiteral("noise.png"));
    // For PNG, Qt takes quality as size against speed: 100 means no compression. QVERIFY cannot be
    // used here, as its bare return needs a void function.
    if (!picture.save(path, "png", 100))
        qFatal("cannot write the background");
    return path;
}

// Hidden files are listed too, so a leftover whose name starts with a dot still counts.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestBackgroundTask : public QObject
{
    Q_OBJECT

private slots:
    void shortWorkShowsNothing_data()
    {
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("outcome");

        QTest::newRow("done") << true << int(BackgroundTask::Outcome::Done);
        QTest::newRow("failed") << false << int(BackgroundTask::Outcome::Failed);
    }

    void shortWorkShowsNothing()
    {
        QFETCH(bool, result);
        QFETCH(int, outcome);

        PaintCounter window;
        window.show();
        bool dialogSeen = false;
        QTimer watch;
        // Once true it stays true, so a dialog that shows only briefly within the 100 ms of work
        // is still caught by one of the looks, 10 ms apart.
        connect(&watch, &QTimer::timeout, this, [&] { dialogSeen = dialogSeen || VisibleProgressDialog(); });
        watch.start(10);
        std::thread::id workThread;
        const auto ran =
            BackgroundTask::Run(&window, QStringLiteral("Working..."), [&](const std::atomic_bool&) {
                // Written by the work and read only after Run has returned, so it needs no lock.
                workThread = std::this_thread::get_id();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return result;
            });
        QCOMPARE(int(ran), outcome);
        QVERIFY(workThread != std::this_thread::get_id());
        QVERIFY(!dialogSeen);
    }

    // A 24-megapixel PNG save, cancelled from the progress dialog while zlib is at work: the save stops,
    // no file is left, not even the temporary one, and the window was painted meanwhile.
    void slowSaveIsCancelled()
    {
        QTemporaryDir folder;
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(NoisePng(folder, QSize(6000, 4000))));
        // The noise picture lies in the parent folder, so whatever is found in this one comes from
        // the save.
        const QString out = folder.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));

        PaintCounter window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer ticker;
        // update() only asks for a paint; the count rises only if the GUI thread keeps handling
        // events during the save.
        connect(&ticker, &QTimer::timeout, &window, qOverload<>(&QWidget::update));
        ticker.start(20);

        // Atomic because the work sets it while the timer on the GUI thread reads it.
        std::atomic_bool saving{false};
        bool dialogEarly = false;
        QTimer::singleShot(BackgroundTask::kDialogDelayMs / 2, this,
                           [&] { dialogEarly = VisibleProgressDialog() != nullptr; });
        // -1 means not clicked yet, which also limits the test to one click. If the dialog never
        // shows, it stays below paintsBefore and the test fails.
        int paintsWhileWorking = -1;
        QTimer cancelWhenShown;
        connect(&cancelWhenShown, &QTimer::timeout, this, [&] {
            QProgressDialog* dialog = VisibleProgressDialog();
            if (!dialog || !saving || paintsWhileWorking >= 0)
                return;
            paintsWhileWorking = window.paints;
            auto* cancel = dialog->findChild<QPushButton*>();
            QVERIFY(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        cancelWhenShown.start(10);

        const int paintsBefore = window.paints;
        // Starts as true, so the check for false below passes only if the work ran and the save
        // itself gave up.
        bool saved = true;
        const auto outcome =
            BackgroundTask::Run(&window, QStringLiteral("Saving..."), [&](const std::atomic_bool& cancelled) {
                saving = true;
                saved = SavePopupPicture(document, out + QStringLiteral("/popup.png"), &cancelled);
                return saved;
            });
        // The work returns false here just as in the "failed" row above; the click on cancel is
        // what makes the outcome Cancelled.
        QCOMPARE(outcome, BackgroundTask::Outcome::Cancelled);
        QVERIFY(!saved);
        QVERIFY(!dialogEarly);
        QVERIFY2(paintsWhileWorking > paintsBefore, qPrintable(QString::number(paintsWhileWorking)));
        QCOMPARE(Entries(out), QStringList());
        QVERIFY(!VisibleProgressDialog());
    }
};

QTEST_MAIN(TestBackgroundTask)
#include "tst_backgroundtask.moc"
