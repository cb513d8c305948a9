// SPDX-License-Identifier: GPL-3.0-or-later
// One design from the gallery to the site owner's page, through the real main window: a picture chosen,
// a link area and a text drawn, then the popup published twice, into a folder and to a loopback FTP
// server. Every modal window on the way is answered with clicks and typing, as the user answers it.
#include "app/CMainFrame.h"
#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "canvas/DesignTool.h"
#include "gallery/CImagesPreview.h"
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "model/LinkKind.h"
#include "output/OutputFileSet.h"
#include "platform/ScreenDpi.h"
#include "properties/CRectAreaDlg.h"
#include "publish/CPublishDlg.h"
#include "res/CommandIds.h"
#include "tests/FtpTestServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

#include "tests/IsolatedSession.h"
#include "tests/ProgramFolder.h"
#include "tests/TestFiles.h"
#include "tests/UserActions.h"

namespace {

const QSize kPictureSize(600, 400);
const QColor kChosenColor(60, 170, 90);
const QString kChosenPicture = QStringLiteral("Green.png");
// An address with characters that must not reach the map as they are.
const QString kAddress = QStringLiteral("http://example.com/?a=1&b=\"2\"");
// Canvas points; the picture lies at the canvas's top-left corner, unscrolled.
const QPoint kAreaFrom(40, 40);
const QPoint kAreaTo(240, 140);
const QPoint kTextAt(300, 250);
const QPoint kEmptySpot(520, 60);
const QString kText = QStringLiteral("Hello road");
// How long one modal window may take to appear, or the server to list its folders.
constexpr int kStepMs = 15000;
constexpr int kPollMs = 20;

template <typename T = QWidget> T* Find(QWidget* root, const char* name)
{
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

// What a modal window was when the road had to close it.
QString Describe(QWidget* window)
{
    QString text = QStringLiteral("%1 \"%2\" (%3)")
                       .arg(QLatin1String(window->metaObject()->className()), window->windowTitle(),
                            window->objectName());
    if (auto* box = qobject_cast<QMessageBox*>(window))
        text += QStringLiteral(": ") + box->text();
    return text;
}

// Answers the modal windows of one user action, in order. It looks from single-shot timers, a new one
// each time, so it goes on looking inside the event loop of every modal window, those its own answers
// open included. A window that does not come in time, or a control that is not there, ends the road:
// every modal window is closed so that the action that opened them returns.
class ModalScript : public QObject
{
public:
    using Ready = std::function<bool(QWidget* modal)>;
    using Answer = std::function<void(QWidget* modal)>;

    void Expect(const QString& what, Ready ready, Answer answer)
    {
        m_steps.append({what, std::move(ready), std::move(answer)});
    }

    void Start()
    {
        m_deadline.setRemainingTime(kStepMs);
        Schedule();
    }

    bool Finished() const { return m_steps.isEmpty() && m_failure.isEmpty(); }
    QString Failure() const
    {
        if (!m_failure.isEmpty())
            return m_failure;
        return m_steps.isEmpty() ? QString() : QStringLiteral("never saw ") + m_steps.first().what;
    }

    void Fail(const QString& why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
        m_steps.clear();
        for (int open = 0; open < 10; ++open) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            m_failure += QStringLiteral("\nclosed ") + Describe(modal);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            if (QApplication::activeModalWidget() == modal)
                break;
        }
    }

    // A click on a control the user can see and use; false, with the road ended, otherwise.
    bool Click(QWidget* root, const char* name)
    {
        auto* button = Find<QAbstractButton>(root, name);
        if (!button || !button->isVisible() || !button->isEnabled()) {
            Fail(QStringLiteral("cannot click %1").arg(QLatin1String(name)));
            return false;
        }
        // Near the left edge: a check box or radio takes clicks on its box and label only.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        return true;
    }

    // Clicks into a line edit, selects what it holds and types text over it.
    bool Type(QWidget* root, const char* name, const QString& text)
    {
        auto* edit = Find<QLineEdit>(root, name);
        if (!edit || !edit->isVisible() || !edit->isEnabled()) {
            Fail(QStringLiteral("cannot type into %1").arg(QLatin1String(name)));
            return false;
        }
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        return true;
    }

private:
    struct Step
    {
        QString what;
        Ready ready;
        Answer answer;
    };

    void Schedule()
    {
        QTimer::singleShot(kPollMs, this, [this] { Poll(); });
    }

    void Poll()
    {
        if (m_steps.isEmpty())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && m_steps.first().ready(modal)) {
            const Step step = m_steps.takeFirst();
            m_deadline.setRemainingTime(kStepMs);
            // Before answering: the answer may open the next window and wait in its loop.
            Schedule();
            step.answer(modal);
            return;
        }
        // An error box is never a step of the road: it is the reason the road ends.
        if (qobject_cast<QMessageBox*>(modal)) {
            Fail(QStringLiteral("an error was shown while waiting for ") + m_steps.first().what);
            return;
        }
        if (m_deadline.hasExpired()) {
            Fail(QStringLiteral("waited in vain for ") + m_steps.first().what);
            return;
        }
        Schedule();
    }

