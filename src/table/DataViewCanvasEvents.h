#pragma once

#include "core/Point2D.h"

#include <cstdint>
#include <optional>

// What the data table asks of its owner and tells it. Every answer here is the one the table takes when
// nobody answers, so an owner overrides only what it handles.
class DataViewCanvasEvents {
public:
    virtual ~DataViewCanvasEvents() = default;

    // The pointer of a press, drag or release in table coordinates (the table scrolled by the owner adds its
    // scroll offset to X). Nothing keeps the position as given.
    virtual std::optional<Point2D> AdjustMouseForScroll(const Point2D& point) { return std::nullopt; }
    // The table's width changed: the "Behind" column appeared or went.
    virtual void ContentSizeChanged() {}
    // A press on a row outside the dial column, or a drag over a row while no dial turns.
    virtual void CurrentRowChanged(int32_t row) {}
    // While painting: the row whose marker shows it as the current one (-1: none).
    virtual int32_t GetCurrentRow() { return 0; }
    // While painting and repainting: pixels the table is scrolled to the left.
    virtual int32_t GetDrawOffset() { return 0; }
    // While painting, once per row: the row's start angle in radians, shown by its dial.
    virtual double GetStartAngle(int32_t row) { return 0.0; }
    // While a row's dial turns: its new angle in degrees, 0 up and growing clockwise, not brought into a range
    // (-90 to 270). Store it before returning: the dial repaints at once from GetStartAngle.
    virtual void StartAngleChanged(int32_t row, double degrees) {}
    // Part of the set an owner answers; the table never asks them.
    virtual int32_t GetScale(int32_t row) { return 0; }
    virtual void ScaleChanged(int32_t row, int32_t scale) {}
    // The wheel over the table, in pixels (positive: right, down). True when the owner scrolled.
    virtual bool MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY) { return false; }
};
