// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/CImagesPreview.h"
#include "platform/PictureLoader.h"
#include "platform/ThumbnailLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWaitCondition>
#include <QtTest>

namespace {

// Drives the real gallery widget over temporary folders of pictures and checks its slots,
// scrolling, selection, decoding and drawing. A typical test fills a PictureFolder, hands it to
// Show, which sets the list, sizes the widget and waits for the decodes, then sends clicks or keys
// and reads colours back. Strip() gives the slots in client coordinates without the selection,
// while Shown() grabs the widget with it. Decodes finish outside the test's own flow, so Settle
// has to come before slot colours are read, except where a test holds the decodes back on purpose.
constexpr int kClientHeight = 90;
// The window colour differs from the white slot interior so that an empty slot shows.
const QColor kWindowColor(0, 128, 0);
// Tests recognise frame and selection by exact colour, so no test picture may use either.
// PictureColor can't: its strongest channel is 220, against 221 and 170 here.
const QColor kFrameColor(221, 221, 221);
const QColor kSelectionColor(0, 0, 170);

QColor PictureColor(int index)
{
    // The colour goes through rgb() because QColor's comparison also looks at the colour model: an
    // HSV colour would differ from the RGB colour read from a pixel. Steps of 47 degrees keep the
    // seven hues used here apart, from 0 to 282.
    return QColor(QColor::fromHsv((index * 47) % 360, 255, 220).rgb());
}

QImage SolidPicture(QSize size, const QColor& color)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

// Orientation 6 (turned a quarter clockwise) as an Exif segment, placed right after the start marker.
QByteArray WithQuarterTurnTag(const QByteArray& jpeg)
{
    // The length 36 is passed because the bytes contain zeros, at which a plain C string would
    // end. The literal is split after \x22 because the E of "Exif" would otherwise be read as
    // another hex digit.
    static const QByteArray exif("\xFF\xE1\x00\x22"
                                 "Exif\0\0"
                                 "MM\x00\x2A\x00\x00\x00\x08"
                                 "\x00\x01"
                                 "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                                 "\x00\x00\x00\x00",
                                 36);
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// A folder of pictures and their names in list order.
class PictureFolder
{
public:
    // The trailing slash matters: callers append a bare name straight to this path, and the
    // gallery is given it in the same form.
    QString Path() const { return m_folder.path() + QLatin1Char('/'); }
    const QStringList& Names() const { return m_names; }
    QString FilePath(const QString& name) const { return m_folder.filePath(name); }

    // The file type follows from the extension in the name, since no format is passed to save(). A
    // failed write aborts the whole run, so no test goes on with a picture missing.
    QString Add(const QString& name, const QImage& picture, int quality = -1)
    {
        if (!picture.save(m_folder.filePath(name), nullptr, quality))
            qFatal("cannot write %s", qPrintable(name));
        m_names << name;
        return name;
    }
    // Writes the bytes as they are, so a file can hold a broken picture or nothing at all; an
    // empty array writes 0 bytes, which matches its size and passes.
    QString AddBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(name));
        m_names << name;
        return name;
    }
    // Solid pictures of the given size, each in its own colour.
    void AddSolid(int count, QSize size = QSize(40, 30))
    {
        // The file number continues from the names already added, but the colour starts again at 0
        // with each call. PictureColor(list index) therefore holds only when these pictures are
        // the first in the folder.
        for (int i = 0; i < count; ++i)
            Add(QStringLiteral("picture%1.png").arg(m_names.size()), SolidPicture(size, PictureColor(i)));
    }

private:
    // The directory and its files go when this object does. Tests declare the folder before the
    // gallery, so the gallery is destroyed first and doesn't lose files it may still be reading.
    QTemporaryDir m_folder;
    QStringList m_names;
};

// Widths in the tests are those of the area inside the widget's frame, while resize() takes the
// outer size, so the frame is added on both sides.
void SetClientSize(CImagesPreview& gallery, int width, int height = kClientHeight)
{
    const int edge = 2 * gallery.frameWidth();
    gallery.resize(width + edge, height + edge);
}

// Until every visible slot has what it will show.
bool Settle(const CImagesPreview& gallery)
{
    // Runs the event loop while waiting, which lets finished decodes reach the gallery. It returns
    // false after 20 seconds, so callers have to check the result.
    return QTest::qWaitFor([&] { return !gallery.IsLoading(); }, 20000);
}

void Scroll(QPushButton* arrow, const CImagesPreview& gallery)
{
    QTest::mouseClick(arrow, Qt::LeftButton);
    if (!Settle(gallery))
        qFatal("the gallery does not settle");
}

void Show(CImagesPreview& gallery, const PictureFolder& folder, int clientWidth)
{
    // The Base colour is set before the first drawing, so that slots without a picture show
    // kWindowColor rather than a white that looks like an empty interior.
    QPalette palette = gallery.palette();
    palette.setColor(QPalette::Base, kWindowColor);
    gallery.setPalette(palette);
    gallery.SetPictureList(folder.Path(), folder.Names());
    SetClientSize(gallery, clientWidth);
    gallery.show();
    if (!Settle(gallery))
        qFatal("the gallery does not settle");
}

QPoint ToWidget(const CImagesPreview& gallery, QPoint clientPoint)
{
    // Slot rectangles and strip pixels are measured from the inside of the frame, whereas mouse
    // events and grabbed images count from the widget's corner.
    return clientPoint + gallery.contentsRect().topLeft();
}

QPoint SlotCentre(int slot)
{
    return CImagesPreview::SlotFrameRect(slot).center();
}

QColor StripColor(const CImagesPreview& gallery, QPoint point)
{
    return gallery.Strip().pixelColor(point);
}

// What slot shows: the colour at its centre, or the window colour when it has no frame.
QColor SlotContent(const CImagesPreview& gallery, int slot)
{
    // The frame's corner decides whether the slot is in use, because a slot past the end of the
    // list has no frame. A framed slot whose picture hasn't come yet gives white instead.
    if (StripColor(gallery, CImagesPreview::SlotFrameRect(slot).topLeft()) != kFrameColor)
        return kWindowColor;
    return StripColor(gallery, SlotCentre(slot));
}

