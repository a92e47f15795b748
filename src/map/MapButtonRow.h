#pragma once

#include <QString>

#include <cstdint>

class QToolButton;
class QWidget;

// The track map's row of buttons above its drawing area: AutoCrop, Edit Start/End, Real Pos. (a toggle),
// Car (never shown) and Rename, 16 px high at their design places, and the free part of the row right of the
// last one shown, a shade darker than the window. The buttons are children of the map; it connects their
// actions. Main thread only.
class MapButtonRow {
public:
    static constexpr int32_t kHeight = 16;

    explicit MapButtonRow(QWidget& map);

    // Hides the buttons that do not apply (Real Pos. without positions, Rename without a file, Car always),
    // places the others side by side from the left, and the free part after them up to the map's width.
    void Arrange(bool hasLocation, bool hasFile, int32_t mapWidth);

    QWidget* BlankArea() const { return mBlankArea; }
    QToolButton* AutoCrop() const { return mAutoCrop; }
    QToolButton* EditStartEnd() const { return mEditStartEnd; }
    QToolButton* ShowRealLocation() const { return mShowRealLocation; }
    QToolButton* Car() const { return mCar; }
    QToolButton* Rename() const { return mRename; }

private:
    QToolButton* MakeButton(QWidget& map, const QString& caption, int32_t left, int32_t width);

    QWidget* mBlankArea = nullptr;
    QToolButton* mAutoCrop = nullptr;
    QToolButton* mEditStartEnd = nullptr;
    QToolButton* mShowRealLocation = nullptr;
    QToolButton* mCar = nullptr;
    QToolButton* mRename = nullptr;
};
