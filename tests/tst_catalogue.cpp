// SPDX-License-Identifier: GPL-3.0-or-later
// Each translation catalogue is complete and current: every message translated, with the same
// placeholders and mnemonics as its source, and lupdate finds no text in the sources it lacks.

#include "tests/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks the translation files in the source tree in two ways, with one data row for each file
// matching quillory_*.ts. The first test judges the stored messages by themselves. The second runs
// lupdate on a scratch copy and compares the context and source text of both files, so the stored
// catalogue is only read. The helpers reduce a text to what a translation must keep from its
// source.
QStringList Placeholders(const QString& text)
{
    // One digit is matched, so "%12" counts as "%1", while "%n" and "%L1" are not seen.
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    // A translation may reorder its placeholders: "%1 of %2" and "%2 von %1" both give %1, %2.
    // Repeats stay in the list, so using one twice still counts as a difference.
    found.sort();
    return found;
}

// Single "&"s mark a mnemonic; "&&" is a plain ampersand.
int Mnemonics(QString text)
{
    // Pairs go first: "Save && &Close" keeps one "&" and gives 1.
    return int(text.remove(QLatin1String("&&")).count(QLatin1Char('&')));
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void complete_data();
    void complete();
    void current_data() { complete_data(); }
    void current();
};

void TestCatalogue::complete_data()
{
    QTest::addColumn<QString>("catalogue");
    const QDir folder(QStringLiteral(QUILLORY_SOURCE_DIR "/translations"));
    const QStringList catalogues = folder.entryList({QStringLiteral("quillory_*.ts")}, QDir::Files);
    // A wrong folder would give no rows and so check nothing; a catalogue known to exist guards
    // against that.
    QVERIFY(catalogues.contains(QStringLiteral("quillory_de.ts")));
    for (const QString& name : catalogues)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void TestCatalogue::complete()
{
    QFETCH(QString, catalogue);
    QString error;
    const QList<Message> messages = ReadCatalogue(catalogue, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // With no messages the loop below would find no fault and the test would pass.
    QVERIFY(!messages.isEmpty());
    QStringList faults;
    // Faults are gathered so that one run names them all, at most one per message because the
    // first matching branch wins.
    for (const Message& message : messages) {
        const QString where = message.context + QStringLiteral(": ") + message.source;
        if (!message.type.isEmpty())
            faults << QStringLiteral("%1 (%2)").arg(where, message.type);
        else if (message.translation.trimmed().isEmpty())
            faults << where + QStringLiteral(" (empty)");
        else if (Placeholders(message.translation) != Placeholders(message.source))
            faults << where + QStringLiteral(" (placeholders differ)");
        else if (Mnemonics(message.translation) != Mnemonics(message.source) || Mnemonics(message.source) > 1)
            faults << where + QStringLiteral(" (mnemonic)");
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestCatalogue::current()
{
    QFETCH(QString, catalogue);
    // lupdate brings a copy up to the sources as the update_translations target does: a text the
    // catalogue lacks comes in unfinished, one it holds that the sources lost goes.
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QFileInfo(catalogue).fileName());
    QVERIFY(QFile::copy(catalogue, copy));
    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(QUILLORY_SOURCE_DIR));
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // The build joins update_translations' arguments with the unit separator.
    lupdate.start(QStringLiteral(QUILLORY_LUPDATE), QStringLiteral(QUILLORY_LUPDATE_ARGS).split(QChar(0x1f)) +
                                                        QStringList{QStringLiteral("-ts"), copy});
    // This is also false when lupdate could not be started.
    QVERIFY(lupdate.waitForFinished(120000));
    const QByteArray output = lupdate.readAll();
    // A failed run could leave the copy as it was, and the comparison below would then pass.
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, output.constData());

    QString error;
    // Translation and type are left out of the key, so an unfinished entry counts as present.
    const auto keys = [](const QList<Message>& messages) {
        QSet<QString> set;
        for (const Message& message : messages)
            set.insert(message.context + QStringLiteral(": ") + message.source);
        return set;
    };
    const QSet<QString> stored = keys(ReadCatalogue(catalogue, &error));
    const QSet<QString> current = keys(ReadCatalogue(copy, &error));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // subtract() changes its own set, hence the temporary copies. With stored {A, B} and current
    // {B, C}, C is missing and A is gone.
    const QStringList missing = QSet<QString>(current).subtract(stored).values();
    const QStringList gone = QSet<QString>(stored).subtract(current).values();
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("not in the catalogue:\n") + missing.join(QLatin1Char('\n'))));
    QVERIFY2(gone.isEmpty(),
             qPrintable(QStringLiteral("no longer in the sources:\n") + gone.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestCatalogue)

#include "tst_catalogue.moc"