bool ShowsSelectionAnywhere(const QImage& shown)
{
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixelColor(x, y) == kSelectionColor)
                return true;
        }
    }
    return false;
}

QImage Shown(CImagesPreview& gallery)
{
    // Converted to a format without alpha, so that pixels of two grabs can be compared directly.
    return gallery.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int Gray(const QImage& image, QPoint point)
{
    return qGray(image.pixel(point));
}

// Holds every decode until the test lets its picture go, so that results arrive in the order a test
// chooses; the decode itself is the real one. A decode that the gallery stops gives up waiting.
class GatedDecoder
{
public:
    // The returned function keeps a pointer to this object and blocks whoever calls it until
    // Release or a cancel. It must therefore run off the test's thread, and the gate must outlive
    // the decodes.
    CImagesPreview::Decoder Decoder()
    {
        return [this](const QString& path, const ThumbnailLoader::TargetSize& targetFor, QImage& thumbnail,
                      const std::atomic_bool* cancelled) {
            const QString name = QFileInfo(path).fileName();
            {
                QMutexLocker lock(&m_mutex);
                m_started << name;
                // Cancelling doesn't wake the condition, so the wait ends every 5 ms to look at
                // the flag again. The mutex is free during the wait, which lets Release and
                // Started get in.
                while (!m_released.contains(name) && !*cancelled)
                    m_changed.wait(&m_mutex, 5);
            }
            // Runs after the lock's scope has closed, so a slow decode doesn't hold up the others
            // or the test. A cancelled decode comes here too, with the flag passed on.
            return ThumbnailLoader::LoadThumbnail(path, targetFor, thumbnail, nullptr, cancelled);
        };
    }
    void Release(const QString& name)
    {
        QMutexLocker lock(&m_mutex);
        // A name stays released for good: a later decode of the same picture passes the gate
        // without waiting. Names in m_started stay as well, so Started means "has begun at some
        // time", not "is running now".
        m_released << name;
        m_changed.wakeAll();
    }
    bool Started(const QString& name)
    {
        QMutexLocker lock(&m_mutex);
        return m_started.contains(name);
    }

private:
    QMutex m_mutex;
    QWaitCondition m_changed;
    QSet<QString> m_started;
    QSet<QString> m_released;
};

} // namespace

class TestImagesPreview : public QObject
{
    Q_OBJECT

private slots:
    void slotsAndArrows_data();
    void slotsAndArrows();
    void clickSelectsListedSlotsOnly_data();
    void clickSelectsListedSlotsOnly();
    void thumbnailPlacement_data();
    void thumbnailPlacement();
    void decodesOnlyWhatComesIntoView_data();
    void decodesOnlyWhatComesIntoView();
    void heldDecodesWaitUntilLetGo_data();
    void heldDecodesWaitUntilLetGo();
    void selectionSurvivesScrolling();
    void doubleClickReportsBareName();
    void unreadablePictureShowsSignAndName_data();
    void unreadablePictureShowsSignAndName();
    void brokenSignIsSharpAtDoubleScale();
    void keysMoveTheSelection_data();
    void keysMoveTheSelection();
    void enterChoosesLikeDoubleClick();
    void focusFrameShowsWithFocusOnly();
    void changedListKeepsSelectionAndRedraws();
    void alphaBlendsOverWhiteInterior_data();
    void alphaBlendsOverWhiteInterior();
    void thumbnailAveragesThePicture_data();
    void thumbnailAveragesThePicture();
    void reducedDecodeMatchesFullDecode_data();
    void reducedDecodeMatchesFullDecode();
    void decodesArrivingLateLandInTheirSlots_data();
    void decodesArrivingLateLandInTheirSlots();
};

void TestImagesPreview::slotsAndArrows_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("rightClicks");
    QTest::addColumn<int>("visibleCount");
    QTest::addColumn<int>("firstVisible");
    QTest::addColumn<bool>("leftEnabled");
    QTest::addColumn<bool>("rightEnabled");

    // The widths fit 20 pixels for each arrow and 110 for each slot: 40 + 5 * 110 = 590 gives five
    // slots, and 589 gives four.
    QTest::newRow("seven pictures, five slots") << 7 << 590 << 0 << 5 << 0 << false << true;
    QTest::newRow("one short of five slots") << 7 << 589 << 0 << 4 << 0 << false << true;
    QTest::newRow("after one right click") << 7 << 590 << 1 << 5 << 1 << true << true;
    QTest::newRow("after two right clicks") << 7 << 590 << 2 << 5 << 2 << true << false;
    // Seven pictures in five slots can start at index 2 at the latest, so the arrow is disabled by
    // then and the extra click changes nothing.
    QTest::newRow("a third click is refused") << 7 << 590 << 3 << 5 << 2 << true << false;
    QTest::newRow("three pictures") << 3 << 590 << 1 << 5 << 0 << false << false;
    QTest::newRow("no pictures") << 0 << 590 << 1 << 5 << 0 << false << false;
    QTest::newRow("one slot") << 7 << 150 << 0 << 1 << 0 << false << true;
    // The right arrow is enabled while first visible plus visible count is below the number of
    // pictures. With no slot that is 0 + 0 < 7, so it stays on although nothing can be seen.
    QTest::newRow("no slot, right still enabled") << 7 << 149 << 0 << 0 << 0 << false << true;
    QTest::newRow("narrower than the margins") << 7 << 30 << 0 << 0 << 0 << false << true;
}

