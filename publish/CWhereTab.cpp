// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CWhereTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

// Builds the tab's form and moves the rules between its controls and PublishOptions: SetOptions
// fills the controls, ApplyTo reads them back. The controls are the only store, so whatever is
// shown is what ApplyTo writes. Edits to the page patterns, the ticks and the dates pass through
// UpdateControls, which enables the date fields, shows the answer of Problem and emits Changed;
// the two lists emit Changed directly. Moments travel as text in the format below, and an empty
// text stands for an unticked date.
const QString kMomentFormat = QStringLiteral("yyyy-MM-ddTHH:mm");

QStringList Patterns(const QLineEdit* edit)
{
    return edit->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

CWhereTab::CWhereTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("whereTab"));
    m_devices = new QComboBox(this);
    m_devices->setObjectName(QStringLiteral("devicesList"));
    // Each row carries its enum value as data, so SetOptions and ApplyTo go by value and not by
    // row number or translated text. The "All" row has to stay first in both lists, as SetOptions
    // falls back to row 0.
    m_devices->addItem(tr("All devices"), int(DeviceRule::All));
    m_devices->addItem(tr("Desktops only"), int(DeviceRule::Desktop));
    m_devices->addItem(tr("Phones only"), int(DeviceRule::Phone));
    m_visitors = new QComboBox(this);
    m_visitors->setObjectName(QStringLiteral("visitorsList"));
    m_visitors->addItem(tr("All visitors"), int(VisitorRule::All));
    m_visitors->addItem(tr("On a first visit only"), int(VisitorRule::FirstVisit));
    m_visitors->addItem(tr("On later visits only"), int(VisitorRule::LaterVisits));
    m_includePages = new QLineEdit(this);
    m_includePages->setObjectName(QStringLiteral("includePagesEdit"));
    m_includePages->setPlaceholderText(tr("all pages, or such as /shop/* /sale"));
    m_excludePages = new QLineEdit(this);
    m_excludePages->setObjectName(QStringLiteral("excludePagesEdit"));
    m_excludePages->setPlaceholderText(tr("none, or such as /checkout/*"));
    m_fromCheck = new QCheckBox(tr("&From"), this);
    m_fromCheck->setObjectName(QStringLiteral("fromCheck"));
    m_from = CreateMomentEdit("fromEdit");
    m_untilCheck = new QCheckBox(tr("&Until"), this);
    m_untilCheck->setObjectName(QStringLiteral("untilCheck"));
    m_until = CreateMomentEdit("untilEdit");

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("whereProblemText"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020"));
    m_problem->hide();

    auto* form = new QFormLayout(this);
    form->setContentsMargins(6, 2, 6, 0);
    form->setVerticalSpacing(1);
    form->addRow(tr("Device t&ype:"), m_devices);
    // No letters are left for these on the page: each field carries its label as its name.
    for (const auto& [text, field] : {std::pair<QString, QWidget*>{tr("Visitors:"), m_visitors},
                                      {tr("Only on pages:"), m_includePages},
                                      {tr("Never on pages:"), m_excludePages}}) {
        field->setAccessibleName(text);
        form->addRow(new QLabel(text, this), field);
    }
    form->addRow(m_fromCheck, m_from);
    form->addRow(m_untilCheck, m_until);
    form->addRow(m_problem);

    // The signals are connected only now that every control exists and has its first value:
    // UpdateControls reaches through most of the member pointers, and filling a list or setting a
    // date already emits. The lists skip UpdateControls because neither Problem nor the enabled
    // states depend on them.
    for (QComboBox* list : {m_devices, m_visitors})
        connect(list, &QComboBox::currentIndexChanged, this, &CWhereTab::Changed);
    for (QLineEdit* edit : {m_includePages, m_excludePages})
        connect(edit, &QLineEdit::textChanged, this, &CWhereTab::UpdateControls);
    for (QCheckBox* check : {m_fromCheck, m_untilCheck})
        connect(check, &QCheckBox::toggled, this, &CWhereTab::UpdateControls);
    for (QDateTimeEdit* edit : {m_from, m_until})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, &CWhereTab::UpdateControls);
    UpdateControls();
}

