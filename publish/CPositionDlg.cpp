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

constexpr int kMaxOffset = std::numeric_limits<std::int32_t>::max();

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
    m_horizontalText = new QLabel(tr("pixels from center."), horizontalBox);
    m_horizontalText->setObjectName(QStringLiteral("horizontalText"));

    auto* verticalBox = new QGroupBox(tr("Alignment - &Vertical "), this);
    verticalBox->setObjectName(QStringLiteral("verticalGroup"));
    m_topOffset = new CNumberEdit(kMaxOffset, verticalBox);
    m_topOffset->setObjectName(QStringLiteral("topOffsetEdit"));
    m_topText = new QLabel(tr("pixels from top."), verticalBox);
    m_topText->setObjectName(QStringLiteral("topText"));

    auto* alignGroup = new QButtonGroup(this);
    alignGroup->addButton(m_left, kLeftId);
    alignGroup->addButton(m_center, kCenterId);
    alignGroup->addButton(m_right, kRightId);

    auto* horizontalLayout = new QGridLayout(horizontalBox);
    horizontalLayout->addWidget(m_left, 0, 0);
    horizontalLayout->addWidget(m_center, 0, 1);
    horizontalLayout->addWidget(m_right, 0, 2);
    horizontalLayout->addWidget(m_horizontalOffset, 1, 0);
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

    connect(m_left, &QRadioButton::clicked, this, [this] { SetReference(tr("pixels from left.")); });
    connect(m_center, &QRadioButton::clicked, this, [this] { SetReference(tr("pixels from center.")); });
    connect(m_right, &QRadioButton::clicked, this, [this] { SetReference(tr("pixels from right.")); });

    m_horizontalOffset->setValue(0);
    m_topOffset->setValue(0);
    m_center->setChecked(true);
}

QString CPositionDlg::HorizontalAlign() const
{
    // The group is exclusive; were it not, the last match in this order would win.
    QString align;
    if (m_center->isChecked())
        align = QStringLiteral("center");
    if (m_left->isChecked())
        align = QStringLiteral("left");
    if (m_right->isChecked())
        align = QStringLiteral("right");
    return align;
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
    const struct
    {
        QRadioButton* radio;
        const char* name;
        const char* reference;
    } radios[] = {{m_left, "left", QT_TR_NOOP("pixels from left.")},
                  {m_center, "center", QT_TR_NOOP("pixels from center.")},
                  {m_right, "right", QT_TR_NOOP("pixels from right.")}};
    for (const auto& [radio, name, reference] : radios) {
        // An exclusive group cannot uncheck its chosen radio by itself.
        radio->setAutoExclusive(false);
        radio->setChecked(align == QLatin1String(name));
        radio->setAutoExclusive(true);
        if (align == QLatin1String(name))
            SetReference(tr(reference));
    }
    // No sign can be typed: a negative offset from a design file shows as 0.
    m_horizontalOffset->setValue(horizontalOffset);
    m_topOffset->setValue(topOffset);
}

void CPositionDlg::SetReference(const QString& text)
{
    m_horizontalText->setText(text);
}
