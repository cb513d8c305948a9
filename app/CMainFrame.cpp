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
#include <QColorDialog>
#include <QDir>
#include <QIcon>
#include <QLabel>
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
    setAcceptDrops(false);
    setMinimumSize(800, 600);
    resize(1024, 740);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    CreateMenu();
    CreateAccelerators();
    CreatePanels();
    CreateToolbars();
    m_canvas = new CDesignWnd(this, m_client);
    m_canvas->setObjectName(QStringLiteral("canvas"));
    CreateStatusBar();
    setWindowTitle(QStringLiteral("Quillory v1.0"));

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
    static const QStringList extensions = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                           QStringLiteral(".png"), QStringLiteral(".bmp"),
                                           QStringLiteral(".gif")};
    QStringList names;
    // One level, in the order the file system lists the entries.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0 && extensions.contains(name.mid(dot), Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

void CMainFrame::AddObjectToList(CDesignObject* object)
{
    m_objectList->AddObject(object);
}

void CMainFrame::RemoveObjectFromList(CDesignObject* object)
{
    m_objectList->RemoveObject(object);
}

void CMainFrame::SyncSelection(CDesignObject* object)
{
    UpdateStyleBar();
    m_objectList->SelectObject(object);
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
    m_objectList->RemoveAllObjects();
    m_canvas->ChangePicture(m_pictureFolder + fileName);
    UpdateToolButtons();
    update();
    CTextObject::ResetTextCounter();
    CAreaObject::ResetLinkCounter();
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
