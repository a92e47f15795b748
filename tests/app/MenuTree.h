#pragma once

#include <QList>
#include <QString>

class QAction;

// The menus as a window's menu bar shows them, one line per entry, indented by level: the text ("-" for a
// separator), the shortcut in brackets, and "(off)" for a disabled entry when withEnabling is set.
QString menuTree(const QList<QAction*>& actions, bool withEnabling, int depth = 0);
