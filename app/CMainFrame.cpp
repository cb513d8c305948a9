// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CMainFrame.h"
#include "net/PreviewServer.h"
#include "output/DesignLock.h"

#include "app/CDesignerApp.h"
#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "gallery/CImagesPreview.h"
#include "gallery/CPictureFolders.h"
#include "model/CAreaObject.h"
#include "model/CTextObject.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {

FontDescription FrameFontDescription()
{
    FontDescription description;
    description.height = 13; // a cell height: the face's ascent plus descent
    description.SetFaceName(QStringLiteral("Tahoma"));
    return description;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent, const QString& programFolder)
    : QMainWindow(parent), m_font(FrameFontDescription())
{
    const QString folder =
        (programFolder.isEmpty() ? CDesignerApp::ProgramFolder() : programFolder) + QLatin1Char('/');
    m_transparentPicturePath = folder + QStringLiteral("resources/trans.gif");
    m_manualPath = folder + QStringLiteral("help/manual.html");
    m_pictureFolder = folder + QStringLiteral("CustomImages/");
    m_pictureFolders = new CPictureFolders({m_pictureFolder, CDesignerApp::UserPictureFolder()}, this);

    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("mainFrame"));
    // The window's icon is looked up, and the gallery's pictures decoded, once the window has first
    // been painted (or at once for a window not on show): the theme's index is long to read, the
    // decodes would share the processor with the first paint, and neither shows in it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible())
                FinishStart();
        },
        Qt::QueuedConnection);
    // A picture or a design dropped from a file manager opens as if chosen from the menu.
    setAcceptDrops(true);
    setMinimumSize(800, 600);
    resize(1024, 740);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    CreatePanels();
    CreateToolbars();
    m_canvas = new CDesignWnd(this, m_client);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    CreateMenu();
    CreateAccelerators();
    CreateStatusBar();
    SetCurrentFile(QString());

    m_chooseFile = [this](FileChoice choice) {
        switch (choice) {
        case FileChoice::OpenPicture:
            return QFileDialog::getOpenFileName(this, tr("New from Picture"), QString(),
                                                CPictureFolders::DialogFilter());
        case FileChoice::OpenDesign:
            return QFileDialog::getOpenFileName(this, tr("Open Design"), QString(),
                                                tr("Quillory designs (*.quillory)"));
        case FileChoice::PlacePicture:
            return QFileDialog::getOpenFileName(this, tr("Insert Picture"), QString(),
                                                CPictureFolders::DialogFilter());
        case FileChoice::SaveDesign:
        default:
            return QFileDialog::getSaveFileName(this, tr("Save Design"), m_currentFile,
                                                tr("Quillory designs (*.quillory)"));
        }
    };
    m_askToSave = [this] {
        return QMessageBox::question(this, QStringLiteral("Quillory"), tr("Save changes to this design?"),
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                     QMessageBox::Save);
    };
    m_reportMessage = [this](const QString& text) {
        QMessageBox::critical(this, QStringLiteral("Quillory"), text);
    };

    // The Delete key must reach the canvas whenever the window itself has the focus.
    setFocusProxy(m_canvas);
    m_canvas->setFocus();

    UpdateStyleBar();
    UpdateToolButtons();
    m_choosePictures = [this] {
        return QFileDialog::getOpenFileNames(this, tr("Add Pictures"), QString(),
                                             CPictureFolders::DialogFilter());
    };

    m_gallery->SetDecodesHeld(true);
    m_gallery->SetPictures(m_pictureFolders->Paths());
    connect(m_pictureFolders, &CPictureFolders::Changed, this,
            [this] { m_gallery->UpdatePictures(m_pictureFolders->Paths()); });
    RecalcLayout();
}

CMainFrame::~CMainFrame()
{
    // The canvas goes first, while the lists it reports to still exist.
    delete m_canvas;
    // UpdateStyleBar() and UpdateEditActions() test this pointer, so a call arriving from here on
    // finds no canvas instead of a deleted one.
    m_canvas = nullptr;
}

void CMainFrame::FinishStart()
{
    if (m_startFinished)
        return;
    m_startFinished = true;
    m_gallery->SetDecodesHeld(false);
    // The installed theme's icon, as the menu entry shows it; the program's own without an installation.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quillory.Quillory"),
                                   QIcon(QStringLiteral(":/icons/quillory.svg"))));
}

void CMainFrame::ScanPictureFolder()
{
    m_pictureFolders->Rescan();
}

QStringList CMainFrame::PictureFiles() const
{
    return m_pictureFolders->Names();
}

namespace {

// "name.jpg", then "name (2).jpg", "name (3).jpg", ... : the first not taken in the folder.
QString FreeName(const QDir& folder, const QFileInfo& picture)
{
    // Only the last suffix is split off, so the number lands just before it: with "trip.v2.png"
    // taken, the next name tried is "trip.v2 (2).png".
    const QString base = picture.completeBaseName();
    const QString suffix = picture.suffix();
    QString name = picture.fileName();
    for (int number = 2; folder.exists(name); ++number)
        name = QStringLiteral("%1 (%2).%3").arg(base).arg(number).arg(suffix);
    return name;
}

} // namespace

