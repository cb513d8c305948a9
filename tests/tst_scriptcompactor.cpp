// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "output/PublishOptions.h"
#include "output/ScriptCompactor.h"
#include "output/ScriptTemplate.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a caller that
// needs content has to check for it.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kSourceTemplate = QStringLiteral(QUILLORY_SOURCE_DIR "/resources/file.dat");

} // namespace

// Checks ScriptCompactor in two ways: small table-driven sources with exact results or refusals,
// then the real template, both filled in memory and as the build wrote it. The document is set up
// once in initTestCase, before the other slots run, and is only read when templates are filled.
class TestScriptCompactor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    CPopupDocument m_document;

private slots:
    void initTestCase()
    {
        // The size matches the QSize given in the ScriptPictures of the filling test.
        QImage picture(468, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = m_folder.filePath(QStringLiteral("banner.png"));
        QVERIFY(picture.save(path));
        QVERIFY(m_document.SetBackgroundPicture(path));
        for (const LinkKind kind : {LinkKind::Web, LinkKind::Mail, LinkKind::Close}) {
            auto area = std::make_unique<CAreaObject>();
            // Left edges step by 100 and the width is 90, so areas whose kinds have different
            // values cannot overlap.
            area->SetRect(QRect(1 + 100 * int(kind), 2, 90, 20));
            area->SetKind(kind);
            // Comment marks and quotes are put into the data on purpose: once filled in, they must
            // survive compaction as string content.
            area->SetAddress(QStringLiteral("https://example.com/a//b/*c*/?d='e'"));
            area->SetLinkText(QStringLiteral("// not a comment `here`"));
            m_document.AddObject(std::move(area));
        }
    }

    void compacts_data()
    {
        // Column names and types must match the QFETCH lines in compacts().
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("comments, indentation and blank lines")
            << QByteArray("/* head */\n(function () {\n  // note\n  const a = 1; // trailing\n\n\n  return "
                          "a;\n})();\n")
            << QByteArray("(function () {\nconst a = 1;\nreturn a;\n})();\n");
        QTest::newRow("comment marks inside strings")
            << QByteArray("const s = \"http://x/*y*/\"; const t = 'it\\'s // kept';\n")
            << QByteArray("const s = \"http://x/*y*/\"; const t = 'it\\'s // kept';\n");
        // Only the indentation before const goes; the four blanks before "b: c;" are part of the
        // string's value.
        QTest::newRow("template literal over lines keeps its blanks")
            << QByteArray("    const css = `a {\n  // kept\n    b: c;\n}`;\n")
            << QByteArray("const css = `a {\n  // kept\n    b: c;\n}`;\n");
        // The brace closing {a: 1} must not be taken for the end of the substitution, nor the
        // inner backquote for the end of the outer template.
        QTest::newRow("substitutions with braces and a nested template")
            << QByteArray("x = `${ {a: 1}.a }-${`in ${y} // kept`}` + {}; // gone\n")
            << QByteArray("x = `${ {a: 1}.a }-${`in ${y} // kept`}` + {};\n");
        // Read as a string start, the quote inside the expression would swallow the rest of the
        // line, and the trailing comment would stay.
        QTest::newRow("regular expression holding quotes and slashes")
            << QByteArray("if (/^'[\"/]\\/\\/`/.test(v)) {} // gone\n")
            << QByteArray("if (/^'[\"/]\\/\\/`/.test(v)) {}\n");
        QTest::newRow("regular expression after a keyword")
            << QByteArray("  return /a'b/g; // gone\n") << QByteArray("return /a'b/g;\n");
        // After a closing parenthesis or a name a slash divides. Taken for an expression, "/ 2; /"
        // would use up the first slash of the comment.
        QTest::newRow("division is no regular expression")
            << QByteArray("const half = (a) / 2; // half\nconst q = b / c / d;\n")
            << QByteArray("const half = (a) / 2;\nconst q = b / c / d;\n");
        QTest::newRow("blank runs and trailing blanks")
            << QByteArray("a  =\t b;   \r\n") << QByteArray("a = b;\n");
        // The comment leaves one blank behind, otherwise the result would be "lety".
        QTest::newRow("a comment inside a line parts words")
            << QByteArray("let/* x */y;\n") << QByteArray("let y;\n");
        // The line break inside the comment has to stay, because JavaScript may end a statement
        // there; "a = b c" on one line would not parse.
        QTest::newRow("a comment over lines ends the line")
            << QByteArray("a = b/*\n*/c\n") << QByteArray("a = b\nc\n");
        QTest::newRow("words outside comments only") << QByteArray("const n = IMAGE_WIDTH; // IMAGE_HEIGHT\n")
                                                     << QByteArray("const n = IMAGE_WIDTH;\n");
        // An empty result is still a success, distinct from the empty optional that means refusal.
        QTest::newRow("nothing but comments") << QByteArray("// one\n/* two */\n") << QByteArray();
    }

    void compacts()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, expected);
        const std::optional<QByteArray> compact = ScriptCompactor::Compact(source);
        QVERIFY(compact);
        QCOMPARE(*compact, expected);
        // Compact already: nothing more goes.
        QCOMPARE(ScriptCompactor::Compact(expected).value_or("refused"), expected);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("string without its end") << QByteArray("const s = \"abc\nd\";\n");
        QTest::newRow("template without its end") << QByteArray("const s = `abc\n");
        // The backquote after a opens a nested template, so neither that template nor the
        // substitution is ever closed.
        QTest::newRow("substitution without its brace") << QByteArray("const s = `${a`;\n");
        QTest::newRow("comment without its end") << QByteArray("a(); /* abc\n");
        QTest::newRow("regular expression past its line") << QByteArray("x = /abc\n/;\n");
    }

    void refuses()
    {
        QFETCH(QByteArray, source);
        QVERIFY(!ScriptCompactor::Compact(source));
    }

    // Filling the published template gives the compacted script of the filled source: every word of the
    // source's code is still found, and nothing else changed.
    void publishedTemplateFillsAsTheSource()
    {
        const QByteArray source = ReadAll(kSourceTemplate);
        QVERIFY(!source.isEmpty());
        const std::optional<QByteArray> published = ScriptCompactor::Compact(source);
        QVERIFY(published);
        // Integer arithmetic: a source of 1000 bytes must come out below 750.
        QVERIFY(published->size() < source.size() * 3 / 4);
        PublishOptions options;
        options.showTrigger = ShowTrigger::AfterDelay;
        options.description = QStringLiteral("/* a `description` */ // with \"quotes\"");
        const ScriptPictures pictures{QStringLiteral("KV_1.jpg"),  QStringLiteral("KV_1_2x.jpg"),
                                      QStringLiteral("KV_1.webp"), QStringLiteral("KV_1_2x.webp"),
                                      QStringLiteral("KV_1.gif"),  QSize(468, 60)};
        // Two routes must meet: fill then compact, and compact then fill. They agree byte for byte
        // only if compaction keeps each placeholder that filling looks for and leaves the inserted
        // values alone.
        const QByteArray fromSource = FillTemplate(source, pictures, m_document, options, FillOrder::Publish);
        const std::optional<QByteArray> expected = ScriptCompactor::Compact(fromSource);
        QVERIFY(expected);
        QCOMPARE(FillTemplate(*published, pictures, m_document, options, FillOrder::Publish), *expected);
    }

    // What the build put beside the program is the compacted source, not a copy.
    void buildPublishesTheCompactedTemplate()
    {
        const std::optional<QByteArray> published = ScriptCompactor::Compact(ReadAll(kSourceTemplate));
        QVERIFY(published);
        QCOMPARE(ReadAll(QStringLiteral(QUILLORY_PUBLISHED_TEMPLATE)), *published);
        // Using value_or turns a refusal into a readable mismatch instead of dereferencing an
        // empty optional.
        QCOMPARE(ScriptCompactor::Compact(*published).value_or("refused"), *published);
    }
};

// No GUI application is needed, since QImage works without one.
QTEST_GUILESS_MAIN(TestScriptCompactor)
#include "tst_scriptcompactor.moc"
