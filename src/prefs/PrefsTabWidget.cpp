/*
 * Asks the panel's style where it draws the tab pages, using the panel's own frame options.
 */
#include "prefs/PrefsTabWidget.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

QRect PrefsTabWidget::PageRect() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}