    QList<Step> m_steps;
    QDeadlineTimer m_deadline;
    QString m_failure;
};

template <typename T> bool Is(QWidget* modal)
{
    return qobject_cast<T*>(modal) != nullptr;
}

bool IsCompletion(QWidget* modal)
{
    return modal->objectName() == QLatin1String("completeDialog");
}

// What the link dialog showed just before OK.
struct LinkDialogSeen
{
    bool webChosen = false;
    QString address;
    QString target;
};

// What the completion dialog showed.
struct CompletionSeen
{
    bool seen = false;
    QString heading;
    QStringList files;
    QString scriptLine;
    bool wizardOnScreen = false;
};

void ReadCompletion(QWidget* dialog, CompletionSeen& seen)
{
    seen.seen = true;
    if (auto* heading = Find<QLabel>(dialog, "headingText"))
        seen.heading = heading->text();
    for (const char* name : {"scriptFileText", "pictureFileText", "transparentFileText"}) {
        auto* label = Find<QLabel>(dialog, name);
        seen.files << (label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name)));
    }
    if (auto* line = Find<QPlainTextEdit>(dialog, "scriptLineEdit"))
        seen.scriptLine = line->toPlainText();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<CPublishDlg*>(window) && window->isVisible())
            seen.wizardOnScreen = true;
}

bool ShowsServerFolders(QWidget* wizard, const QString& server)
{
    auto* tree = Find<QTreeWidget>(wizard, "folderTree");
    auto* next = Find<QPushButton>(wizard, "nextButton");
    return tree && next && tree->isVisible() && tree->isEnabled() && next->isEnabled() &&
           tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->text(0) == server;
}

// Pixels of rect in picture that are not the plain background.
int DrawnPixels(const QImage& picture, const QRect& rect)
{
    int drawn = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (picture.pixel(x, y) != kChosenColor.rgb())
                ++drawn;
    return drawn;
}

} // namespace

// Stops the test function when a helper it called has failed.
#define STEP(call)                                                                                           \
    do {                                                                                                     \
        call;                                                                                                \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

class TestWholeRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetScreenDpi(96); }
    void init();
    void cleanup();

    void designIsExportedAndUploaded();

private:
    void DoubleClickThumbnail(const QString& fileName);
    void ChooseTool(int commandId, DesignTool tool);
    void DrawOnCanvas(QPoint from, QPoint to);
    void TypeText(const QString& text);
    void PressPublish();
    void ReturnToMainWindow();
    QRgb CanvasPixel(QPoint at) const;

    CDesignWnd* Canvas() const { return m_frame->Canvas(); }

    ProgramFolder* m_folder = nullptr;
    CMainFrame* m_frame = nullptr;
};

void TestWholeRoad::init()
{
    QSettings().clear();
    m_folder = new ProgramFolder({{QStringLiteral("Blue.png"), QColor(40, 120, 200)},
                                  {kChosenPicture, kChosenColor},
                                  {QStringLiteral("Orange.png"), QColor(200, 120, 40)}},
                                 kPictureSize);
    const QString resources = m_folder->root.filePath(QStringLiteral("resources/"));
    for (const char* name : {"file.dat", "trans.gif"})
        QVERIFY(QFile::copy(QStringLiteral(QUILLORY_SOURCE_DIR "/resources/") + QLatin1String(name),
                            resources + QLatin1String(name)));

    m_frame = new CMainFrame(nullptr, m_folder->root.path());
    // Designs made here are thrown away unsaved without the question that would wait for an answer.
    m_frame->SetSaveQuestion([] { return QMessageBox::Discard; });
    m_frame->setAttribute(Qt::WA_DeleteOnClose, false);
    // The frame leaves reading the template to the program's start-up, which hands it over like this.
    m_frame->SetTemplateText(ReadAll(resources + QStringLiteral("file.dat")));
    QVERIFY(!m_frame->TemplateText().isEmpty());
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame));
}

