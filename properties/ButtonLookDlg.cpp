// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/ButtonLookDlg.h"

#include "properties/ColourSwatch.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Edits a button's look in a modal form and hands the result back only on OK. Run builds the
// dialog from the caller's look, waits for the user, then copies Look() over it. The two colours
// live in members, because their push buttons hold no value, while the widths and the shadow stay
// in their widgets until Look() reads them.
ButtonLookDlg::ButtonLookDlg(const ButtonLook& look, QWidget* parent)
    : QDialog(parent), m_fill(look.fill), m_border(look.border)
{
    setObjectName(QStringLiteral("buttonLookDialog"));
    setWindowTitle(tr("Button Look"));

    m_fillButton = new QPushButton(tr("&Fill colour..."), this);
    m_fillButton->setObjectName(QStringLiteral("fillColour"));
    m_borderButton = new QPushButton(tr("B&order colour..."), this);
    m_borderButton->setObjectName(QStringLiteral("borderColour"));
    m_borderWidth = new QSpinBox(this);
    m_borderWidth->setObjectName(QStringLiteral("borderWidth"));
    // The range comes before the value because a spin box clamps what it is given: under its
    // default maximum of 99 a larger width would be cut. A width above kMaxBorderWidth enters as
    // that maximum, and OK returns it so.
    m_borderWidth->setRange(0, ButtonLook::kMaxBorderWidth);
    m_borderWidth->setValue(look.borderWidth);
    m_borderWidth->setSuffix(tr(" px"));
    m_radius = new QSpinBox(this);
    m_radius->setObjectName(QStringLiteral("cornerRadius"));
    m_radius->setRange(0, ButtonLook::kMaxCornerRadius);
    m_radius->setValue(look.cornerRadius);
    m_radius->setSuffix(tr(" px"));
    m_shadow = new QCheckBox(tr("&Shadow"), this);
    m_shadow->setObjectName(QStringLiteral("shadow"));
    m_shadow->setChecked(look.shadow);
    ColourSwatch::Show(m_fillButton, m_fill);
    ColourSwatch::Show(m_borderButton, m_border);

    auto* form = new QFormLayout;
    form->addRow(m_fillButton);
    form->addRow(m_borderButton);
    form->addRow(tr("Border &width:"), m_borderWidth);
    form->addRow(tr("&Corner radius:"), m_radius);
    form->addRow(m_shadow);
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
    m_fillButton->setFocus(Qt::OtherFocusReason);
}

ButtonLook ButtonLookDlg::Look() const
{
    // Values go by position; the width and the radius are both int, so swapping them would still
    // compile.
    return {m_fill, m_border, m_borderWidth->value(), m_radius->value(), m_shadow->isChecked()};
}

bool ButtonLookDlg::Run(ButtonLook& look, QWidget* parent)
{
    ButtonLookDlg dialog(look, parent);
    // Cancel, Escape and the close box all end here with look untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    look = dialog.Look();
    return true;
}
