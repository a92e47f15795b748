/*
 * Moves or stretches locked child widgets when their parent is resized. It watches each parent
 * with an event filter and compares the parent's new size with the last size recorded for it. Lock
 * records a control's edges and starts watching its parent only once, and follow applies the size
 * change to each locked child.
 */
#include "window/EdgeLocks.h"

#include <QEvent>
#include <QWidget>

// Only right and bottom locks act in follow, so a control locked only on the left or top keeps its
// place. A destroyed control drops its entry.
void EdgeLocks::Lock(QWidget* control, Qt::Edges edges) {
    QWidget* parent = control->parentWidget();
    mEdges.insert(control, edges);
    connect(control, &QObject::destroyed, this, [this, control] { mEdges.remove(control); });
    if (!mParentSizes.contains(parent)) {
        mParentSizes.insert(parent, parent->size());
        parent->installEventFilter(this);
    }
}

// operator[] adds an entry for a control not yet locked, but only Lock starts watching the parent.
void EdgeLocks::SetEdge(QWidget* control, Qt::Edge edge, bool locked) {
    mEdges[control].setFlag(edge, locked);
}

bool EdgeLocks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        follow(static_cast<QWidget*>(watched));
    }
    // Returning false lets the parent still handle its own resize.
    return false;
}

void EdgeLocks::follow(QWidget* parent) {
    const QSize old = mParentSizes.value(parent);
    const int dw = parent->width() - old.width();
    const int dh = parent->height() - old.height();
    mParentSizes.insert(parent, parent->size());
    if (dw == 0 && dh == 0) {
        return;
    }
    for (QObject* child : parent->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || !mEdges.contains(control)) {
            continue;
        }
        const Qt::Edges edges = mEdges.value(control);
        QRect place = control->geometry();
        // If the parent grows 100 wider, a 200-wide control locked Left and Right becomes 300
        // wide, and one locked Right only moves 100 right.
        if (edges.testFlag(Qt::RightEdge)) {
            edges.testFlag(Qt::LeftEdge) ? place.setWidth(place.width() + dw) : place.translate(dw, 0);
        }
        if (edges.testFlag(Qt::BottomEdge)) {
            edges.testFlag(Qt::TopEdge) ? place.setHeight(place.height() + dh) : place.translate(0, dh);
        }
        control->setGeometry(place);
    }
}