void TestWholeRoad::cleanup()
{
    // A failed road may have left a window open; the frame must not outlive its folder.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != m_frame && window->isVisible())
            window->close();
    delete m_frame;
    m_frame = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

void TestWholeRoad::DoubleClickThumbnail(const QString& fileName)
{
    CImagesPreview* gallery = m_frame->Gallery();
    const int index = int(m_frame->PictureFiles().indexOf(fileName));
    QVERIFY2(index >= 0, qPrintable(fileName));
    const int slot = index - gallery->FirstVisible();
    QVERIFY(slot >= 0 && slot < gallery->VisibleCount());
    const QPoint centre = CImagesPreview::SlotFrameRect(slot).center() + gallery->contentsRect().topLeft();
    QTest::mouseDClick(gallery, Qt::LeftButton, {}, centre);
}

void TestWholeRoad::ChooseTool(int commandId, DesignTool tool)
{
    auto* toolbar = m_frame->findChild<QToolBar*>(QStringLiteral("toolsToolbar"));
    QVERIFY(toolbar);
    QWidget* button = toolbar->widgetForAction(m_frame->ToolbarAction(commandId));
    QVERIFY(button && button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(Canvas()->GetTool(), tool);
}

// A press, a move and a release on the canvas; a click when from and to are the same point.
void TestWholeRoad::DrawOnCanvas(QPoint from, QPoint to)
{
    Drag(Canvas()->viewport(), from, to, to == from ? 0 : 1);
}

// Types into the widget with the keyboard focus, which must be the text editor on the canvas.
void TestWholeRoad::TypeText(const QString& text)
{
    auto* editor = Canvas()->viewport()->findChild<QPlainTextEdit*>(QStringLiteral("inPlaceEdit"));
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    QTest::keyClicks(editor, text);
}

// What the window manager does when a modal dialog closes; the offscreen platform leaves no window active.
void TestWholeRoad::ReturnToMainWindow()
{
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame));
}

void TestWholeRoad::PressPublish()
{
    QPushButton* publish = m_frame->PublishButton();
    QVERIFY(publish->isVisible() && publish->isEnabled());
    QTest::mouseClick(publish, Qt::LeftButton);
}

QRgb TestWholeRoad::CanvasPixel(QPoint at) const
{
    return Canvas()->viewport()->grab().toImage().pixel(at);
}

