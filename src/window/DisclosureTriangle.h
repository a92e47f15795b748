#pragma once

#include <QAbstractButton>

// The triangle that opens and closes a panel: pointing right while closed, down while open. A click turns it
// and then reports through clicked(); Space and Enter work while it has the focus.
class DisclosureTriangle final : public QAbstractButton {
    Q_OBJECT
public:
    explicit DisclosureTriangle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
