#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;

// The menus as a window's menu bar shows them, one line per entry, indented by level: the text ("-" for a
// separator) and the shortcut in brackets.
QString menuTree(const QList<QAction*>& actions, int depth = 0);
// The texts of the disabled entries, in menu order.
QStringList disabledEntries(const QList<QAction*>& actions);
