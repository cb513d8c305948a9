// The main window's child windows: creation and their fixed pixel layout.

#include "app/CMainFrame.h"

#include "app/CObjectListBox.h"
#include "app/ToolCommands.h"
#include "canvas/CDesignWnd.h"
#include "gallery/CImagesPreview.h"
#include "platform/IconStrip.h"
#include "platform/KeyLockState.h"
#include "properties/CFontCombo.h"
#include "properties/CPanelWnd.h"
#include "properties/CSizeCombo.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The width RecalcLayout gives the Publish and Preview buttons.
constexpr int kPushButtonWidth = 68;

QToolBar* MakeToolbar(QWidget* parent, const QString& name, QSize iconSize)
{
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(name);
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(iconSize);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->layout()->setContentsMargins(0, 0, 0, 0);
    toolbar->layout()->setSpacing(0);
    return toolbar;
}

// Places a child by its edges; a window too small for the layout gives empty sizes, not negative ones.
void Place(QWidget* widget, int left, int top, int right, int bottom)
{
    widget->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// A list of the style toolbar between left and right: its closed field fits into the toolbar, and
// its drop-down reaches down to about 120 pixels below the toolbar's top.
void PlaceList(QComboBox* list, int left, int right)
{
    constexpr int kFieldHeight = 21;
    constexpr int kDropDownBottom = 120;
    Place(list, left, 0, right, kFieldHeight);
    // A list that drops down below its field, a few entries high, rather than a menu over it.
    list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    const int itemHeight = std::max(1, list->fontMetrics().height() + 2);
    list->setMaxVisibleItems(std::max(1, (kDropDownBottom - kFieldHeight) / itemHeight));
    list->raise();
}

// The push buttons keep their classic width; a label translated longer than that gets a smaller font.
void FitLabel(QPushButton* button, int width)
{
    constexpr int kFrameAndPadding = 8;
    constexpr int kSmallestPixels = 7;
    QFont font = button->font();
    while (font.pixelSize() > kSmallestPixels &&
           QFontMetrics(font).horizontalAdvance(button->text()) > width - kFrameAndPadding)
        font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
}

QLabel* MakeIndicator(QStatusBar* bar, int stringId)
{
    auto* indicator = new QLabel(StringTable::Load(stringId), bar);
    indicator->setObjectName(StringTable::Untranslated(stringId));
    indicator->setAlignment(Qt::AlignCenter);
    indicator->setMinimumWidth(
        indicator->fontMetrics().horizontalAdvance(StringTable::Load(Id::IndicatorScroll)) + 12);
    indicator->setEnabled(false);
    bar->addPermanentWidget(indicator);
    return indicator;
}

} // namespace

void CMainFrame::CreatePanels()
{
    const QColor buttonFace = palette().color(QPalette::Button);
    m_leftPanel = new CPanelWnd(buttonFace, m_client);
    m_leftPanel->setObjectName(QStringLiteral("leftPanel"));
    m_topPanel = new CPanelWnd(buttonFace, m_client);
    m_topPanel->setObjectName(QStringLiteral("topPanel"));

    m_objectList = new CObjectListBox(m_leftPanel);
    m_objectList->setObjectName(QStringLiteral("objectList"));
    m_objectList->setFont(m_font.Font());
    connect(m_objectList, &CObjectListBox::ObjectSelected, this, &CMainFrame::OnObjectListSelChange);
    connect(m_objectList, &CObjectListBox::DeleteRequested, this,
            [this](CDesignObject* object) { m_canvas->DeleteDesignObject(object); });

    m_publishButton = new QPushButton(tr("Publish"), m_leftPanel);
    m_publishButton->setObjectName(QStringLiteral("publishButton"));
    m_publishButton->setFont(m_font.Font());
    connect(m_publishButton, &QPushButton::clicked, this, &CMainFrame::OnPublish);
    m_previewButton = new QPushButton(tr("Preview"), m_leftPanel);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    m_previewButton->setFont(m_font.Font());
    connect(m_previewButton, &QPushButton::clicked, this, &CMainFrame::OnPreview);
    for (QPushButton* button : {m_publishButton, m_previewButton})
        FitLabel(button, kPushButtonWidth);

    m_gallery = new CImagesPreview(m_topPanel);
    m_gallery->setObjectName(QStringLiteral("gallery"));
    connect(m_gallery, &CImagesPreview::PictureChosen, this,
            [this](const QString&, const QString& path) { OpenChosenPicture(path); });
}

void CMainFrame::CreateMainToolbar()
{
    m_mainToolbar = MakeToolbar(m_client, QStringLiteral("mainToolbar"), QSize(16, 16));
    // The main toolbar's two buttons are never disabled: without a picture, Publish and Preview do
    // what they do for a design without one. So they carry actions of their own, doing the same.
    for (const int id : {Id::Publish, Id::Preview}) {
        const QAction* command = m_actions.value(id);
        auto* button = new QAction(command->icon(), StringTable::Tooltip(id), m_mainToolbar);
        button->setToolTip(command->toolTip());
        button->setStatusTip(command->statusTip());
        button->setData(id);
        connect(button, &QAction::triggered, this,
                id == Id::Publish ? &CMainFrame::OnPublish : &CMainFrame::OnPreview);
        AddToToolbar(m_mainToolbar, button);
    }
    Place(m_mainToolbar, 0, 0, 76, 24);
}

