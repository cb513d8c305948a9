// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The classic sizes, kept as the least the layout gives.
constexpr int kPushButtonWidth = 68;
constexpr int kPushButtonHeight = 22;
constexpr int kListFieldHeight = 21;
constexpr int kToolbarHeight = 23;
constexpr int kLeftPanelWidth = 150;
constexpr int kTopPanelHeight = 130;
constexpr int kMainToolbarHeight = 24;
constexpr int kMargin = 5;
constexpr int kButtonGap = 4;
constexpr int kButtonsBelowList = 5;
constexpr int kButtonsAboveBottom = 8;
constexpr int kToolbarTop = 105;
// Room around a label inside a push button or a list's field.
constexpr int kTextPaddingX = 8;
constexpr int kTextPaddingY = 6;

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
// its drop-down reaches down to about 120 pixels below the toolbar's top, or a few entries for a
// large font.
void PlaceList(QComboBox* list, int left, int right, int fieldHeight)
{
    constexpr int kDropDownBottom = 120;
    constexpr int kFewestEntries = 5;
    Place(list, left, 0, right, fieldHeight);
    const int itemHeight = std::max(1, list->fontMetrics().height() + 2);
    list->setMaxVisibleItems(std::max(kFewestEntries, (kDropDownBottom - fieldHeight) / itemHeight));
    list->raise();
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
    // None of these has a label beside it to be named by.
    m_objectList->setAccessibleName(tr("Design objects"));
    connect(m_objectList, &CObjectListBox::ObjectSelected, this, &CMainFrame::OnObjectListSelChange);
    connect(m_objectList, &CObjectListBox::DeleteRequested, this,
            [this](CDesignObject* object) { m_canvas->DeleteDesignObject(object); });

    m_publishButton = new QPushButton(tr("Publish"), m_leftPanel);
    m_publishButton->setObjectName(QStringLiteral("publishButton"));
    m_publishButton->setAccessibleName(tr("Publish"));
    m_publishButton->setAccessibleDescription(tr("Exports or uploads the popup's files"));
    connect(m_publishButton, &QPushButton::clicked, this, &CMainFrame::OnPublish);
    m_previewButton = new QPushButton(tr("Preview"), m_leftPanel);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    m_previewButton->setAccessibleName(tr("Preview"));
    m_previewButton->setAccessibleDescription(tr("Shows the popup in the web browser"));
    connect(m_previewButton, &QPushButton::clicked, this, &CMainFrame::OnPreview);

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
    AddToToolbar(m_toolsToolbar, m_actions.value(Id::InsertPicture));
    AddAreaShapeMenu();
    Place(m_toolsToolbar, 5, 105, 146, 128);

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
    m_fontCombo->setAccessibleName(tr("Font"));
    connect(m_fontCombo, &QComboBox::activated, this, &CMainFrame::OnFontChosen);
    m_sizeCombo = new CSizeCombo(m_styleToolbar);
    m_sizeCombo->setObjectName(QStringLiteral("sizeList"));
    m_sizeCombo->setAccessibleName(tr("Font size"));
    connect(m_sizeCombo, &QComboBox::activated, this, &CMainFrame::OnSizeChosen);
    for (QComboBox* list : {static_cast<QComboBox*>(m_fontCombo), static_cast<QComboBox*>(m_sizeCombo)}) {
        // A list that drops down below its field, a few entries high, rather than a menu over it.
        list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    }
    ApplyDesktopFont();
}

void CMainFrame::ApplyDesktopFont()
{
    const QFont desktop = QApplication::font();
    const QFont& classic = m_font.Font();
    QFont font; // inherited: the desktop's own, following it when it changes
    if (QFontMetrics(desktop).height() < QFontMetrics(classic).height()) {
        FontDescription description = m_font.Description();
        description.SetFaceName(desktop.family());
        font = LogicalFont::MakeFont(description);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{m_objectList, m_publishButton, m_previewButton,
                                                           m_fontCombo, m_sizeCombo})
        widget->setFont(font);
}

QSize CMainFrame::PushButtonSize() const
{
    QSize size(kPushButtonWidth, kPushButtonHeight);
    for (const QPushButton* button : {m_publishButton, m_previewButton}) {
        const QFontMetrics metrics = button->fontMetrics();
        size = size.expandedTo(QSize(metrics.horizontalAdvance(button->text()) + kTextPaddingX,
                                     metrics.height() + kTextPaddingY));
    }
    return size;
}

int CMainFrame::ListFieldHeight() const
{
    int height = kListFieldHeight;
    for (const QComboBox* list : {static_cast<QComboBox*>(m_fontCombo), static_cast<QComboBox*>(m_sizeCombo)})
        height = std::max(height, list->fontMetrics().height() + kTextPaddingY);
    return height;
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
    // The client area already excludes the menu and the status bar. A large desktop font makes the
    // buttons, the lists and the panels around them grow beyond their classic sizes.
    const int width = m_client->width();
    const int height = m_client->height();
    const QSize button = PushButtonSize();
    const int field = ListFieldHeight();
    const int toolbar = std::max(kToolbarHeight, field + 2);
    const int panelTop = kMainToolbarHeight + std::max(kTopPanelHeight, kToolbarTop + toolbar + 2);
    const int leftWidth = std::max(kLeftPanelWidth, 2 * kMargin + 2 * button.width() + kButtonGap);
    const int panelHeight = height - panelTop;
    const int buttonTop = panelHeight - kButtonsAboveBottom - button.height();

    Place(m_mainToolbar, 0, 0, width, kMainToolbarHeight);
    Place(m_topPanel, 0, kMainToolbarHeight, width, panelTop);
    Place(m_canvas, leftWidth, panelTop, width, height);
    Place(m_leftPanel, 0, panelTop, leftWidth, height);

    Place(m_objectList, kMargin, 0, leftWidth - kMargin, buttonTop - kButtonsBelowList);
    Place(m_publishButton, kMargin, buttonTop, kMargin + button.width(), buttonTop + button.height());
    const int previewLeft = kMargin + button.width() + kButtonGap;
    Place(m_previewButton, previewLeft, buttonTop, previewLeft + button.width(), buttonTop + button.height());
    Place(m_gallery, kMargin, 6, width - kMargin, 100);

    Place(m_toolsToolbar, 5, kToolbarTop, 146, kToolbarTop + toolbar);
    Place(m_styleToolbar, 151, kToolbarTop, 640, kToolbarTop + toolbar);
    PlaceList(m_fontCombo, 0, 178, field);
    PlaceList(m_sizeCombo, 189, 257, field);
}

void CMainFrame::AddAreaShapeMenu()
{
    // Held down, the area button drops down its outlines; the button keeps the toolbar's size.
    auto* button =
        qobject_cast<QToolButton*>(m_toolsToolbar->widgetForAction(m_actions.value(Id::DrawRectangle)));
    if (!button)
        return;
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("areaShapeMenu"));
    menu->addAction(m_actions.value(Id::DrawRectangle));
    for (const AreaShapeCommand& command : kAreaShapeCommands)
        menu->addAction(m_actions.value(command.id));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateActions);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::DelayedPopup);
}