void TestImagesPreview::slotsAndArrows()
{
    QFETCH(int, pictures);
    QFETCH(int, clientWidth);
    QFETCH(int, rightClicks);
    QFETCH(int, visibleCount);
    QFETCH(int, firstVisible);
    QFETCH(bool, leftEnabled);
    QFETCH(bool, rightEnabled);

    PictureFolder folder;
    folder.AddSolid(pictures);
    CImagesPreview gallery;
    Show(gallery, folder, clientWidth);
    for (int i = 0; i < rightClicks; ++i)
        Scroll(gallery.RightButton(), gallery);

    QCOMPARE(gallery.VisibleCount(), visibleCount);
    QCOMPARE(gallery.FirstVisible(), firstVisible);
    QCOMPARE(gallery.LeftButton()->isEnabled(), leftEnabled);
    QCOMPARE(gallery.RightButton()->isEnabled(), rightEnabled);
    QCOMPARE(gallery.LeftButton()->geometry(),
             QRect(ToWidget(gallery, QPoint(0, 0)), QSize(20, kClientHeight)));
    QCOMPARE(gallery.RightButton()->geometry(),
             QRect(ToWidget(gallery, QPoint(clientWidth - 20, 0)), QSize(20, kClientHeight)));
    // Each slot shows the picture its list index names; slots past the end of the list stay empty.
    for (int slot = 0; slot < visibleCount; ++slot) {
        const int index = firstVisible + slot;
        QCOMPARE(SlotContent(gallery, slot), index < pictures ? PictureColor(index) : kWindowColor);
    }
}

void TestImagesPreview::clickSelectsListedSlotsOnly_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("selected");

    QTest::newRow("slot 0") << SlotCentre(0) << 0;
    QTest::newRow("slot 2") << SlotCentre(2) << 2;
    QTest::newRow("slot 3, past the list") << SlotCentre(3) << -1;
    QTest::newRow("slot 4, past the list") << SlotCentre(4) << -1;
    // This and the next rows walk along the edges of slot 0, which covers x 30 to 127 and y 10 to
    // 80, both ends included. The next slot starts at 140, so x 135 lies in the gap.
    QTest::newRow("top left corner inside") << QPoint(30, 10) << 0;
    QTest::newRow("last column inside") << QPoint(127, 40) << 0;
    QTest::newRow("right edge outside") << QPoint(128, 40) << -1;
    QTest::newRow("last row inside") << QPoint(60, 80) << 0;
    QTest::newRow("bottom edge outside") << QPoint(60, 81) << -1;
    QTest::newRow("gap between slots") << QPoint(135, 40) << -1;
    QTest::newRow("top margin") << QPoint(60, 5) << -1;
}

void TestImagesPreview::clickSelectsListedSlotsOnly()
{
    QFETCH(QPoint, point);
    QFETCH(int, selected);

    PictureFolder folder;
    folder.AddSolid(3);
    CImagesPreview gallery;
    Show(gallery, folder, 590);
    QTest::mouseClick(&gallery, Qt::LeftButton, Qt::NoModifier, ToWidget(gallery, point));
    QCOMPARE(gallery.SelectedIndex(), selected);
}

void TestImagesPreview::thumbnailPlacement_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QRect>("expected");

    QTest::newRow("4:3 fills the box") << QSize(400, 300) << 0 << QRect(34, 15, 90, 61);
    // The sizes follow the gallery's own rule, not a plain fit: 800 x 200 gives 11 rows, where
    // fitting to the width of 90 would give about 22.
    QTest::newRow("wide") << QSize(800, 200) << 0 << QRect(34, 40, 90, 11);
    QTest::newRow("tall, third slot") << QSize(300, 600) << 2 << QRect(220 + 65, 15, 27, 61);
    // An empty QRect means that no thumbnail is drawn. The pixel check then expects white across
    // the whole interior, since an invalid rectangle contains no point.
    QTest::newRow("too flat to draw") << QSize(2000, 100) << 1 << QRect();
    QTest::newRow("too narrow to draw") << QSize(10, 600) << 0 << QRect();
}

void TestImagesPreview::thumbnailPlacement()
{
    QFETCH(QSize, pictureSize);
    QFETCH(int, slot);
    QFETCH(QRect, expected);

    const QRect computed = CImagesPreview::ThumbnailRect(slot, pictureSize);
    if (expected.isValid())
        QCOMPARE(computed, expected);
    else
        QVERIFY(!computed.isValid());

    PictureFolder folder;
    // The solid pictures fill the slots before the measured one: with slot 2 they take indexes 0
    // and 1, and the measured picture lands at index 2.
    folder.AddSolid(slot);
    folder.Add(QStringLiteral("measured.png"), SolidPicture(pictureSize, Qt::red));
    CImagesPreview gallery;
    Show(gallery, folder, 590);

    const QRect frame = CImagesPreview::SlotFrameRect(slot);
    const QRect interior = frame.adjusted(2, 2, -2, -2);
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const QPoint point(x, y);
            // The frame is two pixels thick, the thumbnail lies inside it and the remainder is
            // white. Checking each pixel also catches a thumbnail drawn one row or column off,
            // which a look at the centre would miss.
            const QColor want = !interior.contains(point)  ? kFrameColor
                                : expected.contains(point) ? QColor(Qt::red)
                                                           : QColor(Qt::white);
            if (StripColor(gallery, point) != want)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(StripColor(gallery, point).name(), want.name())));
        }
    }
}

void TestImagesPreview::decodesOnlyWhatComesIntoView_data()
{
    QTest::addColumn<int>("rightClicks");
    QTest::addColumn<int>("leftClicks");
    QTest::addColumn<int>("newClientWidth");
    QTest::addColumn<int>("decodes");

    QTest::newRow("first show") << 0 << 0 << 0 << 5;
    QTest::newRow("scroll right by one") << 1 << 0 << 0 << 1;
    // Going back costs a second decode: picture 5 on the way right, then picture 0 again, because
    // a thumbnail isn't kept once it has left the strip.
    QTest::newRow("scroll right and back") << 1 << 1 << 0 << 2;
    // A width of 640 leaves 600 for slots, still five of 110, so nothing is decoded again.
    QTest::newRow("resize keeping the slot count") << 0 << 0 << 640 << 0;
    QTest::newRow("grow by one slot") << 0 << 0 << 700 << 1;
    // A width of 1000 makes room for eight slots, but only pictures 5 and 6 are new; the eighth
    // slot has no picture to decode.
    QTest::newRow("grow past the end of the list") << 0 << 0 << 1000 << 2;
    QTest::newRow("shrink") << 0 << 0 << 480 << 0;
    QTest::newRow("shrink to no slot") << 0 << 0 << 100 << 0;
}

