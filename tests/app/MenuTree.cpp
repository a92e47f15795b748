/*
 * Renders menu actions as text for tests: menuTree gives one line per entry, indented by level,
 * and disabledEntries gives the texts of the disabled entries. Both go depth-first into submenus,
 * so the output follows the order in which the menus show their entries.
 */
#include "MenuTree.h"

#include <QAction>
#include <QMenu>

namespace {

// A separator is "-"; any text it carried would show beside the line.
QString entryText(const QAction* action) {
    // A separator's text is normally empty, so it renders as "-" alone; any text it carries is
    // appended.
    return action->isSeparator() ? QStringLiteral("-") + action->text() : action->text();
}

} // namespace

QString menuTree(const QList<QAction*>& actions, int depth) {
    QString tree;
    for (const QAction* action : actions) {
        // Two spaces per level, so the entries of a submenu at depth 1 start at column 2.
        tree += QString(depth * 2, u' ') + entryText(action);
        if (!action->shortcut().isEmpty()) {
            // PortableText gives the same "Ctrl+I" form on every platform, which keeps the
            // expected strings fixed.
            tree += QStringLiteral(" [") + action->shortcut().toString(QKeySequence::PortableText) + u']';
        }
        tree += u'\n';
        // Recurses into a submenu right after its parent's line, one level deeper.
        if (const QMenu* menu = action->menu<QMenu*>()) {
            tree += menuTree(menu->actions(), depth + 1);
        }
    }
    return tree;
}

QStringList disabledEntries(const QList<QAction*>& actions) {
    QStringList disabled;
    for (const QAction* action : actions) {
        // A disabled menu is listed itself, and its children are still visited below.
        if (!action->isEnabled()) {
            disabled.append(entryText(action));
        }
        if (const QMenu* menu = action->menu<QMenu*>()) {
            disabled += disabledEntries(menu->actions());
        }
    }
    return disabled;
}