void CMainFrame::CreateToolbars()
{
    CreateActions();
    CreateMainToolbar();

    m_toolsToolbar = MakeToolbar(m_topPanel, QStringLiteral("toolsToolbar"), QSize(16, 15));
    for (const ToolCommand& command : kToolCommands)
        AddToToolbar(m_toolsToolbar, m_actions.value(command.id));
    Place(m_toolsToolbar, 5, 105, 76, 128);

    m_styleToolbar = MakeToolbar(m_topPanel, QStringLiteral("styleToolbar"), QSize(16, 15));
    // Room for the font and size lists, which lie over the first and third entries.
    auto* fontRoom = new QWidget(m_styleToolbar);
    fontRoom->setObjectName(QStringLiteral("fontListRoom"));
    fontRoom->setFixedWidth(180);
    m_styleToolbar->addWidget(fontRoom);
    m_styleToolbar->addSeparator();
    auto* sizeRoom = new QWidget(m_styleToolbar);
    sizeRoom->setObjectName(QStringLiteral("sizeListRoom"));
    sizeRoom->setFixedWidth(70);
    m_styleToolbar->addWidget(sizeRoom);
    m_styleToolbar->addSeparator();
    for (const StyleCommand& command : kStyleCommands) {
        if (command.style == TextStyle::Colour)
            m_styleToolbar->addSeparator();
        AddToToolbar(m_styleToolbar, m_actions.value(command.id));
    }
    m_styleToolbar->addSeparator();
    // Alignment, spacing, outline and shadow open from one button, as the Text menu shows them.
    auto* look = new QToolButton(m_styleToolbar);
    look->setObjectName(QStringLiteral("lookButton"));
    look->setText(tr("Look"));
    look->setToolTip(tr("Alignment, line spacing, outline and shadow of the text"));
    look->setMenu(m_lookMenu);
    look->setPopupMode(QToolButton::InstantPopup);
    look->setFocusPolicy(Qt::TabFocus);
    m_styleToolbar->addWidget(look);
    Place(m_styleToolbar, 151, 105, 640, 128);

    // The two lists lie over their room on the toolbar, at fixed places; activated is the user's
    // confirmed choice.
    m_fontCombo = new CFontCombo(m_styleToolbar);
    m_fontCombo->setObjectName(QStringLiteral("fontList"));
    PlaceList(m_fontCombo, 0, 178);
    connect(m_fontCombo, &QComboBox::activated, this, &CMainFrame::OnFontChosen);
    m_sizeCombo = new CSizeCombo(m_styleToolbar);
    m_sizeCombo->setObjectName(QStringLiteral("sizeList"));
    m_sizeCombo->setFont(m_font.Font());
    PlaceList(m_sizeCombo, 189, 257);
    connect(m_sizeCombo, &QComboBox::activated, this, &CMainFrame::OnSizeChosen);
}

void CMainFrame::CreateStatusBar()
{
    m_statusBar = statusBar();
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_messagePane = new QLabel(StringTable::Load(Id::IdleMessage), m_statusBar);
    m_messagePane->setObjectName(QStringLiteral("messagePane"));
    m_statusBar->addWidget(m_messagePane, 1);
    m_capsIndicator = MakeIndicator(m_statusBar, Id::IndicatorCaps);
    m_numIndicator = MakeIndicator(m_statusBar, Id::IndicatorNum);
    m_scrollIndicator = MakeIndicator(m_statusBar, Id::IndicatorScroll);
    // Lock keys change state with any key press, whichever widget has the focus.
    qApp->installEventFilter(this);
    UpdateLockIndicators();
}

void CMainFrame::UpdateLockIndicators()
{
    const std::optional<KeyLockState::Locks> locks = KeyLockState::Query();
    m_capsIndicator->setEnabled(locks && locks->capsLock);
    m_numIndicator->setEnabled(locks && locks->numLock);
    m_scrollIndicator->setEnabled(locks && locks->scrollLock);
}

void CMainFrame::RecalcLayout()
{
    // The client area already excludes the menu and the status bar.
    const int width = m_client->width();
    const int height = m_client->height();
    const int panelHeight = height - 154;

    Place(m_mainToolbar, 0, 0, width, 24);
    Place(m_topPanel, 0, 24, width, 154);
    Place(m_canvas, 150, 154, width, height);
    Place(m_leftPanel, 0, 154, 150, height);

    Place(m_objectList, 5, 0, 145, panelHeight - 35);
    Place(m_publishButton, 5, panelHeight - 30, 5 + kPushButtonWidth, panelHeight - 30 + 22);
    Place(m_previewButton, 77, panelHeight - 30, 77 + kPushButtonWidth, panelHeight - 30 + 22);
    Place(m_gallery, 5, 6, width - 5, 100);
}
