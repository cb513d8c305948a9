// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;

// The options page's tab of where and for whom the popup shows: devices, new or returning visitors, the
// pages by address pattern and the dates, in the visitor's local time. A value that cannot work is named
// on the tab itself.
class CWhereTab : public QWidget
{
    Q_OBJECT
public:
    explicit CWhereTab(QWidget* parent = nullptr);

    // Shows a design's stored rules.
    void SetOptions(const PublishOptions& options);
    // Puts the rules shown into options; the rest stays.
    void ApplyTo(PublishOptions& options) const;

    // What is wrong with the values shown; empty when nothing is.
    QString Problem() const;

signals:
    void Changed();

private:
    QDateTimeEdit* CreateMomentEdit(const char* name);
    void SetMoment(QCheckBox* check, QDateTimeEdit* edit, const QString& moment);
    static QString Moment(const QCheckBox* check, const QDateTimeEdit* edit);
    void UpdateControls();

    QComboBox* m_devices;
    QComboBox* m_visitors;
    QLineEdit* m_includePages;
    QLineEdit* m_excludePages;
    QCheckBox* m_fromCheck;
    QDateTimeEdit* m_from;
    QCheckBox* m_untilCheck;
    QDateTimeEdit* m_until;
    QLabel* m_problem;
};
