#pragma once

#include <QImage>
#include <QRect>

#include <functional>
#include <vector>

class QPainter;

// A part of a picture drawn in horizontal bands side by side, each through a painter of its own over the
// band's rows of the picture: one band on the calling thread, the others on the map's drawing threads. The
// call returns once every band is drawn; an exception from any band is raised again on the calling thread
// after all of them ended. A part too low to share, a picture whose pixel ratio is no whole number (its bands
// would not start on whole pixels) or a machine without a spare core gets one band. Main thread only, never
// from inside a band.
namespace PictureBands {

// Gives a band's painter what the drawing expects, on the calling thread before any band is drawn. `band`
// is in the picture's view pixels (its pixels over its pixel ratio), and so are the painter's coordinates.
using SetUp = std::function<void(QPainter& g, const QRect& band)>;
// Draws one band with its painter, on any of the threads: it touches nothing but g and what it only reads.
using Draw = std::function<void(QPainter& g, const QRect& band)>;

// Bands gain little beyond this: each walks the runs of the track that reach it.
constexpr int kMostBands = 4;
// The bands this machine's cores draw side by side (at most kMostBands).
int MachineBands();

// The bands `part` is drawn in, top to bottom: up to mostBands, none lower than 64 view pixels or smaller
// than 64 K of them.
std::vector<QRect> BandsOf(const QImage& picture, const QRect& part, int mostBands = MachineBands());
void Paint(QImage& picture, const QRect& part, const SetUp& setUp, const Draw& draw,
           int mostBands = MachineBands());

} // namespace PictureBands
