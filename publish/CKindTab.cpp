// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CKindTab.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include <algorithm>

namespace {

// Lets the user choose how the popup appears: its kind, the corner for a slide-in and the edge for
// a bar. Each list entry carries its enum value as item data, and both reading and selecting go by
// that value, not by row. SetOptions loads the lists and ApplyTo writes them back. A new kind
// first refreshes the explanation and the enabled lists, then emits KindChanged.
void Select(QComboBox* list, int value)
{
    // findData gives -1 for an unknown value; the first entry is then taken, so the list is not
    // left without a selection.
    list->setCurrentIndex(std::max(0, list->findData(value)));
}

} // namespace

CKindTab::CKindTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kindTab"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kindList"));
    m_kind->addItem(tr("Centred window"), int(PopupKind::Centred));
    m_kind->addItem(tr("Slide-in"), int(PopupKind::SlideIn));
    m_kind->addItem(tr("Bar"), int(PopupKind::Bar));
    m_kind->addItem(tr("Full screen"), int(PopupKind::FullScreen));

    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("kindExplanationText"));
    m_explanation->setWordWrap(true);

    m_corner = new QComboBox(this);
    m_corner->setObjectName(QStringLiteral("slideCornerList"));
    m_corner->addItem(tr("Bottom right"), int(SlideCorner::BottomRight));
    m_corner->addItem(tr("Bottom left"), int(SlideCorner::BottomLeft));
    m_corner->addItem(tr("Top right"), int(SlideCorner::TopRight));
    m_corner->addItem(tr("Top left"), int(SlideCorner::TopLeft));

    m_edge = new QComboBox(this);
    m_edge->setObjectName(QStringLiteral("barEdgeList"));
    m_edge->addItem(tr("Top"), int(BarEdge::Top));
    m_edge->addItem(tr("Bottom"), int(BarEdge::Bottom));

    auto* form = new QFormLayout(this);
    form->setContentsMargins(6, 4, 6, 2);
    form->setVerticalSpacing(3);
    AddNamedRow(tr("Kind:"), m_kind);
    form->addRow(m_explanation);
    m_cornerLabel = AddNamedRow(tr("Slide-in corner:"), m_corner);
    m_edgeLabel = AddNamedRow(tr("Bar edge:"), m_edge);

    // Connected only after the lists are filled, since adding the first entry already changes the
    // current index, and UpdateControls needs the widgets created after m_kind.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        UpdateControls();
        emit KindChanged(Kind());
    });
    SetOptions(PublishOptions());
}

// The form layout must already be installed, because layout() is cast to it unchecked. The label
// is returned so that it can be greyed together with its list.
QLabel* CKindTab::AddNamedRow(const QString& text, QWidget* field)
{
    // No letters are left for these on the page: each list carries its label as its name.
    auto* label = new QLabel(text, this);
    field->setAccessibleName(text);
    static_cast<QFormLayout*>(layout())->addRow(label, field);
    return label;
}

void CKindTab::SetOptions(const PublishOptions& options)
{
    Select(m_corner, int(options.slideCorner));
    Select(m_edge, int(options.barEdge));
    // Selected last, so that a listener to KindChanged already finds the new corner and edge.
    Select(m_kind, int(options.kind));
    // Needed as well as the signal, which does not fire when the kind's row stays the same, as
    // with a default of the first entry.
    UpdateControls();
}

// Writes all three values whatever the kind, so a choice in a disabled list is kept too. Other
// options are left untouched.
void CKindTab::ApplyTo(PublishOptions& options) const
{
    options.kind = Kind();
    options.slideCorner = Corner();
    options.barEdge = Edge();
}

PopupKind CKindTab::Kind() const
{
    return PopupKind(m_kind->currentData().toInt());
}

SlideCorner CKindTab::Corner() const
{
    return SlideCorner(m_corner->currentData().toInt());
}

BarEdge CKindTab::Edge() const
{
    return BarEdge(m_edge->currentData().toInt());
}

void CKindTab::UpdateControls()
{
    const PopupKind kind = Kind();
    const QString unused = tr("The alignment and offsets on the first page are not used.");
    switch (kind) {
    case PopupKind::SlideIn:
        m_explanation->setText(tr("Slides in at a corner; the page stays usable.") + QLatin1Char(' ') +
                               unused);
        break;
    case PopupKind::Bar:
        m_explanation->setText(tr("Runs along the top or bottom edge; the page stays usable.") +
                               QLatin1Char(' ') + unused);
        break;
    case PopupKind::FullScreen:
        m_explanation->setText(tr("Covers the whole page, with the popup in its middle.") + QLatin1Char(' ') +
                               unused);
        break;
    case PopupKind::Centred:
    default:
        m_explanation->setText(tr("A window placed as the first page says; it can dim the page behind it."));
        break;
    }
    // Enables a list and its label only for the kind that uses them: Bar leaves the edge on and
    // the corner off, Centred turns both off. The casts give the braced list one common type.
    for (QWidget* control : {static_cast<QWidget*>(m_corner), static_cast<QWidget*>(m_cornerLabel)})
        control->setEnabled(kind == PopupKind::SlideIn);
    for (QWidget* control : {static_cast<QWidget*>(m_edge), static_cast<QWidget*>(m_edgeLabel)})
        control->setEnabled(kind == PopupKind::Bar);
}