// Makes a date field that starts at today's midnight, so a newly ticked date begins at a whole
// day. The display format has a blank where kMomentFormat has a "T"; it affects only what the user
// sees, not what is stored.
QDateTimeEdit* CWhereTab::CreateMomentEdit(const char* name)
{
    auto* edit = new QDateTimeEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edit->setCalendarPopup(true);
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    edit->setDateTime(today);
    return edit;
}

// Whether the text parses decides the tick: "2030-05-01T09:30" ticks the box and sets the field,
// while an empty or malformed text unticks it and leaves the field at the date it had.
void CWhereTab::SetMoment(QCheckBox* check, QDateTimeEdit* edit, const QString& moment)
{
    const QDateTime shown = QDateTime::fromString(moment, kMomentFormat);
    check->setChecked(shown.isValid());
    if (shown.isValid())
        edit->setDateTime(shown);
}

QString CWhereTab::Moment(const QCheckBox* check, const QDateTimeEdit* edit)
{
    return check->isChecked() ? edit->dateTime().toString(kMomentFormat) : QString();
}

void CWhereTab::SetOptions(const PublishOptions& options)
{
    // findData gives -1 for a value that no row carries; max turns that into row 0, "All", rather
    // than leaving the list with nothing selected.
    m_devices->setCurrentIndex(std::max(0, m_devices->findData(int(options.devices))));
    m_visitors->setCurrentIndex(std::max(0, m_visitors->findData(int(options.visitors))));
    m_includePages->setText(options.includePages);
    m_excludePages->setText(options.excludePages);
    SetMoment(m_fromCheck, m_from, options.showFrom);
    SetMoment(m_untilCheck, m_until, options.showUntil);
    // The setters above emit only where a value really differs, so this call makes sure the tab is
    // brought up to date and Changed goes out at least once. Listeners may hear Changed several
    // times during one SetOptions, at first with only part of the rules in place.
    UpdateControls();
}

// Writes the values as they stand, without asking Problem. Patterns are stored with single blanks
// between them, whatever spacing was typed.
void CWhereTab::ApplyTo(PublishOptions& options) const
{
    options.devices = DeviceRule(m_devices->currentData().toInt());
    options.visitors = VisitorRule(m_visitors->currentData().toInt());
    options.includePages = Patterns(m_includePages).join(QLatin1Char(' '));
    options.excludePages = Patterns(m_excludePages).join(QLatin1Char(' '));
    options.showFrom = Moment(m_fromCheck, m_from);
    options.showUntil = Moment(m_untilCheck, m_until);
}

QString CWhereTab::Problem() const
{
    // The script sees the path and query alone, which always start with a slash.
    for (const QLineEdit* edit : {m_includePages, m_excludePages}) {
        for (const QString& pattern : Patterns(edit)) {
            if (!pattern.startsWith(QLatin1Char('/')) && !pattern.startsWith(QLatin1Char('*')))
                return tr("\"%1\" can match no page: patterns start with / or *, such as /shop/*.")
                    .arg(pattern);
        }
    }
    if (Patterns(m_excludePages).contains(QStringLiteral("*")))
        return tr("\"*\" among the pages it is never on leaves no page for the popup.");
    // Dates are compared only when both boxes are ticked, since an unticked one sets no limit.
    // Equal moments are refused too, so ticking both boxes on untouched fields shows the message
    // until one date is moved.
    if (m_fromCheck->isChecked() && m_untilCheck->isChecked() && m_until->dateTime() <= m_from->dateTime())
        return tr("The end lies before the start: the popup would never show.");
    return {};
}

void CWhereTab::UpdateControls()
{
    // A disabled field keeps its date, so ticking the box again brings back the earlier choice.
    m_from->setEnabled(m_fromCheck->isChecked());
    m_until->setEnabled(m_untilCheck->isChecked());
    const QString problem = Problem();
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    emit Changed();
}