// Each path is checked by name, then for the folder, then for being readable, and the first
// obstacle becomes its message. A failure does not stop the loop, so the remaining pictures are
// still tried. An empty list, as from a cancelled dialog, copies and reports nothing.
int CMainFrame::AddPictures(const QStringList& paths)
{
    const QDir folder(CDesignerApp::UserPictureFolder());
    // Made again if it was taken away since the start.
    const bool folderMade = CDesignerApp::CreateUserPictureFolder();
    int copied = 0;
    for (const QString& path : paths) {
        const QFileInfo picture(path);
        QString error;
        if (!CPictureFolders::IsPictureName(picture.fileName())) {
            error = tr("Only JPEG, PNG, BMP and GIF pictures can be added.");
        } else if (!folderMade) {
            error = tr("The folder %1 could not be created.").arg(QDir::toNativeSeparators(folder.path()));
        } else {
            // Opened first for the system's own reason when it cannot be read; copy() never replaces
            // a file, so a name taken meanwhile fails rather than overwrites.
            QFile source(path);
            if (!source.open(QIODevice::ReadOnly)) {
                error = source.errorString();
            } else {
                source.close();
                // The free name is looked up at each copy, so two pictures called "a.jpg" from
                // different folders, added together, become "a.jpg" and "a (2).jpg".
                if (source.copy(folder.filePath(FreeName(folder, picture))))
                    ++copied;
                else
                    error = source.errorString();
            }
        }
        if (!error.isEmpty())
            ReportMessage(
                tr("The picture could not be added:\n%1\n%2").arg(QDir::toNativeSeparators(path), error));
    }
    // Shown now rather than when the watcher next reports.
    if (copied > 0)
        m_pictureFolders->Rescan();
    return copied;
}

void CMainFrame::AddObjectToList(CDesignObject* object)
{
    m_objectList->AddObject(object);
}

void CMainFrame::InsertObjectInList(CDesignObject* object, int index)
{
    m_objectList->InsertObject(object, index);
}

void CMainFrame::RemoveObjectFromList(CDesignObject* object)
{
    m_objectList->RemoveObject(object);
}

void CMainFrame::ShowStatusMessage(const QString& text)
{
    m_messagePane->setText(text);
}

void CMainFrame::SyncSelection(CDesignObject* object)
{
    UpdateStyleBar();
    m_objectList->SelectObject(object);
}

// The style bar is read again from the selected object, which need not be the one that changed.
void CMainFrame::OnObjectChanged(CDesignObject* object)
{
    m_canvas->InvalidateObject(object);
    UpdateStyleBar();
}

std::optional<QColor> CMainFrame::ChooseColor(const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, this);
    // A cancelled colour dialog returns an invalid colour; the caller gets no value and can leave
    // the old colour alone.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void CMainFrame::OnPictureChosen(const QString& fileName)
{
    // The index found among the names is used on the paths, so both lists must keep the same
    // order. A name no longer listed is ignored.
    const int index = int(m_pictureFolders->Names().indexOf(fileName));
    if (index >= 0)
        OpenChosenPicture(m_pictureFolders->Paths().at(index));
}

void CMainFrame::OpenChosenPicture(const QString& path)
{
    if (MaybeSave())
        static_cast<void>(StartDesignOnPicture(path));
}

bool CMainFrame::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StatusTip: {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        m_messagePane->setText(tip.isEmpty() ? StringTable::Load(Id::IdleMessage) : tip);
        return true;
    }
    case QEvent::WindowActivate:
        UpdateLockIndicators();
        break;
    case QEvent::Paint:
        if (!m_startFinished)
            QMetaObject::invokeMethod(this, &CMainFrame::FinishStart, Qt::QueuedConnection);
        break;
    case QEvent::ApplicationFontChange:
        // Once every child has taken the new font.
        QMetaObject::invokeMethod(
            this,
            [this] {
                ApplyDesktopFont();
                RecalcLayout();
            },
            Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

// Installed on the application: it sees the client area's resizing and every key, wherever the focus is.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches: the event still goes on to its target after the layout or the
    // indicators are updated.
    if (watched == m_client && event->type() == QEvent::Resize)
        RecalcLayout();
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && isActiveWindow())
        UpdateLockIndicators();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (MaybeSave())
        event->accept();
    else
        event->ignore();
}

namespace {

// The one local file a drag carries, when it is a picture or a design; empty otherwise.
QString DroppedFile(const QMimeData* data)
{
    // Two files dragged together are refused as a whole, as is a web address; neither is opened in
    // part.
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    if (path.endsWith(QLatin1String(".quillory"), Qt::CaseInsensitive))
        return path;
    return CPictureFolders::IsPictureName(path) ? path : QString();
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // An enter event left unaccepted means Qt delivers no drop here, so the pointer already shows
    // that the file is refused.
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drag's source waits until the drop returns: ask and open once it has.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            if (path.endsWith(QLatin1String(".quillory"), Qt::CaseInsensitive)) {
                if (MaybeSave())
                    static_cast<void>(OpenDesign(path));
            } else if (MaybeSave()) {
                static_cast<void>(StartDesignOnPicture(path));
            }
        },
        Qt::QueuedConnection);
}
