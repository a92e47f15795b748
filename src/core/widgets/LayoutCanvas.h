#pragma once

#include <QWidget>

// An invisible grouping rectangle of a window layout: the controls of a group are its children, so moving or
// resizing it carries them along. It draws nothing of its own.
class LayoutCanvas : public QWidget {
    Q_OBJECT
public:
    explicit LayoutCanvas(QWidget* parent = nullptr);
};
