// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/ShapeLookDlg.h"

#include "properties/ColourSwatch.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Edits a copy of a shape's look: the two colours live in m_fill and m_border, the other values
// only in their controls. The colour buttons change those members through ColourSwatch::Choose,
// and Look gathers members and controls into a new value. Run shows the dialog modally and hands
// that value back after OK alone, so Cancel leaves the caller's look as it was.
ShapeLookDlg::ShapeLookDlg(const ShapeLook& look, QWidget* parent)
    : QDialog(parent), m_fill(look.fill), m_border(look.border)
{
    setObjectName(QStringLiteral("shapeLookDialog"));
    setWindowTitle(tr("Shape Look"));

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("shapeKind"));
    // In the order of ShapeKind.
    m_kind->addItems({tr("Rectangle"), tr("Rounded rectangle"), tr("Ellipse")});
    m_kind->setCurrentIndex(int(look.kind));
    m_fillButton = new QPushButton(tr("&Fill colour..."), this);
    m_fillButton->setObjectName(QStringLiteral("fillColour"));
    m_opacity = AddSpinBox("opacity", ShapeLook::kOpaque, look.opacity, tr(" %"));
    m_borderButton = new QPushButton(tr("B&order colour..."), this);
    m_borderButton->setObjectName(QStringLiteral("borderColour"));
    m_borderWidth = AddSpinBox("borderWidth", ShapeLook::kMaxBorderWidth, look.borderWidth, tr(" px"));
    m_radius = AddSpinBox("cornerRadius", ShapeLook::kMaxCornerRadius, look.cornerRadius, tr(" px"));
    ColourSwatch::Show(m_fillButton, m_fill);
    ColourSwatch::Show(m_borderButton, m_border);

    auto* form = new QFormLayout;
    form->addRow(tr("&Shape:"), m_kind);
    form->addRow(m_fillButton);
    form->addRow(tr("O&pacity:"), m_opacity);
    form->addRow(m_borderButton);
    form->addRow(tr("Border &width:"), m_borderWidth);
    form->addRow(tr("&Corner radius:"), m_radius);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_fillButton, &QPushButton::clicked, this,
            [this] { ColourSwatch::Choose(this, m_fill, m_fillButton, tr("Fill Colour")); });
    connect(m_borderButton, &QPushButton::clicked, this,
            [this] { ColourSwatch::Choose(this, m_border, m_borderButton, tr("Border Colour")); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_kind->setFocus(Qt::OtherFocusReason);
}

// Sets the range before the value, because a spin box clamps to its current range, 0 to 99 by
// default: 150 set first would become 99 even under a larger maximum. A value outside 0 to maximum
// is clamped too, so OK can return another number than the look came with.
QSpinBox* ShapeLookDlg::AddSpinBox(const char* name, int maximum, int value, const QString& suffix)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    box->setValue(value);
    box->setSuffix(suffix);
    return box;
}

ShapeLook ShapeLookDlg::Look() const
{
    // The list index is cast straight back to ShapeKind, so the list entries and the enum must
    // keep the same order. The corner radius is returned for each kind, as no choice of shape
    // resets it.
    return {ShapeKind(m_kind->currentIndex()),
            m_fill,
            m_opacity->value(),
            m_border,
            m_borderWidth->value(),
            m_radius->value()};
}

bool ShapeLookDlg::Run(ShapeLook& look, QWidget* parent)
{
    ShapeLookDlg dialog(look, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    look = dialog.Look();
    return true;
}