void TestImagesPreview::decodesOnlyWhatComesIntoView()
{
    QFETCH(int, rightClicks);
    QFETCH(int, leftClicks);
    QFETCH(int, newClientWidth);
    QFETCH(int, decodes);

    PictureFolder folder;
    folder.AddSolid(7, QSize(400, 300));
    CImagesPreview gallery;
    int before = ThumbnailLoader::DecodeCount();
    Show(gallery, folder, 590);
    // In the first row the decodes of Show itself are counted, so the earlier value is kept. The
    // other rows start counting after Show and see just the cost of their own step.
    if (rightClicks + leftClicks > 0 || newClientWidth > 0)
        before = ThumbnailLoader::DecodeCount();

    for (int i = 0; i < rightClicks; ++i)
        Scroll(gallery.RightButton(), gallery);
    for (int i = 0; i < leftClicks; ++i)
        Scroll(gallery.LeftButton(), gallery);
    if (newClientWidth > 0)
        SetClientSize(gallery, newClientWidth);
    QVERIFY(Settle(gallery));
    QCOMPARE(ThumbnailLoader::DecodeCount() - before, decodes);

    // The strip kept from before and the slots drawn anew together show the right pictures.
    for (int slot = 0; slot < gallery.VisibleCount(); ++slot) {
        const int index = gallery.FirstVisible() + slot;
        QCOMPARE(SlotContent(gallery, slot), index < 7 ? PictureColor(index) : kWindowColor);
    }
}

void TestImagesPreview::heldDecodesWaitUntilLetGo_data()
{
    QTest::addColumn<int>("rightClicks");
    QTest::addColumn<int>("decodes");

    QTest::newRow("let go as first shown") << 0 << 5;
    // The picture that left the strip meanwhile is not decoded; the one that came into it is.
    QTest::newRow("scrolled while held") << 1 << 5;
}

void TestImagesPreview::heldDecodesWaitUntilLetGo()
{
    QFETCH(int, rightClicks);
    QFETCH(int, decodes);

    PictureFolder folder;
    folder.AddSolid(7, QSize(400, 300));
    CImagesPreview gallery;
    QPalette palette = gallery.palette();
    palette.setColor(QPalette::Base, kWindowColor);
    gallery.setPalette(palette);
    // Has to come before the list is set and the widget is shown, or decodes could start before
    // the count is checked. Show() can't be used here because it waits for the gallery to settle,
    // which doesn't happen while decodes are held.
    gallery.SetDecodesHeld(true);
    const int before = ThumbnailLoader::DecodeCount();
    gallery.SetPictureList(folder.Path(), folder.Names());
    SetClientSize(gallery, 590);
    gallery.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gallery));
    for (int i = 0; i < rightClicks; ++i)
        QTest::mouseClick(gallery.RightButton(), Qt::LeftButton);
    QTest::qWait(50); // long enough for a decode to come, were it let go
    // A held decode still counts as loading, so a caller waiting on IsLoading doesn't take the
    // empty slots for a finished gallery.
    QVERIFY(gallery.IsLoading());
    QCOMPARE(ThumbnailLoader::DecodeCount(), before);

    gallery.SetDecodesHeld(false);
    QVERIFY(Settle(gallery));
    QCOMPARE(ThumbnailLoader::DecodeCount() - before, decodes);
    for (int slot = 0; slot < gallery.VisibleCount(); ++slot)
        QCOMPARE(SlotContent(gallery, slot), PictureColor(gallery.FirstVisible() + slot));
}

void TestImagesPreview::selectionSurvivesScrolling()
{
    PictureFolder folder;
    folder.AddSolid(7);
    CImagesPreview gallery;
    Show(gallery, folder, 590);
    Scroll(gallery.RightButton(), gallery);
    QTest::mouseClick(&gallery, Qt::LeftButton, Qt::NoModifier, ToWidget(gallery, SlotCentre(4)));
    // The selection is a list index, not a slot: slot 4 after one scroll is picture 1 + 4 = 5.
    // Scrolling back puts that picture out of view, and its frame must vanish without the index
    // changing.
    QCOMPARE(gallery.SelectedIndex(), 5);
    const QPoint frameCorner = ToWidget(gallery, CImagesPreview::SlotFrameRect(4).topLeft());
    QCOMPARE(Shown(gallery).pixelColor(frameCorner), kSelectionColor);

    Scroll(gallery.LeftButton(), gallery);
    QCOMPARE(gallery.SelectedIndex(), 5);
    QVERIFY(!ShowsSelectionAnywhere(Shown(gallery)));

    Scroll(gallery.RightButton(), gallery);
    QCOMPARE(Shown(gallery).pixelColor(frameCorner), kSelectionColor);
}

void TestImagesPreview::doubleClickReportsBareName()
{
    PictureFolder folder;
    folder.AddSolid(7);
    CImagesPreview gallery;
    Show(gallery, folder, 590);
    QSignalSpy chosen(&gallery, &CImagesPreview::PictureChosen);

    // x 135 lies between slots 0 and 1, so the double click hits no picture and nothing may be
    // reported.
    QTest::mouseDClick(&gallery, Qt::LeftButton, Qt::NoModifier, ToWidget(gallery, QPoint(135, 40)));
    QCOMPARE(chosen.count(), 0);

    Scroll(gallery.RightButton(), gallery);
    // After one scroll slot 2 shows picture 3, so both the reported name and the selection have to
    // take the scroll position into account.
    QTest::mouseDClick(&gallery, Qt::LeftButton, Qt::NoModifier, ToWidget(gallery, SlotCentre(2)));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), folder.Names().at(3));
    QCOMPARE(gallery.SelectedIndex(), 3);
}

