#pragma once

#include <QTabWidget>

// The tab panel of the preferences window. The window places its content by pixel, so it needs to know
// where the style puts the pages before the panel is first shown.
class PrefsTabWidget : public QTabWidget {
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

    // The rectangle of the pages in the panel's coordinates, at the panel's current size.
    QRect PageRect() const;
};
