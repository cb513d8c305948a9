// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CPositionDlg.h"

#include "output/PhoneReadability.h"

#include "publish/CNumberEdit.h"
#include "publish/CPublishDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// Builds the wizard page that places the popup horizontally and vertically and sets its width, and
// turns the controls back into option values. The three Create functions each build one group box
// and set the member pointers that the tab order and SetPosition rely on, so the constructor calls
// them first. Toggling a radio rewrites the label beside its offset and moves the group's tab
// stop. The width typed, the picture size and the text sizes all feed UpdateSize, which recomputes
// the height, both messages and the default button. The getters read the controls when asked, so
// no second copy of a value can go stale.
constexpr int kMaxOffset = std::numeric_limits<std::int32_t>::max();

// Each alignment by its radio's id: its name in the options, and what the offset is measured from.
struct Alignment
{
    // The radio must be added to m_alignGroup under this id: SetPosition fetches the button by it
    // and uses the result at once.
    int id;
    // Stored text, not display text: it is compared exactly with the design's horizontalAlign and
    // returned by HorizontalAlign, so it is never translated.
    const char* name;
    // Only marked for translation here; SetReference passes it through tr() when it is shown.
    const char* reference;
};
const Alignment kAlignments[] = {
    {CPositionDlg::kLeftId, "left", QT_TRANSLATE_NOOP("CPositionDlg", "pixels from left.")},
    {CPositionDlg::kCenterId, "center", QT_TRANSLATE_NOOP("CPositionDlg", "pixels from center.")},
    {CPositionDlg::kRightId, "right", QT_TRANSLATE_NOOP("CPositionDlg", "pixels from right.")},
};

// Each vertical placement: its radio and what its offset is measured from.
struct Placement
{
    // Its integer value doubles as the radio's id in m_verticalGroup.
    VerticalAlign placement;
    const char* objectName;
    const char* text;
    const char* reference;
};
// The order of the rows is the order of the radios from left to right.
const Placement kPlacements[] = {
    {VerticalAlign::Top, "topRadio", QT_TRANSLATE_NOOP("CPositionDlg", "&Top"),
     QT_TRANSLATE_NOOP("CPositionDlg", "pixels from top.")},
    {VerticalAlign::Middle, "middleRadio", QT_TRANSLATE_NOOP("CPositionDlg", "&Middle"),
     QT_TRANSLATE_NOOP("CPositionDlg", "pixels below the middle.")},
    {VerticalAlign::Bottom, "bottomRadio", QT_TRANSLATE_NOOP("CPositionDlg", "&Bottom"),
     QT_TRANSLATE_NOOP("CPositionDlg", "pixels from bottom.")},
};

// Only the chosen radio of a group is a tab stop, so that Tab lands on it and the arrow keys choose
// among the others; Qt itself would land on the first of the group, chosen or not.
void KeepTabStopOnChecked(QButtonGroup* group)
{
    // With nothing chosen this is null and every radio stays a tab stop; otherwise the keyboard
    // could not reach the group at all.
    QAbstractButton* checked = group->checkedButton();
    for (QAbstractButton* radio : group->buttons())
        radio->setFocusPolicy(radio == checked || !checked ? Qt::StrongFocus : Qt::ClickFocus);
}

// Compact group boxes, so that three of them fit the page with both of the size group's messages.
void Compact(QGridLayout* layout)
{
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setVerticalSpacing(2);
}

} // namespace

CPositionDlg::CPositionDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("positionPage"));
    setFixedSize(CPublishDlg::kPageWidth, CPublishDlg::kPageHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(2);
    layout->addWidget(CreateHorizontalGroup());
    layout->addWidget(CreateVerticalGroup());
    layout->addWidget(CreateSizeGroup());
    layout->addStretch();

    // The order in which Tab visits the page, which follows the groups from top to bottom. The
    // radios are looked up by id, so the groups must already be filled. setTabOrder links two
    // widgets at a time, so these ten need nine calls.
    QWidget* order[] = {m_alignGroup->button(kLeftId),
                        m_alignGroup->button(kCenterId),
                        m_alignGroup->button(kRightId),
                        m_horizontalOffset,
                        m_verticalGroup->button(int(VerticalAlign::Top)),
                        m_verticalGroup->button(int(VerticalAlign::Middle)),
                        m_verticalGroup->button(int(VerticalAlign::Bottom)),
                        m_topOffset,
                        m_pageWidth,
                        m_defaultSize};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The offset labels are created empty and get their text only when a radio is switched on.
    // Going through SetPosition gives a new page the same consistent state as a loaded design.
    SetPosition(PublishOptions());
}

