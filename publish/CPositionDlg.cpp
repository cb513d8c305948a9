/*
 * Builds the page that asks for the popup's horizontal alignment, the offset from it and the
 * distance from the top, and turns the controls into option values and back. One table ties each
 * radio's id to the alignment name used in the options and to the text beside the offset field, so
 * reading, restoring and relabelling all go through the same rows. A click on a radio reaches
 * SetReference through the button group.
 */
#include "publish/CPositionDlg.h"

#include "publish/CNumberEdit.h"
#include "publish/CPublishDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// The largest value the getters' 32-bit type can hold, so a stored positive offset is never cut
// down when it is shown.
constexpr int kMaxOffset = std::numeric_limits<std::int32_t>::max();

// Each alignment by its radio's id: its name in the options, and what the offset is measured from.
struct Alignment
{
    int id;
    const char* name;
    const char* reference;
};
// The references are only marked for translation here; SetReference looks them up with tr(). A new
// alignment needs a row here and a radio in the group under the same id, since SetPosition uses
// each row's button without a null test.
const Alignment kAlignments[] = {
    {CPositionDlg::kLeftId, "left", QT_TRANSLATE_NOOP("CPositionDlg", "pixels from left.")},
    {CPositionDlg::kCenterId, "center", QT_TRANSLATE_NOOP("CPositionDlg", "pixels from center.")},
    {CPositionDlg::kRightId, "right", QT_TRANSLATE_NOOP("CPositionDlg", "pixels from right.")},
};

} // namespace

CPositionDlg::CPositionDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("positionPage"));
    setFixedSize(CPublishDlg::kPageWidth, CPublishDlg::kPageHeight);

    auto* horizontalBox = new QGroupBox(tr("Alignment - &Horizontal "), this);
    horizontalBox->setObjectName(QStringLiteral("horizontalGroup"));
    m_left = new QRadioButton(tr("&Left"), horizontalBox);
    m_left->setObjectName(QStringLiteral("leftRadio"));
    m_center = new QRadioButton(tr("C&enter"), horizontalBox);
    m_center->setObjectName(QStringLiteral("centerRadio"));
    m_right = new QRadioButton(tr("&Right"), horizontalBox);
    m_right->setObjectName(QStringLiteral("rightRadio"));
    m_horizontalOffset = new CNumberEdit(kMaxOffset, horizontalBox);
    m_horizontalOffset->setObjectName(QStringLiteral("horizontalOffsetEdit"));
    m_horizontalText = new QLabel(horizontalBox);
    m_horizontalText->setObjectName(QStringLiteral("horizontalText"));

    auto* verticalBox = new QGroupBox(tr("Alignment - &Vertical "), this);
    verticalBox->setObjectName(QStringLiteral("verticalGroup"));
    m_topOffset = new CNumberEdit(kMaxOffset, verticalBox);
    m_topOffset->setObjectName(QStringLiteral("topOffsetEdit"));
    m_topText = new QLabel(tr("pixels from top."), verticalBox);
    m_topText->setObjectName(QStringLiteral("topText"));

    // The radios' ids double as group ids, which lets checkedId() and idClicked be matched against
    // the table.
    m_alignGroup = new QButtonGroup(this);
    m_alignGroup->addButton(m_left, kLeftId);
    m_alignGroup->addButton(m_center, kCenterId);
    m_alignGroup->addButton(m_right, kRightId);

    auto* horizontalLayout = new QGridLayout(horizontalBox);
    horizontalLayout->addWidget(m_left, 0, 0);
    horizontalLayout->addWidget(m_center, 0, 1);
    horizontalLayout->addWidget(m_right, 0, 2);
    horizontalLayout->addWidget(m_horizontalOffset, 1, 0);
    // The text spans columns 1 to 3 and column 3 takes the spare width, so the radios stay
    // together on the left.
    horizontalLayout->addWidget(m_horizontalText, 1, 1, 1, 3);
    horizontalLayout->setColumnStretch(3, 1);

    auto* verticalLayout = new QGridLayout(verticalBox);
    verticalLayout->addWidget(m_topOffset, 0, 0);
    verticalLayout->addWidget(m_topText, 0, 1);
    verticalLayout->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(horizontalBox);
    layout->addWidget(verticalBox);
    layout->addStretch();

    setTabOrder(m_left, m_center);
    setTabOrder(m_center, m_right);
    setTabOrder(m_right, m_horizontalOffset);
    setTabOrder(m_horizontalOffset, m_topOffset);

    // idClicked comes from user clicks, not from setChecked(), so the constructor and SetPosition
    // call SetReference themselves.
    connect(m_alignGroup, &QButtonGroup::idClicked, this, &CPositionDlg::SetReference);

    m_horizontalOffset->setValue(0);
    m_topOffset->setValue(0);
    m_center->setChecked(true);
    SetReference(kCenterId);
}

// With no radio chosen checkedId() is -1, which matches no row and so gives the empty string.
QString CPositionDlg::HorizontalAlign() const
{
    for (const Alignment& alignment : kAlignments)
        if (alignment.id == m_alignGroup->checkedId())
            return QLatin1String(alignment.name);
    return {};
}

std::int32_t CPositionDlg::HorizontalOffset() const
{
    return m_horizontalOffset->Number();
}

std::int32_t CPositionDlg::TopOffset() const
{
    return m_topOffset->Number();
}

void CPositionDlg::SetPosition(const QString& align, std::int32_t horizontalOffset, std::int32_t topOffset)
{
    for (const Alignment& alignment : kAlignments) {
        // The comparison is case-sensitive: "right" matches the third row and changes the text to
        // "pixels from right.", while "Right" matches none and leaves the text as it was.
        const bool chosen = align == QLatin1String(alignment.name);
        QAbstractButton* radio = m_alignGroup->button(alignment.id);
        // An exclusive group cannot uncheck its chosen radio by itself.
        radio->setAutoExclusive(false);
        radio->setChecked(chosen);
        radio->setAutoExclusive(true);
        if (chosen)
            SetReference(alignment.id);
    }
    // No sign can be typed: a negative offset from a design file shows as 0.
    m_horizontalOffset->setValue(horizontalOffset);
    m_topOffset->setValue(topOffset);
}

void CPositionDlg::SetReference(int alignmentId)
{
    for (const Alignment& alignment : kAlignments)
        if (alignment.id == alignmentId)
            m_horizontalText->setText(tr(alignment.reference));
}