void TestWholeRoad::designIsExportedAndUploaded()
{
    // The picture, from the gallery.
    STEP(DoubleClickThumbnail(kChosenPicture));
    CPopupDocument& document = Canvas()->GetDocument();
    QCOMPARE(document.GetPicturePath(), m_frame->PictureFolder() + kChosenPicture);
    QCOMPARE(document.GetPictureSize(), kPictureSize);
    QCOMPARE(CanvasPixel(kEmptySpot), kChosenColor.rgb());

    // A link area, its properties given in the real link dialog.
    LinkDialogSeen link;
    ModalScript linkScript;
    linkScript.Expect(QStringLiteral("the link dialog"), Is<CRectAreaDlg>, [&](QWidget* dialog) {
        if (!linkScript.Click(dialog, "webLinkRadio") || !linkScript.Type(dialog, "urlEdit", kAddress))
            return;
        auto* targets = Find<QComboBox>(dialog, "targetList");
        if (!targets || !targets->isEnabled())
            return linkScript.Fail(QStringLiteral("no usable target list"));
        // The list is searched by the typed letter.
        QTest::keyClicks(targets, QStringLiteral("N"));
        link.webChosen = Find<QAbstractButton>(dialog, "webLinkRadio")->isChecked();
        link.address = Find<QLineEdit>(dialog, "urlEdit")->text();
        link.target = targets->currentText();
        linkScript.Click(dialog, "okButton");
    });
    STEP(ChooseTool(Id::DrawRectangle, DesignTool::Area));
    linkScript.Start();
    DrawOnCanvas(kAreaFrom, kAreaTo); // the release runs the dialog
    QVERIFY2(linkScript.Finished(), qPrintable(linkScript.Failure()));
    QVERIFY(link.webChosen);
    QCOMPARE(link.address, kAddress);
    QCOMPARE(link.target, QStringLiteral("New window or tab (_blank)"));
    STEP(ReturnToMainWindow());

    QCOMPARE(document.Objects().GetCount(), 1);
    auto* area = dynamic_cast<CAreaObject*>(document.Objects().GetAt(0));
    QVERIFY(area);
    QCOMPARE(area->GetRect(), QRect(kAreaFrom, kAreaTo - QPoint(1, 1)));
    QCOMPARE(area->GetKind(), LinkKind::Web);
    QCOMPARE(area->GetAddress(), kAddress);
    QCOMPARE(area->GetTarget(), QStringLiteral("_blank"));
    QCOMPARE(Canvas()->GetTool(), DesignTool::Select);

    // A text, typed in place and kept by a click beside it.
    STEP(ChooseTool(Id::DrawText, DesignTool::Text));
    DrawOnCanvas(kTextAt, kTextAt);
    STEP(TypeText(kText));
    DrawOnCanvas(kEmptySpot, kEmptySpot);
    QVERIFY(!Canvas()->viewport()->findChild<QPlainTextEdit*>(QStringLiteral("inPlaceEdit")));
    QCOMPARE(document.Objects().GetCount(), 2);
    auto* text = dynamic_cast<CTextObject*>(document.Objects().GetAt(1));
    QVERIFY(text);
    QVERIFY(!text->IsEditing());
    QCOMPARE(text->GetText(), kText);
    const QRect textRect = CTextObject::TextRect(text->GetRect());
    QVERIFY(textRect.contains(kTextAt + QPoint(2, 2)));

    CObjectListBox* list = m_frame->ObjectList();
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Link #1"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Text #1"));

    // Published into a folder, not to a web server.
    QTemporaryDir exportDir;
    QVERIFY(exportDir.isValid());
    CompletionSeen saved;
    ModalScript exportScript;
    exportScript.Expect(QStringLiteral("the publish wizard"), Is<CPublishDlg>, [&](QWidget* modal) {
        auto* wizard = static_cast<CPublishDlg*>(modal);
        if (!exportScript.Click(wizard, "nextButton") || !exportScript.Click(wizard, "doNotPublishCheck"))
            return;
        // The folder dialog of the platform stands in for no user here: the chosen folder is given.
        wizard->SetFolderChooser([&exportDir] { return exportDir.path(); });
        exportScript.Click(wizard, "nextButton");
    });
    exportScript.Expect(QStringLiteral("the completion dialog after the export"), IsCompletion,
                        [&](QWidget* dialog) {
                            ReadCompletion(dialog, saved);
                            exportScript.Click(dialog, "finishButton");
                        });
    exportScript.Start();
    STEP(PressPublish());
    QVERIFY2(exportScript.Finished(), qPrintable(exportScript.Failure()));

    const OutputFileSet files(document);
    const QStringList shownFiles{files.ScriptName(), files.PictureName(), files.TransparentName()};
    const QString scriptLine = QStringLiteral("<script src=\"%1\" defer></script>").arg(files.ScriptName());
    QVERIFY(saved.seen);
    QCOMPARE(saved.heading, QStringLiteral("Following files have been saved:"));
    QCOMPARE(saved.files, shownFiles);
    QCOMPARE(saved.scriptLine, scriptLine);

    // A 600 px picture is shown at its own size: no copy for sharp screens, but a WebP one.
    QStringList written = shownFiles + QStringList{files.WebpName(), document.GetName() + "_popup.js"};
    written.sort();
    QCOMPARE(Entries(exportDir.path()), written);
    const QImage popup(files.PicturePath(exportDir.path()));
    QCOMPARE(popup.size(), kPictureSize);
    QCOMPARE(QImageReader(files.WebpPath(exportDir.path())).format(), QByteArray("webp"));
    // The text is drawn into the picture; the link area is not.
    QCOMPARE(popup.pixel(kEmptySpot), kChosenColor.rgb());
    QCOMPARE(DrawnPixels(popup, area->GetRect()), 0);
    QVERIFY(DrawnPixels(popup, textRect) > 0);
    QCOMPARE(ReadAll(files.TransparentPath(exportDir.path())), ReadAll(m_frame->TransparentPicturePath()));

    // The loader names the popup's script, which holds the design.
    const QByteArray popupScript = document.GetName().toUtf8() + "_popup.js";
    QVERIFY(ReadAll(files.ScriptPath(exportDir.path())).contains("\"" + popupScript + "\""));
    const QByteArray script = ReadAll(exportDir.filePath(QString::fromUtf8(popupScript)));
    const QByteArray areaRecord =
        "{kind:\"web\",coords:[40,40,240,140],"
        "address:\"http://example.com/?a=1\\u0026b=\\u00222\\u0022\",target:\"_blank\"}";
    for (const QByteArray& expected :
         {"const popupName = \"" + document.GetName().toUtf8() + "\";",
          "{ plain: \"" + files.PictureName().toUtf8() + "\",",
          "const transparentFile = \"" + files.TransparentName().toUtf8() + "\";",
          QByteArray("const imageWidth = 600;"), QByteArray("const imageHeight = 400;"),
          "const areaRecords = [" + areaRecord + "];"})
        QVERIFY2(script.contains(expected), expected.constData());

    // The same design uploaded to an FTP server.
    FtpTestServer server;
    QVERIFY2(server.Start(), "the FTP server did not start");
    CompletionSeen uploaded;
    ModalScript uploadScript;
    uploadScript.Expect(QStringLiteral("the publish wizard"), Is<CPublishDlg>, [&](QWidget* wizard) {
        if (!uploadScript.Click(wizard, "nextButton"))
            return;
        // The export's choice is kept with the design: this time the user unticks it.
        auto* doNotPublish = Find<QCheckBox>(wizard, "doNotPublishCheck");
        if (!doNotPublish || !doNotPublish->isChecked())
            return uploadScript.Fail(QStringLiteral("\"Do not publish\" is not kept from the export"));
        if (!uploadScript.Click(wizard, "doNotPublishCheck") || !uploadScript.Click(wizard, "nextButton") ||
            !uploadScript.Type(wizard, "serverEdit", server.ServerText()) ||
            !uploadScript.Type(wizard, "userEdit", QStringLiteral("alice")) ||
            !uploadScript.Type(wizard, "passwordEdit", QStringLiteral("secret")))
            return;
        uploadScript.Click(wizard, "nextButton");
    });
    uploadScript.Expect(
        QStringLiteral("the server's folders"),
        [&](QWidget* modal) {
            return Is<CPublishDlg>(modal) && ShowsServerFolders(modal, server.ServerText());
        },
        [&](QWidget* wizard) { uploadScript.Click(wizard, "nextButton"); });
    uploadScript.Expect(QStringLiteral("the completion dialog after the upload"), IsCompletion,
                        [&](QWidget* dialog) {
                            ReadCompletion(dialog, uploaded);
                            uploadScript.Click(dialog, "finishButton");
                        });
    uploadScript.Start();
    STEP(PressPublish());
    QVERIFY2(uploadScript.Finished(), qPrintable(uploadScript.Failure() + QStringLiteral("\nserver log:\n") +
                                                 server.Log().right(2000)));

    QVERIFY(uploaded.seen);
    QCOMPARE(uploaded.heading, QStringLiteral("Following files have been uploaded:"));
    QCOMPARE(uploaded.files, shownFiles);
    QCOMPARE(uploaded.scriptLine, scriptLine);
    QVERIFY(!uploaded.wizardOnScreen);

    // The options were the same both times, so the server holds the exported bytes, and no page.
    QCOMPARE(Entries(server.Home()), written);
    for (const QString& name : written)
        QVERIFY2(ReadAll(server.Home() + QLatin1Char('/') + name) == ReadAll(exportDir.filePath(name)),
                 qPrintable(name));
}

int main(int argc, char** argv)
{
    HideUserKeyring();
    QApplication app(argc, argv);
    IsolatedSession session;
    TestWholeRoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wholeroad.moc"
