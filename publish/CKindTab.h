// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"

#include <QWidget>

class QComboBox;
class QLabel;

// The options page's tab of what kind of popup the script shows: a centred window, a slide-in at a
// corner, a bar at an edge or a full-screen popup, with a line saying what the chosen kind does. The
// corner and the edge can be chosen only for their own kind; the values live in the controls.
class CKindTab : public QWidget
{
    Q_OBJECT
public:
    explicit CKindTab(QWidget* parent = nullptr);

    // Shows a design's stored kind, corner and edge.
    void SetOptions(const PublishOptions& options);
    // Puts the kind, corner and edge shown into options; the rest stays.
    void ApplyTo(PublishOptions& options) const;

    PopupKind Kind() const;
    SlideCorner Corner() const;
    BarEdge Edge() const;

signals:
    // The kind shown changed.
    void KindChanged(PopupKind kind);

private:
    QLabel* AddNamedRow(const QString& text, QWidget* field);
    void UpdateControls();

    QComboBox* m_kind;
    QLabel* m_explanation;
    QComboBox* m_corner;
    QLabel* m_cornerLabel;
    QComboBox* m_edge;
    QLabel* m_edgeLabel;
};
