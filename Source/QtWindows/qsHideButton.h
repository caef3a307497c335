// The header of a collapsible section of a tool window: a "+" or "-" box
// and a caption, which shows or hides the section's widgets when clicked.
#pragma once

#include "core/Array.h"

#include <QToolButton>

class qsHideButton : public QToolButton {
    Q_OBJECT

public:
    // Expanded, 11 high.
    qsHideButton(QWidget* parent, const char* caption);

    // Adds the widget to the section once; the section does not own it.
    void addWidget(QWidget* widget);
    void setExpanded(bool expanded);
    // What windows store per section: true for a section without widgets,
    // else whether its first widget is not hidden, which holds also while
    // the window itself is closed.
    bool isExpanded() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Toggles the section.
    void onButtonPressed(bool checked = false);

protected:
    // The header draws itself entirely, without the tool-button look.
    void paintEvent(QPaintEvent* event) override;

private:
    int headerHeight() const { return 2 * margin + 7; }

    bool expanded = true;
    QString caption;
    Array<QWidget*> sectionWidgets;
    int margin = 2;
};