QWidget* CPositionDlg::CreateHorizontalGroup()
{
    auto* box = new QGroupBox(tr("Alignment - &Horizontal "), this);
    box->setObjectName(QStringLiteral("horizontalGroup"));
    auto* left = new QRadioButton(tr("&Left"), box);
    left->setObjectName(QStringLiteral("leftRadio"));
    auto* center = new QRadioButton(tr("C&enter"), box);
    center->setObjectName(QStringLiteral("centerRadio"));
    auto* right = new QRadioButton(tr("&Right"), box);
    right->setObjectName(QStringLiteral("rightRadio"));
    m_horizontalOffset = new CNumberEdit(kMaxOffset, box);
    m_horizontalOffset->setObjectName(QStringLiteral("horizontalOffsetEdit"));
    m_horizontalText = new QLabel(box);
    m_horizontalText->setObjectName(QStringLiteral("horizontalText"));

    // The button group only tracks which radio is chosen; the radios themselves belong to the box.
    m_alignGroup = new QButtonGroup(this);
    m_alignGroup->addButton(left, kLeftId);
    m_alignGroup->addButton(center, kCenterId);
    m_alignGroup->addButton(right, kRightId);
    // Toggled, not clicked: the arrow keys choose a radio too.
    connect(m_alignGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Moving from Left to Right reports twice, Left going off and Right coming on. Only the
        // second names a new reference, while the tab stops are set both times and so end up
        // matching the final choice.
        if (checked)
            SetReference(id);
        KeepTabStopOnChecked(m_alignGroup);
    });

    auto* grid = new QGridLayout(box);
    Compact(grid);
    grid->addWidget(left, 0, 0);
    grid->addWidget(center, 0, 1);
    grid->addWidget(right, 0, 2);
    grid->addWidget(m_horizontalOffset, 1, 0);
    // The label reaches into column 3, which takes the spare width, so the radios stay together at
    // the left.
    grid->addWidget(m_horizontalText, 1, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    return box;
}

QWidget* CPositionDlg::CreateVerticalGroup()
{
    auto* box = new QGroupBox(tr("Alignment - &Vertical "), this);
    box->setObjectName(QStringLiteral("verticalGroup"));
    m_verticalGroup = new QButtonGroup(this);
    auto* grid = new QGridLayout(box);
    Compact(grid);
    int column = 0;
    for (const Placement& placement : kPlacements) {
        auto* radio = new QRadioButton(tr(placement.text), box);
        radio->setObjectName(QLatin1String(placement.objectName));
        // The enumerator serves as the id so that VerticalPlacement can cast checkedId() straight
        // back. That needs values of 0 or more, because Qt uses -1 for "no button" and for "assign
        // an id".
        m_verticalGroup->addButton(radio, int(placement.placement));
        grid->addWidget(radio, 0, column++);
    }
    m_topOffset = new CNumberEdit(kMaxOffset, box);
    m_topOffset->setObjectName(QStringLiteral("topOffsetEdit"));
    m_topText = new QLabel(box);
    m_topText->setObjectName(QStringLiteral("topText"));
    grid->addWidget(m_topOffset, 1, 0);
    grid->addWidget(m_topText, 1, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    connect(m_verticalGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            SetVerticalReference(id);
        KeepTabStopOnChecked(m_verticalGroup);
    });
    return box;
}