void TestImagesPreview::unreadablePictureShowsSignAndName_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QImage photo(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 90);

    // Half of the data leaves the start of the JPEG intact, so reading can begin and fails later.
    // The other two rows have no picture header at all.
    QTest::newRow("truncated jpeg") << jpeg.left(jpeg.size() / 2);
    QTest::newRow("not a picture") << QByteArray("just some text, not a picture");
    QTest::newRow("empty file") << QByteArray();
}

namespace {

// The sign's red cross, and dark text: what a broken slot shows that an empty white one does not.
int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool IsSignRed(QColor c)
{
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

bool IsText(QColor c)
{
    // Red is dark by this measure too: pure red has a grey of 87, below 110. The sign and the name
    // are therefore counted in separate areas, or the cross would pass for text.
    return qGray(c.rgb()) < 110;
}

// Where the broken sign and the name go in a slot, in widget pixels.
QRect SignArea(const CImagesPreview& gallery, int slot)
{
    const QRect frame = CImagesPreview::SlotFrameRect(slot).translated(gallery.contentsRect().topLeft());
    // Leaves out the two-pixel frame. Of the 71 rows of a slot, 2 are frame, 40 go to the sign, 27
    // to the name and 2 to the frame below; NameArea starts where this area ends.
    return QRect(frame.left() + 2, frame.top() + 2, frame.width() - 4, 40);
}

QRect NameArea(const CImagesPreview& gallery, int slot)
{
    const QRect frame = CImagesPreview::SlotFrameRect(slot).translated(gallery.contentsRect().topLeft());
    return QRect(frame.left() + 2, frame.top() + 42, frame.width() - 4, frame.height() - 44);
}

} // namespace

void TestImagesPreview::unreadablePictureShowsSignAndName()
{
    QFETCH(QByteArray, bytes);

    PictureFolder folder;
    folder.AddSolid(1);
    const QString broken = folder.AddBytes(QStringLiteral("broken.jpg"), bytes);
    folder.Add(QStringLiteral("after.png"), SolidPicture(QSize(40, 30), Qt::red));
    CImagesPreview gallery;
    Show(gallery, folder, 590);

    QVERIFY(gallery.IsBroken(1));
    QVERIFY(!gallery.IsBroken(0));
    QVERIFY(!gallery.IsBroken(2));
    // The slot keeps its frame, and shows the sign and the name over it.
    QCOMPARE(StripColor(gallery, CImagesPreview::SlotFrameRect(1).topLeft()), kFrameColor);
    // Sign and name are looked for in the grabbed widget, while the frame and the neighbouring
    // picture are read from the strip.
    const QImage shown = Shown(gallery);
    QVERIFY(CountPixels(shown, SignArea(gallery, 1), IsSignRed) > 4);
    QVERIFY(CountPixels(shown, NameArea(gallery, 1), IsText) > 10);
    QCOMPARE(SlotContent(gallery, 2), QColor(Qt::red));

    // It can still be chosen, and the design says why it cannot open.
    QSignalSpy chosen(&gallery, &CImagesPreview::PictureChosen);
    QTest::mouseDClick(&gallery, Qt::LeftButton, Qt::NoModifier, ToWidget(gallery, SlotCentre(1)));
    QCOMPARE(gallery.SelectedIndex(), 1);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), broken);
}

// Run at a scale of 2 by its own test entry; at other scales there is nothing to see here.
void TestImagesPreview::brokenSignIsSharpAtDoubleScale()
{
    PictureFolder folder;
    folder.AddBytes(QStringLiteral("broken.png"), QByteArray("not a picture"));
    CImagesPreview gallery;
    Show(gallery, folder, 590);
    QVERIFY(gallery.IsBroken(0));
    if (gallery.devicePixelRatio() != 2)
        QSKIP("needs QT_SCALE_FACTOR=2");

    const QImage doubled = gallery.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(doubled.width(), 2 * gallery.width());
    // A sign drawn at the single scale and enlarged would repeat every pixel in 2 x 2 blocks.
    const QRect area = SignArea(gallery, 0);
    int mixedBlocks = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // The area is in logical pixels, so each of them covers a block of 2 x 2 device pixels
            // starting at twice its coordinates. A block with mixed colours shows detail finer
            // than one logical pixel.
            const QRgb corner = doubled.pixel(2 * x, 2 * y);
            if (doubled.pixel(2 * x + 1, 2 * y) != corner || doubled.pixel(2 * x, 2 * y + 1) != corner ||
                doubled.pixel(2 * x + 1, 2 * y + 1) != corner)
                ++mixedBlocks;
        }
    }
    QVERIFY2(mixedBlocks > 40, qPrintable(QString::number(mixedBlocks)));
}

void TestImagesPreview::keysMoveTheSelection_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("firstVisible");

    // Seven pictures, five slots.
    QTest::newRow("right from none takes the first visible") << "R" << 0 << 0;
    QTest::newRow("left from none takes the first visible") << "L" << 0 << 0;
    QTest::newRow("right twice") << "RR" << 1 << 0;
    QTest::newRow("left stops at the first") << "RL" << 0 << 0;
    // The first press selects picture 0 and the sixth reaches 5. Five slots starting at 0 end at
    // picture 4, so the strip moves by one.
    QTest::newRow("right past the last slot scrolls by one") << "RRRRRR" << 5 << 1;
    QTest::newRow("end shows the last") << "E" << 6 << 2;
    QTest::newRow("right stops at the last") << "ER" << 6 << 2;
    QTest::newRow("home after end") << "EH" << 0 << 0;
    // End shows pictures 2 to 6. Four presses reach picture 2 without scrolling, and the fifth
    // selects 1 and moves the strip to start there.
    QTest::newRow("left from the end stays in view") << "ELLLLL" << 1 << 1;
}

