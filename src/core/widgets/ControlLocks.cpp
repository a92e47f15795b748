/*
 * Keeps each control's edge locks as an integer dynamic property on the widget itself. The first
 * Set on a child of a parent attaches one hidden event filter object to that parent. On every
 * parent resize that object moves or stretches the direct children by the change in size,
 * according to their locks. A control with no property reads as locked left and top, which the
 * filter leaves untouched. Set only attaches the filter when the control already has a parent
 * widget.
 */
#include "core/widgets/ControlLocks.h"

#include <QEvent>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

namespace {

// Name of the widget property holding the Edges bits; when it is missing, Get returns the default
// locks.
const char* const kLocksProperty = "velmoraControlLocks";

// Watches one parent and moves or stretches its locked children by the parent's change of size. The size is
// remembered here rather than taken from the event: a widget resized before it is shown gets one resize
// event at its show, without the old size.
class LockApplier : public QObject {
public:
    // Owned by the parent through QObject parenthood, so it goes with the parent. The starting
    // size is the base of the first delta.
    explicit LockApplier(QWidget* parent) : QObject(parent), mSize(parent->size()) {
        setObjectName(QStringLiteral("velmoraLockApplier"));
        parent->installEventFilter(this);
    }

    // Looked up by object name among direct children, so every locked sibling shares one applier.
    // A second applier would apply each size change twice.
    static void ensureFor(QWidget* parent) {
        if (!parent->findChild<LockApplier*>(QStringLiteral("velmoraLockApplier"), Qt::FindDirectChildrenOnly)) {
            new LockApplier(parent);
        }
    }

    // Always returns false, so the parent still handles its own resize. For example, a parent
    // going from 400x300 to 450x320 gives dw 50 and dh 20.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == parent()) {
            auto* parentWidget = static_cast<QWidget*>(watched);
            const QSize size = parentWidget->size();
            const int dw = size.width() - mSize.width();
            const int dh = size.height() - mSize.height();
            mSize = size;
            if (dw != 0 || dh != 0) {
                applyTo(parentWidget, dw, dh);
            }
        }
        return false;
    }

private:
    // A child locked right only moves by dw; one locked left and right grows by dw. For example, a
    // child at x 300 with width 80 and dw 50 moves to x 350, or becomes 130 wide. Bottom and top
    // work the same way with dh.
    static void applyTo(QWidget* parent, int dw, int dh) {
        const auto children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            const ControlLocks::Edges edges = ControlLocks::Get(child);
            QRect r = child->geometry();
            if (edges & ControlLocks::Right) {
                if (edges & ControlLocks::Left) {
                    r.setWidth(r.width() + dw);
                } else {
                    r.translate(dw, 0);
                }
            }
            if (edges & ControlLocks::Bottom) {
                if (edges & ControlLocks::Top) {
                    r.setHeight(r.height() + dh);
                } else {
                    r.translate(0, dh);
                }
            }
            // Children whose rectangle did not change get no setGeometry call.
            if (r != child->geometry()) {
                child->setGeometry(r);
            }
        }
    }

    QSize mSize;
};

} // namespace

namespace ControlLocks {

void Set(QWidget* control, Edges edges) {
    control->setProperty(kLocksProperty, static_cast<int>(edges));
    if (QWidget* parent = control->parentWidget()) {
        LockApplier::ensureFor(parent);
    }
}

Edges Get(const QWidget* control) {
    const QVariant value = control->property(kLocksProperty);
    // A control never given locks reads as Left|Top and is never moved.
    return value.isValid() ? Edges(value.toInt()) : Edges(Left | Top);
}

bool LockBottom(const QWidget* control) {
    return Get(control).testFlag(Bottom);
}

// Changes only the bottom bit and keeps the other edges. It goes through Set, so it also attaches
// the parent's applier.
void SetLockBottom(QWidget* control, bool locked) {
    Edges edges = Get(control);
    edges.setFlag(Bottom, locked);
    Set(control, edges);
}

} // namespace ControlLocks
