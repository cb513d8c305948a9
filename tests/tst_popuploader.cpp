// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PopupLoader.h"

#include <QtTest>

class TestPopupLoader : public QObject
{
    Q_OBJECT

private slots:
    // Each word is replaced where the template has it, once per place, and only there: a value holding
    // a word is not filled again, and names are escaped for a double-quoted string.
    void fill_data()
    {
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<QString>("name");
        QTest::addColumn<ShowTrigger>("trigger");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray fixture = "n=\"COOKIE_NAME\";s=\"POPUP_SCRIPT\";t=\"SHOW_TRIGGER\";COOKIE_NAME";
        QTest::addRow("at once") << fixture << "KV_7" << ShowTrigger::AtOnce
                                 << QByteArray("n=\"KV_7\";s=\"KV_7_popup.js\";t=\"at-once\";KV_7");
        QTest::addRow("after a delay") << fixture << "KV_7" << ShowTrigger::AfterDelay
                                       << QByteArray("n=\"KV_7\";s=\"KV_7_popup.js\";t=\"after-delay\";KV_7");
        QTest::addRow("a name holding a word and a quote")
            << QByteArray("COOKIE_NAME|POPUP_SCRIPT|SHOW_TRIGGER") << "SHOW_TRIGGER\"" << ShowTrigger::OnClick
            << QByteArray("SHOW_TRIGGER\\u0022|SHOW_TRIGGER\\u0022_popup.js|on-click");
        QTest::addRow("no words") << QByteArray("COOKIE_NAM") << "KV_7" << ShowTrigger::AtOnce
                                  << QByteArray("COOKIE_NAM");
    }

    void fill()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(QString, name);
        QFETCH(ShowTrigger, trigger);
        QFETCH(QByteArray, expected);
        QCOMPARE(PopupLoader::Fill(templateText, name, name + "_popup.js", trigger), expected);
    }

    // The template built into the program is the compacted resources/loader.dat: no comments, a few
    // hundred bytes after filling, and its three words filled.
    void builtInTemplate()
    {
        const QByteArray templateText = PopupLoader::TemplateText();
        QVERIFY(templateText.startsWith("(function () {\n'use strict';\nconst popupName = \"COOKIE_NAME\";\n"
                                        "const popupScript = \"POPUP_SCRIPT\";\n"
                                        "const showTrigger = \"SHOW_TRIGGER\";\n"));
        QVERIFY(!templateText.contains("//"));
        QVERIFY(!templateText.contains("/*"));
        const QByteArray script = PopupLoader::Script("KV_7", "KV_7_popup.js", ShowTrigger::AfterDelay);
        QVERIFY(script.startsWith(
            "(function () {\n'use strict';\nconst popupName = \"KV_7\";\n"
            "const popupScript = \"KV_7_popup.js\";\nconst showTrigger = \"after-delay\";\n"));
        QVERIFY2(script.size() < 4096, qPrintable(QString::number(script.size())));
        QVERIFY(!script.contains("COOKIE_NAME") && !script.contains("POPUP_SCRIPT") &&
                !script.contains("SHOW_TRIGGER"));
    }
};

QTEST_GUILESS_MAIN(TestPopupLoader)
#include "tst_popuploader.moc"
