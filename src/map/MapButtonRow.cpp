/*
 * Builds the map's buttons at fixed design places as children of the map, which owns them. Arrange
 * closes up the buttons that apply from the left and stretches the darker blank strip over the
 * rest of the map's width.
 */
#include "map/MapButtonRow.h"

#include "platform/QtBoundary.h"

#include <QPainter>
#include <QToolButton>

#include <vector>

namespace {

// The free right part of the button row, a shade darker than the window.
class BlankAreaCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QtBoundary::Run([this] {
            QPainter g(this);
            const QColor fill = palette().color(QPalette::Window);
            // The strip keeps the window colour's hue and saturation at 80% of its brightness, so
            // a window value of 0.9 gives 0.72.
            g.fillRect(rect(), QColor::fromHsvF(fill.hsvHueF(), fill.hsvSaturationF(), fill.valueF() * 0.8));
        });
    }
};

} // namespace

MapButtonRow::MapButtonRow(QWidget& map) {
    mBlankArea = new BlankAreaCanvas(&map);
    // The strip starts right of Rename's design place (240 + 55) until Arrange moves it after the
    // last shown button.
    mBlankArea->setGeometry(295, 0, 55, kHeight);
    mAutoCrop = MakeButton(map, QStringLiteral("AutoCrop"), 0, 60);
    mEditStartEnd = MakeButton(map, QStringLiteral("Edit Start/End"), 60, 80);
    mShowRealLocation = MakeButton(map, QStringLiteral("Real Pos."), 140, 60);
    mShowRealLocation->setCheckable(true);
    mCar = MakeButton(map, QStringLiteral("Car"), 200, 40);
    mRename = MakeButton(map, QStringLiteral("Rename"), 240, 55);
}

QToolButton* MapButtonRow::MakeButton(QWidget& map, const QString& caption, int32_t left, int32_t width) {
    auto* button = new QToolButton(&map);
    button->setText(caption);
    QFont font = button->font();
    font.setPixelSize(10);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setGeometry(left, 0, width, kHeight);
    return button;
}

void MapButtonRow::Arrange(bool hasLocation, bool hasFile, int32_t mapWidth) {
    std::vector<QToolButton*> shown{mAutoCrop, mEditStartEnd};
    if (hasLocation) {
        shown.push_back(mShowRealLocation);
    } else {
        mShowRealLocation->setVisible(false);
    }
    if (hasFile) {
        shown.push_back(mRename);
    } else {
        mRename->setVisible(false);
    }
    mCar->setVisible(false);
    // Hidden buttons take no width. With no location but a file, AutoCrop sits at 0, Edit
    // Start/End at 60 and Rename at 140, and the strip runs from 195 to the map's width.
    int32_t x = 0;
    for (QToolButton* button : shown) {
        button->move(x, button->y());
        x += button->width();
    }
    mBlankArea->setGeometry(x, 0, mapWidth - x, kHeight);
}
