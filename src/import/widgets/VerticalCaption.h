#pragma once

#include <QWidget>

// A caption that reads upwards, for a narrow strip beside a vertical control.
class VerticalCaption final : public QWidget {
public:
    VerticalCaption(QString text, qreal pointSize, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mText;
};
