#include "MenuTree.h"

#include <QAction>
#include <QMenu>

QString menuTree(const QList<QAction*>& actions, bool withEnabling, int depth) {
    QString tree;
    for (const QAction* action : actions) {
        QString line =
            QString(depth * 2, u' ') + (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->shortcut().isEmpty()) {
            line += QStringLiteral(" [") + action->shortcut().toString(QKeySequence::PortableText) + u']';
        }
        if (withEnabling && !action->isEnabled()) {
            line += QStringLiteral(" (off)");
        }
        tree += line + u'\n';
        if (const QMenu* menu = action->menu<QMenu*>()) {
            tree += menuTree(menu->actions(), withEnabling, depth + 1);
        }
    }
    return tree;
}
