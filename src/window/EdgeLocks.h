#pragma once

#include <QHash>
#include <QObject>
#include <QSize>

class QWidget;

// Keeps controls at their distances to the edges of their parent that they are locked to, as the parent is
// resized: a control locked on two opposite edges stretches, one locked on the right or bottom alone moves.
// Distances follow the controls' current places, so a control moved by hand keeps its new distances.
class EdgeLocks final : public QObject {
    Q_OBJECT
public:
    explicit EdgeLocks(QObject* parent = nullptr) : QObject(parent) {}

    void Lock(QWidget* control, Qt::Edges edges);
    Qt::Edges Edges(const QWidget* control) const { return mEdges.value(control); }
    void SetEdge(QWidget* control, Qt::Edge edge, bool locked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* parent);

    QHash<const QWidget*, Qt::Edges> mEdges;
    QHash<const QWidget*, QSize> mParentSizes;
};
