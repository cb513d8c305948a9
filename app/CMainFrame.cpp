#include "app/CMainFrame.h"

#include "app/CDesignerApp.h"
#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "gallery/CImagesPreview.h"
#include "model/CAreaObject.h"
#include "model/CTextObject.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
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
    ScanPictureFolder();

    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillory.svg")));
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
                                                tr("Pictures (*.jpg *.jpeg *.png *.bmp *.gif)"));
        case FileChoice::OpenDesign:
            return QFileDialog::getOpenFileName(this, tr("Open Design"), QString(),
                                                tr("Quillory designs (*.quillory)"));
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
    m_gallery->SetPictureList(m_pictureFolder, m_pictureFiles);
    RecalcLayout();
}

CMainFrame::~CMainFrame()
{
    // The canvas goes first, while the lists it reports to still exist.
    delete m_canvas;
    m_canvas = nullptr;
}

void CMainFrame::ScanPictureFolder()
{
    m_pictureFiles = ListPictureFiles(m_pictureFolder);
}

QStringList CMainFrame::ListPictureFiles(const QString& folder)
{
    static const QStringList extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("bmp"), QStringLiteral("gif")};
    QStringList names;
    // One level, in the order the file system lists the entries.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        // The part after the last dot; a name without a dot has none.
        if (extensions.contains(entry.suffix(), Qt::CaseInsensitive))
            names.append(entry.fileName());
    }
    return names;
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

void CMainFrame::SyncSelection(CDesignObject* object)
{
    UpdateStyleBar();
    m_objectList->SelectObject(object);
    UpdateEditActions();
}

void CMainFrame::OnObjectChanged(CDesignObject* object)
{
    m_canvas->InvalidateObject(object);
    UpdateStyleBar();
}

std::optional<QColor> CMainFrame::ChooseColor(const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, this);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void CMainFrame::OnPictureChosen(const QString& fileName)
{
    if (MaybeSave())
        StartDesignOnPicture(m_pictureFolder + fileName);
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
    default:
        break;
    }
    return QMainWindow::event(event);
}

// Installed on the application: it sees the client area's resizing and every key, wherever the focus is.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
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
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    const QString path = data->urls().first().toLocalFile();
    if (path.endsWith(QLatin1String(".quillory"), Qt::CaseInsensitive))
        return path;
    static const QStringList extensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                           QStringLiteral("png"), QStringLiteral("bmp"),
                                           QStringLiteral("gif")};
    return extensions.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive) ? path : QString();
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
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
                    OpenDesign(path);
            } else if (MaybeSave()) {
                StartDesignOnPicture(path);
            }
        },
        Qt::QueuedConnection);
}
