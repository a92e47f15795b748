#pragma once

class QPainter;

// The two icons beside the map zoom slider: three small peaks for zooming out, one tall peak for zooming in,
// each in a frame, drawn for the canvas's width and height.
namespace ZoomIcons {

void DrawSmall(QPainter& g, int width, int height);
void DrawLarge(QPainter& g, int width, int height);

} // namespace ZoomIcons
