// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CAboutDlg.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Sets the icon, the version line and a default OK button side by side in one row. The dialog is
// the parent of each widget, so none is deleted here. OK ends the dialog through accept().
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About Quillory"));
    setObjectName(QStringLiteral("aboutDialog"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("programIcon"));
    icon->setPixmap(QIcon(QStringLiteral(":/icons/quillory.svg")).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    auto* version = new QLabel(tr("Quillory Version 1.0"), this);
    version->setObjectName(QStringLiteral("versionText"));
    version->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The stretch takes the spare height, which keeps OK at the top.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 12, 12);
    layout->setSpacing(14);
    layout->addWidget(icon);
    layout->addWidget(version, 1);
    layout->addLayout(buttons);
    // Comes last, since sizeHint() measures the filled layout. A hint of 300 by 100 gives 360 by
    // 100.
    setFixedSize(sizeHint().expandedTo(QSize(360, 90)));
}
