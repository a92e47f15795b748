#pragma once

#include <QFlags>

class QWidget;

// Edge locks of a child control, as window layouts of the program describe them: a control locked to its
// parent's right (or bottom) edge keeps its distance to that edge when the parent is resized, moving when it
// is locked to that edge only and stretching when it is locked to the opposite edge as well. Qt widgets have
// no such locks; the parent's resize applies them here. Locks left and top need no work: they are the
// default behaviour of a child widget.
namespace ControlLocks {

enum Edge { Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8 };
Q_DECLARE_FLAGS(Edges, Edge)

// Sets the locks of control (a widget with a parent); the parent's later size changes apply them.
void Set(QWidget* control, Edges edges);
Edges Get(const QWidget* control);

bool LockBottom(const QWidget* control);
void SetLockBottom(QWidget* control, bool locked);

} // namespace ControlLocks

Q_DECLARE_OPERATORS_FOR_FLAGS(ControlLocks::Edges)