void TestImagesPreview::keysMoveTheSelection()
{
    QFETCH(QString, keys);
    QFETCH(int, selected);
    QFETCH(int, firstVisible);

    PictureFolder folder;
    folder.AddSolid(7);
    CImagesPreview gallery;
    Show(gallery, folder, 590);
    QVERIFY(gallery.focusPolicy() & Qt::TabFocus);
    gallery.setFocus();

    for (const QChar key : keys) {
        const Qt::Key code = key == 'R'   ? Qt::Key_Right
                             : key == 'L' ? Qt::Key_Left
                             : key == 'E' ? Qt::Key_End
                                          : Qt::Key_Home;
        QTest::keyClick(&gallery, code);
    }
    QCOMPARE(gallery.SelectedIndex(), selected);
    QCOMPARE(gallery.FirstVisible(), firstVisible);
    QVERIFY(Settle(gallery));
    // The strip shows what it scrolled to, and the selection where it is.
    const int slot = selected - firstVisible;
    // The strip still has the plain frame colour around the selected slot, which SlotContent
    // relies on. The selection colour is therefore checked in the grabbed widget below.
    QCOMPARE(SlotContent(gallery, slot), PictureColor(selected));
    QCOMPARE(SlotContent(gallery, 0), PictureColor(firstVisible));
    const QPoint corner = ToWidget(gallery, CImagesPreview::SlotFrameRect(slot).topLeft());
    QCOMPARE(Shown(gallery).pixelColor(corner), kSelectionColor);
}

void TestImagesPreview::enterChoosesLikeDoubleClick()
{
    PictureFolder folder;
    folder.AddSolid(7);
    CImagesPreview gallery;
    Show(gallery, folder, 590);
    gallery.setFocus();
    QSignalSpy chosen(&gallery, &CImagesPreview::PictureChosen);

    // Nothing is selected yet, so Return has nothing to choose and must stay silent.
    QTest::keyClick(&gallery, Qt::Key_Return);
    QCOMPARE(chosen.count(), 0);

    QTest::keyClick(&gallery, Qt::Key_End);
    QTest::keyClick(&gallery, Qt::Key_Return);
    QTest::keyClick(&gallery, Qt::Key_Left);
    // The keypad's Enter is a different key code from Return and has to be handled too. By now the
    // selection is 5, so the second report names that picture.
    QTest::keyClick(&gallery, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.at(0).at(0).toString(), folder.Names().at(6));
    QCOMPARE(chosen.at(0).at(1).toString(), folder.Path() + folder.Names().at(6));
    QCOMPARE(chosen.at(1).at(0).toString(), folder.Names().at(5));

    // A double click reports the same.
    QTest::mouseDClick(&gallery, Qt::LeftButton, Qt::NoModifier,
                       ToWidget(gallery, SlotCentre(5 - gallery.FirstVisible())));
    QCOMPARE(chosen.count(), 3);
    // Compares the whole argument lists, so the bare name and the full path have to match between
    // keyboard and mouse.
    QCOMPARE(chosen.at(2), chosen.at(1));
}

void TestImagesPreview::focusFrameShowsWithFocusOnly()
{
    PictureFolder folder;
    folder.AddSolid(3);
    QWidget window;
    auto* gallery = new CImagesPreview(&window);
    auto* other = new QPushButton(QStringLiteral("other"), &window);
    // Below the gallery, so that the button doesn't cover any of the pixels compared later.
    other->move(0, 120);
    QPalette palette = gallery->palette();
    palette.setColor(QPalette::Base, kWindowColor);
    gallery->setPalette(palette);
    gallery->SetPictureList(folder.Path(), folder.Names());
    SetClientSize(*gallery, 590);
    window.resize(600, 160);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(Settle(*gallery));
    other->setFocus();
    QTest::mouseClick(gallery, Qt::LeftButton, Qt::NoModifier, ToWidget(*gallery, SlotCentre(1)));
    // The click may have moved the focus to the gallery. It is taken away again so that the first
    // image has the selection but no focus, and the two images differ in the focus alone.
    other->setFocus();
    QTRY_VERIFY(!gallery->hasFocus());
    const QImage unfocused = Shown(*gallery);

    // Reached by the keyboard, as the style draws focus frames for.
    QTest::keyClick(other, Qt::Key_Tab);
    QTRY_VERIFY(gallery->hasFocus());
    const QImage focused = Shown(*gallery);
    // Only a ring around the selected slot changes, never its picture.
    const QRect slot = CImagesPreview::SlotFrameRect(1).translated(gallery->contentsRect().topLeft());
    // Slots are 12 pixels apart, so a ring reaching 5 pixels outwards stays clear of the
    // neighbours. Inwards it may cover the two-pixel frame but not the interior.
    const QRect ring = slot.adjusted(-5, -5, 5, 5);
    int changedInRing = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            QVERIFY2(ring.contains(x, y) && !slot.adjusted(2, 2, -2, -2).contains(x, y),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            ++changedInRing;
        }
    }
    QVERIFY(changedInRing > 50);
}