QWidget* CPositionDlg::CreateSizeGroup()
{
    auto* box = new QGroupBox(tr("&Size on the page "), this);
    box->setObjectName(QStringLiteral("sizeGroup"));
    auto* widthLabel = new QLabel(tr("&Width:"), box);
    widthLabel->setObjectName(QStringLiteral("pageWidthLabel"));
    m_pageWidth = new CNumberEdit(kMaxPageWidth, box);
    m_pageWidth->setObjectName(QStringLiteral("pageWidthEdit"));
    widthLabel->setBuddy(m_pageWidth);
    m_pageHeight = new QLabel(box);
    m_pageHeight->setObjectName(QStringLiteral("pageHeightText"));
    m_defaultSize = new QPushButton(tr("&Default size"), box);
    m_defaultSize->setObjectName(QStringLiteral("defaultSizeButton"));
    // Enter on the page is "Next>>", never this button.
    m_defaultSize->setAutoDefault(false);
    m_sizeMessage = new QLabel(box);
    m_sizeMessage->setObjectName(QStringLiteral("pageWidthMessage"));
    m_sizeMessage->setWordWrap(true);
    m_sizeMessage->setTextFormat(Qt::PlainText);
    m_phoneMessage = new QLabel(box);
    m_phoneMessage->setObjectName(QStringLiteral("phoneTextMessage"));
    m_phoneMessage->setWordWrap(true);
    // Names of the design's texts appear in this label; as plain text, a name that looks like
    // markup is shown as typed.
    m_phoneMessage->setTextFormat(Qt::PlainText);
    m_phoneMessage->setVisible(false);

    auto* grid = new QGridLayout(box);
    Compact(grid);
    grid->addWidget(widthLabel, 0, 0);
    grid->addWidget(m_pageWidth, 0, 1);
    grid->addWidget(m_pageHeight, 0, 2);
    // Column 4 lies beyond the stretching column 3, which pushes the button to the right edge.
    grid->addWidget(m_defaultSize, 0, 4);
    grid->addWidget(m_sizeMessage, 1, 0, 1, 5);
    grid->addWidget(m_phoneMessage, 2, 0, 1, 5);
    grid->setColumnStretch(3, 1);

    // An emptied field keeps its last value until it is left; the page says at once what empty means.
    connect(m_pageWidth, &CNumberEdit::NumberEdited, this, &CPositionDlg::UpdateSize);
    // The default is worked out at the click, so it follows a picture size set after the page was
    // built.
    connect(m_defaultSize, &QPushButton::clicked, this, [this] { m_pageWidth->setValue(DefaultWidth()); });
    return box;
}

QString CPositionDlg::HorizontalAlign() const
{
    // checkedId() is -1 when no radio is chosen, which matches no row, so the result is the empty
    // string.
    for (const Alignment& alignment : kAlignments)
        if (alignment.id == m_alignGroup->checkedId())
            return QLatin1String(alignment.name);
    return {};
}

std::int32_t CPositionDlg::HorizontalOffset() const
{
    return m_horizontalOffset->Number();
}

VerticalAlign CPositionDlg::VerticalPlacement() const
{
    const int checked = m_verticalGroup->checkedId();
    // Falls back to Middle with no radio checked, the same fallback SetPosition uses for an
    // unknown placement.
    return checked < 0 ? VerticalAlign::Middle : VerticalAlign(checked);
}

std::int32_t CPositionDlg::TopOffset() const
{
    return m_topOffset->Number();
}

std::int32_t CPositionDlg::DefaultWidth() const
{
    // Width 0 asks for the default size, the same meaning 0 has in the stored options.
    return PopupPageSize(m_pictureSize, 0).width();
}

std::int32_t CPositionDlg::PageWidth() const
{
    const std::int32_t width = m_pageWidth->Number();
    // Storing 0 lets the popup follow the default of a later picture. With a default of 600, a
    // typed 600 gives 0, a typed 450 gives 450 and an empty field gives 0.
    return width == DefaultWidth() ? 0 : width;
}