void TestImagesPreview::changedListKeepsSelectionAndRedraws()
{
    PictureFolder folder;
    folder.AddSolid(7);
    CImagesPreview gallery;
    Show(gallery, folder, 590);
    QStringList paths;
    for (const QString& name : folder.Names())
        paths << folder.Path() + name;
    gallery.setFocus();
    QTest::keyClick(&gallery, Qt::Key_End);
    QTest::keyClick(&gallery, Qt::Key_Left);
    QCOMPARE(gallery.SelectedIndex(), 5);
    // End moves the strip to start at 2, and Left to picture 5 stays in view, so the start is
    // unchanged.
    QCOMPARE(gallery.FirstVisible(), 2);
    QVERIFY(Settle(gallery));

    // Two pictures before the selected one go; the strip can no longer start at the third.
    QStringList fewer = paths;
    fewer.removeAt(0);
    fewer.removeAt(0);
    gallery.UpdatePictures(fewer);
    QCOMPARE(gallery.PictureCount(), 5);
    // The selection follows the picture, not the number: picture 5 is now at index 3. Five
    // pictures fill five slots exactly, so the start falls back from 2 to 0 and both arrows go
    // off.
    QCOMPARE(gallery.SelectedIndex(), 3);
    QCOMPARE(gallery.FirstVisible(), 0);
    QVERIFY(Settle(gallery));
    for (int slot = 0; slot < 5; ++slot)
        QCOMPARE(SlotContent(gallery, slot), PictureColor(slot + 2));
    QVERIFY(!gallery.LeftButton()->isEnabled());
    QVERIFY(!gallery.RightButton()->isEnabled());

    // The selected one goes too: nothing is selected, and a new one shows where it was.
    const QString added = folder.Add(QStringLiteral("added.png"), SolidPicture(QSize(40, 30), Qt::red));
    // Index 3 is where the selected picture was. Replacing its path removes that picture, so the
    // selection is cleared instead of passing to the newcomer in the same place.
    fewer[3] = folder.Path() + added;
    gallery.UpdatePictures(fewer);
    QCOMPARE(gallery.SelectedIndex(), -1);
    QVERIFY(Settle(gallery));
    QCOMPARE(SlotContent(gallery, 3), QColor(Qt::red));
    QVERIFY(!ShowsSelectionAnywhere(Shown(gallery)));
}

void TestImagesPreview::alphaBlendsOverWhiteInterior_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("gray");

    QTest::newRow("transparent") << 0 << 255;
    // Black at alpha 128 over white leaves 255 * (1 - 128 / 255) = 127. The check allows 2 either
    // way for rounding but wants the three channels equal.
    QTest::newRow("half transparent black") << 128 << 127;
    QTest::newRow("opaque black") << 255 << 0;
}

void TestImagesPreview::alphaBlendsOverWhiteInterior()
{
    QFETCH(int, alpha);
    QFETCH(int, gray);

    PictureFolder folder;
    folder.Add(QStringLiteral("alpha.png"), SolidPicture(QSize(400, 300), QColor(0, 0, 0, alpha)));
    CImagesPreview gallery;
    Show(gallery, folder, 590);

    const QRect rect = CImagesPreview::ThumbnailRect(0, QSize(400, 300));
    for (const QPoint point : {rect.topLeft(), rect.center(), rect.bottomRight()}) {
        const QColor color = StripColor(gallery, point);
        QVERIFY2(qAbs(color.red() - gray) <= 2 && color.red() == color.green() &&
                     color.green() == color.blue(),
                 qPrintable(color.name()));
    }
}

void TestImagesPreview::thumbnailAveragesThePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("columns");

    QTest::newRow("columns, png") << QStringLiteral("stripes.png") << true;
    QTest::newRow("rows, png") << QStringLiteral("stripes.png") << false;
    QTest::newRow("columns, jpeg") << QStringLiteral("stripes.jpg") << true;
    QTest::newRow("rows, bmp") << QStringLiteral("stripes.bmp") << false;
}

// One-pixel stripes of black and white average to grey; a stretch that picks pixels shows
// black or white.
void TestImagesPreview::thumbnailAveragesThePicture()
{
    QFETCH(QString, name);
    QFETCH(bool, columns);

    QImage stripes(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, ((columns ? x : y) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    PictureFolder folder;
    folder.Add(name, stripes, 95);
    CImagesPreview gallery;
    Show(gallery, folder, 590);

    const QRect rect = CImagesPreview::ThumbnailRect(0, stripes.size());
    const QImage thumbnail = gallery.Strip().copy(rect);
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            const int gray = Gray(thumbnail, QPoint(x, y));
            // A thumbnail pixel covers about 4.4 columns or 4.9 rows, so black and white needn't
            // balance: three white rows out of five give 153, two give 102. Both are in range,
            // while a picked pixel would be 0 or 255.
            if (gray < 90 || gray > 165)
                QFAIL(qPrintable(QStringLiteral("thumbnail pixel (%1, %2) is %3").arg(x).arg(y).arg(gray)));
        }
    }
}

void TestImagesPreview::reducedDecodeMatchesFullDecode_data()
{
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<bool>("quarterTurnTag");

    QTest::newRow("a reduction of 8") << QSize(1600, 1200) << false;
    // Neither side divides by 4, so the reduced picture ends in a partly filled column and row,
    // where a wrong rounding of its size would show.
    QTest::newRow("a reduction of 4, sizes not multiples of it") << QSize(403, 301) << false;
    QTest::newRow("turned by its orientation tag") << QSize(1600, 900) << true;
}