// A spin box hidden with a number still pending reports it while the page is being taken apart; by
// then the page is no longer one to tell.
CPositionDlg::~CPositionDlg()
{
    // This has to happen here, since the base class deletes the children only after this body,
    // when the slots' own class is already gone.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void CPositionDlg::SetPictureSize(const QSize& pictureSize)
{
    // Read before the picture changes, because PageWidth compares with the old default. If the
    // default goes from 600 to 300, a field showing 600 becomes 300, while a typed 450 stays 450.
    const std::int32_t width = PageWidth();
    m_pictureSize = pictureSize;
    m_pageWidth->setValue(width > 0 ? width : DefaultWidth());
    // Called even though setValue may have signalled: an unchanged width sends no signal, yet the
    // height still depends on the new picture.
    UpdateSize();
}

void CPositionDlg::SetPosition(const PublishOptions& options)
{
    for (const Alignment& alignment : kAlignments) {
        const bool chosen = options.horizontalAlign == QLatin1String(alignment.name);
        QAbstractButton* radio = m_alignGroup->button(alignment.id);
        // An exclusive group cannot uncheck its chosen radio by itself.
        radio->setAutoExclusive(false);
        radio->setChecked(chosen);
        radio->setAutoExclusive(true);
    }
    // A radio set to the state it already had sends no signal, so the tab stops are brought up to
    // date here.
    KeepTabStopOnChecked(m_alignGroup);
    // No sign can be typed: a negative offset from a design file shows as 0.
    m_horizontalOffset->setValue(options.horizontalOffset);
    // button() returns null for a placement that has no radio; Middle is chosen then.
    QAbstractButton* vertical = m_verticalGroup->button(int(options.verticalAlign));
    (vertical ? vertical : m_verticalGroup->button(int(VerticalAlign::Middle)))->setChecked(true);
    m_topOffset->setValue(options.topOffset);
    // A stored 0 is shown as the actual default width. The field's range caps larger values, so
    // 5000 would show as 4000.
    m_pageWidth->setValue(options.pageWidth > 0 ? options.pageWidth : DefaultWidth());
    UpdateSize();
}

void CPositionDlg::SetReference(int alignmentId)
{
    // An id found in no row leaves the label as it was.
    for (const Alignment& alignment : kAlignments)
        if (alignment.id == alignmentId)
            m_horizontalText->setText(tr(alignment.reference));
}

void CPositionDlg::SetVerticalReference(int placement)
{
    for (const Placement& each : kPlacements)
        if (int(each.placement) == placement)
            m_topText->setText(tr(each.reference));
}

void CPositionDlg::UpdateSize()
{
    const bool hasPicture = !m_pictureSize.isEmpty();
    m_pageWidth->setEnabled(hasPicture);
    const std::int32_t width = m_pageWidth->Number();
    const std::int32_t defaultWidth = DefaultWidth();
    // An empty or zero field is measured at the default width, so the height shown is that of the
    // popup the visitor would get.
    const QSize shown = PopupPageSize(m_pictureSize, width > 0 ? width : defaultWidth);
    m_pageHeight->setText(hasPicture ? tr("\u00d7 %1 pixels").arg(shown.height()) : QString());
    m_defaultSize->setEnabled(hasPicture && width != defaultWidth);

    QString message;
    // The two messages cannot both apply. For a picture 800 pixels wide, 0 gives the first, 801
    // gives the second, and 1 to 800 give none.
    if (hasPicture && width <= 0)
        message = tr("A width of at least 1 pixel is needed; without one the popup keeps its default width "
                     "of %1 pixels.")
                      .arg(defaultWidth);
    else if (hasPicture && width > m_pictureSize.width())
        message = tr("Wider than the picture (%1 pixels): it is enlarged on the page and looks less sharp.")
                      .arg(m_pictureSize.width());
    m_sizeMessage->setText(message);
    m_sizeMessage->setVisible(!message.isEmpty());

    QStringList small;
    // Each text is judged at the width in effect, so narrowing the popup can add names to the
    // list. A text of exactly the minimum size is not listed.
    for (const auto& [name, pixels] : std::as_const(m_textSizes))
        if (hasPicture &&
            PhoneReadability::ShownPixels(pixels, m_pictureSize, width > 0 ? width : defaultWidth) <
                PhoneReadability::kMinTextPixels)
            small.append(name);
    QString phone;
    // One text is named in the label; several are only counted, to keep the line short, and the
    // tooltip lists their names.
    if (small.size() == 1)
        phone = tr("Too small to read on a phone: %1.").arg(small.first());
    else if (!small.isEmpty())
        phone = tr("Too small to read on a phone: %1 texts.").arg(small.size());
    m_phoneMessage->setText(phone);
    m_phoneMessage->setToolTip(
        small.isEmpty() ? QString()
                        : tr("%1; each is marked on the design.").arg(small.join(QLatin1String(", "))));
    m_phoneMessage->setVisible(!phone.isEmpty());
}

void CPositionDlg::SetTextSizes(const QList<QPair<QString, int>>& texts)
{
    m_textSizes = texts;
    // SetPictureSize ends the same way, so the two can be called in either order.
    UpdateSize();
}