// The picture read at a reduced scale looks like the whole picture stretched, turned as it is shown.
void TestImagesPreview::reducedDecodeMatchesFullDecode()
{
    QFETCH(QSize, storedSize);
    QFETCH(bool, quarterTurnTag);

    QImage picture(storedSize, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool leftHalf = x < picture.width() / 2;
            // Each channel watches one thing: red jumps from 230 to 20 halfway across, green grows
            // downwards and blue to the right. A mirrored, turned or shifted thumbnail therefore
            // can't match.
            picture.setPixel(
                x, y, qRgb(leftHalf ? 230 : 20, y * 255 / picture.height(), x * 255 / picture.width()));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", 90);
    PictureFolder folder;
    const QString name =
        folder.AddBytes(QStringLiteral("photo.jpg"), quarterTurnTag ? WithQuarterTurnTag(jpeg) : jpeg);

    QImage full;
    QVERIFY(PictureLoader::Load(folder.FilePath(name), full));
    // The quarter turn swaps the sides: 1600 x 900 as stored is shown as 900 x 1600, and the
    // thumbnail's rectangle has to come from the shown size.
    const QSize shownSize = quarterTurnTag ? storedSize.transposed() : storedSize;
    QCOMPARE(full.size(), shownSize);
    const QRect rect = CImagesPreview::ThumbnailRect(0, shownSize);
    const QImage expected = full.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage thumbnail;
    QSize seen;
    // The target size comes from a callback because it depends on the picture's size, which is
    // known only once the file has been opened. The callback must get the size after turning,
    // which seen records.
    QVERIFY(ThumbnailLoader::LoadThumbnail(
        folder.FilePath(name),
        [&](QSize pictureSize) {
            seen = pictureSize;
            return rect.size();
        },
        thumbnail));
    QCOMPARE(seen, shownSize);
    QCOMPARE(thumbnail.size(), rect.size());
    QCOMPARE(thumbnail.format(), QImage::Format_RGB32);

    qint64 total = 0;
    int worst = 0;
    for (int y = 0; y < thumbnail.height(); ++y) {
        for (int x = 0; x < thumbnail.width(); ++x) {
            const QRgb a = thumbnail.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                total += qAbs(d);
                worst = qMax(worst, qAbs(d));
            }
        }
    }
    // Three channels per pixel are summed: a 90 x 61 thumbnail has 16470 differences. The mean
    // catches a general drift, and the worst value catches a misplaced edge, where red alone jumps
    // by 210.
    const double mean = double(total) / (3.0 * thumbnail.width() * thumbnail.height());
    QVERIFY2(mean < 3.0 && worst < 48, qPrintable(QStringLiteral("mean %1, worst %2").arg(mean).arg(worst)));
}

void TestImagesPreview::decodesArrivingLateLandInTheirSlots_data()
{
    // Steps: "started i" waits until picture i is being decoded, "release i" lets it finish,
    // "right" and "left" scroll by one.
    QTest::addColumn<QStringList>("steps");

    // Picture 3 must start while picture 0 is still held, so this row needs at least two decodes
    // running at once.
    QTest::newRow("in reverse order")
        << QStringList{"started 0", "started 3", "release 3", "release 2", "release 0", "release 1"};
    QTest::newRow("the first slot scrolls away before its picture comes")
        << QStringList{"started 0", "right", "started 4", "release 4", "release 0", "release 2"};
    // Scrolling away and back leaves an old request for picture 0 beside a new one. Picture 4 is
    // out of view by the time it is released, so its result must not be drawn.
    QTest::newRow("away and back again before it comes")
        << QStringList{"started 0", "right", "left", "release 0", "release 4", "release 1"};
    QTest::newRow("scrolled twice, the old pictures come last") << QStringList{
        "started 1", "right", "right", "started 5", "release 5", "release 4", "release 1", "release 0"};
}

// While decodes are held back and let go one at a time, each visible slot shows either its empty
// frame or its own picture, never another slot's; once all have come, every slot shows its own.
void TestImagesPreview::decodesArrivingLateLandInTheirSlots()
{
    QFETCH(QStringList, steps);

    PictureFolder folder;
    folder.AddSolid(7, QSize(400, 300));
    GatedDecoder gate; // outlives the gallery, whose decodes use it until the gallery has gone
    CImagesPreview gallery;
    gallery.SetDecoder(gate.Decoder());
    QPalette palette = gallery.palette();
    palette.setColor(QPalette::Base, kWindowColor);
    gallery.setPalette(palette);
    gallery.SetPictureList(folder.Path(), folder.Names());
    SetClientSize(gallery, 480); // four slots
    gallery.show();
    QCOMPARE(gallery.VisibleCount(), 4);

    const auto nameOf = [&](const QString& step) {
        return folder.Names().at(step.section(' ', 1).toInt());
    };
    const auto checkSlots = [&](bool allArrived) {
        for (int slot = 0; slot < gallery.VisibleCount(); ++slot) {
            const QColor own = PictureColor(gallery.FirstVisible() + slot);
            const QColor shown = SlotContent(gallery, slot);
            // White is the empty interior and is accepted until everything has arrived. Another
            // picture's colour, or the window colour, is wrong at either stage.
            if (shown != own && (allArrived || shown != QColor(Qt::white)))
                return QStringLiteral("slot %1 shows %2, not %3").arg(slot).arg(shown.name(), own.name());
        }
        return QString();
    };
    QCOMPARE(checkSlots(false), QString());
    for (const QString& step : steps) {
        if (step.startsWith("started")) {
            // Waits until the decode has really begun; scrolling earlier could drop a request
            // still in the queue and miss the case of a late result.
            QVERIFY2(QTest::qWaitFor([&] { return gate.Started(nameOf(step)); }, 10000), qPrintable(step));
        } else if (step.startsWith("release")) {
            gate.Release(nameOf(step));
            const int index = step.section(' ', 1).toInt();
            // The slot is worked out from the current scroll position. With four slots starting at
            // 2, picture 5 belongs in slot 3, while picture 1 gives -1 and must appear nowhere.
            const int slot = index - gallery.FirstVisible();
            if (slot >= 0 && slot < gallery.VisibleCount())
                QTRY_COMPARE_WITH_TIMEOUT(SlotContent(gallery, slot), PictureColor(index), 20000);
            else
                QTest::qWait(50); // long enough for a stray result to be drawn
        } else {
            QTest::mouseClick(step == "right" ? gallery.RightButton() : gallery.LeftButton(), Qt::LeftButton);
        }
        const QString wrong = checkSlots(false);
        QVERIFY2(wrong.isEmpty(), qPrintable(step + ": " + wrong));
    }
    // Opens the gate for the pictures that the steps left held, since Settle would otherwise wait
    // until it times out. Names released before are already in the set, so adding them again
    // changes nothing.
    for (const QString& name : folder.Names())
        gate.Release(name);
    QVERIFY(Settle(gallery));
    QCOMPARE(checkSlots(true), QString());
}

QTEST_MAIN(TestImagesPreview)
#include "tst_imagespreview.moc"
