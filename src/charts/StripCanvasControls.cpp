/*
 * Builds the chart's children and connects their events to the chart's handlers. The content
 * canvas paints through Content_Paint and tracks the pointer; the slider and the scroll bar feed
 * the zoom and scroll handlers; the two small canvases paint the zoom icons. Open fills the strip
 * names and resets the slider, once only. Size and show events pass through QtBoundary::Run, so
 * the layout and the zoom follow each new size. Moving the pointer over a label places the chooser
 * there, preselected on that strip's name; a choice renames the strip, emits StripChosen and
 * refreshes.
 */
#include "charts/StripCanvas.h"

#include "charts/ChartGraphics.h"
#include "charts/MiniSlider.h"
#include "charts/StripCanvasStyle.h"
#include "core/IntegerMath.h"
#include "core/widgets/DblBfrCanvas.h"
#include "platform/QtBoundary.h"

#include <QComboBox>
#include <QPainter>
#include <QScrollBar>

// The strip chart's controls: its children and their layout, the zoom icons, and the chooser of a strip's
// quantity that shows while the pointer is over a strip's label.

using IntegerMath::ITrunc;
using namespace ChartGraphics;
using namespace StripCanvasStyle;

namespace {

// A tree, the zoom icons' picture: a trunk from the bottom edge and a filled triangle.
void drawTree(QPainter& g, double x, double halfWidth, int base, int trunkTop, int apex) {
    // The trunk runs from base up to trunkTop; the triangle's base lies on trunkTop, one pixel
    // wider than halfWidth on each side, and its tip is at apex.
    DrawLine(g, ITrunc(x), base, ITrunc(x), trunkTop);
    FillPolygon(
        g, {{ITrunc(x - halfWidth - 1), trunkTop}, {ITrunc(x), apex}, {ITrunc(x + halfWidth + 1), trunkTop}});
}

} // namespace

StripCanvas::StripCanvas(QWidget* parent)
    : QWidget(parent), mContent(new DblBfrCanvas(this)), mStripPopup(new QComboBox(mContent)),
      mStripSlider(new MiniSlider(this)), mAreaScroller(new QScrollBar(Qt::Horizontal, this)),
      mSmallImage(new DblBfrCanvas(this)), mLargeImage(new DblBfrCanvas(this)) {
    // A starting size; layoutChildren at the end of the constructor places the children for it.
    resize(551, 225);
    mContent->setFocusPolicy(Qt::NoFocus);
    mContent->events().Paint = [this](QPainter& g) { Content_Paint(g); };
    mContent->events().MouseMove = [this](int x, int y) { Content_MouseMove(x, y); };
    // The chooser is a child of the content: Qt does not count moving onto it as leaving the content.
    mContent->events().MouseExit = [this] { mStripPopup->hide(); };
    // Entering hides the chooser as well; the next move over a label shows it again.
    mContent->events().MouseEnter = [this] { mStripPopup->hide(); };

    mStripPopup->hide();
    QFont popupFont = labelFont();
    mStripPopup->setFont(popupFont);
    // Placed at the origin, 100 wide and as tall as the combo box asks; Content_MouseMove only
    // moves it afterwards, so this size stays.
    mStripPopup->setGeometry(0, 0, 100, mStripPopup->sizeHint().height());
    mStripPopup->addItems(RowNames());
    // Every index change reaches StripPopup_Change, including one made by setCurrentIndex in
    // Content_MouseMove.
    connect(mStripPopup, &QComboBox::currentIndexChanged, this,
            [this] { QtBoundary::Run([this] { StripPopup_Change(); }); });

    mStripSlider->owner().ValueChanged = [this] { StripSlider_ValueChanged(); };
    // The scroll range stays empty until the zoom update sets it from the end time and the width.
    mAreaScroller->setRange(0, 0);
    mAreaScroller->setSingleStep(10);
    mAreaScroller->setPageStep(451);
    mAreaScroller->setTracking(true);
    connect(mAreaScroller, &QScrollBar::valueChanged, this,
            [this] { QtBoundary::Run([this] { AreaScroller_ValueChanged(); }); });

    mSmallImage->events().Paint = [this](QPainter& g) {
        const int w = mSmallImage->width();
        const int h = mSmallImage->height();
        SetColor(g, kBlack);
        DrawRect(g, 0, 0, w, h);
        // Three small trees at a sixth, a half and five sixths of the width, each d wide on either
        // side of its trunk, with the tip at a third of the height; a width of 16 gives d = 2.5
        // and trees at 2.5, 7.5 and 12.5.
        const double d = (w - 1) / 6.0;
        for (double x : {d, 3 * d, 5 * d}) {
            drawTree(g, x, d, h, h - 3, ITrunc(h / 3.0));
        }
    };
    mLargeImage->events().Paint = [this](QPainter& g) {
        const int w = mLargeImage->width();
        const int h = mLargeImage->height();
        SetColor(g, kBlack);
        DrawRect(g, 0, 0, w, h);
        // One centred tree whose half-width is a third of the icon's half width; a width of 16
        // gives c = 7.5 and a half-width of 2.5, tip at y 1, trunk top 5 above the bottom.
        const double c = (w - 1) / 2.0;
        drawTree(g, c, c / 3, h, h - 5, 1);
    };
    layoutChildren();
}

StripCanvas::~StripCanvas() = default;

QStringList StripCanvas::RowNames() {
    return {QStringLiteral("RPM"), QStringLiteral("Speed"), QStringLiteral("Cornering"),
            QStringLiteral("Acceleration"), QStringLiteral("Total G")};
}

void StripCanvas::Open() {
    // Guarded by mOpened, so a show after an explicit Open does nothing.
    if (mOpened) {
        return;
    }
    mOpened = true;
    // The slider's own opening first, as a child opens before its container.
    mStripSlider->SetMinimum(100.0);
    mStripSlider->SetMaximum(101.0);
    mStripSlider->SetValue(100.0);
    mStripNames = ask<QStringList>(mOwner.GetStripNames);
    // Padded with empty names to at least three, so each of the three strips has a name; any extra
    // names from the owner are kept.
    while (mStripNames.size() < 3) {
        mStripNames.append(QString());
    }
    // One label area per name, empty until drawing fills them; Content_MouseMove tests only these.
    mStripNameAreas.assign(mStripNames.size(), IntRect());
    // The slider ends at 100 in a range of 100 to 101.
    mStripSlider->SetMaximum(101.0);
    mStripSlider->SetMinimum(100.0);
    mStripSlider->SetValue(mStripSlider->Minimum());
    // The first size handling of the opened chart, which Qt may have sent before the opening.
    updateZoomAndScroll(false);
}

void StripCanvas::showEvent(QShowEvent* event) {
    // Opening here lets an owner that only shows the chart skip calling Open; the guard makes
    // later shows do nothing.
    QtBoundary::Run([this] { Open(); });
    QWidget::showEvent(event);
}

void StripCanvas::layoutChildren() {
    const int w = width();
    const int h = height();
    // The bottom kBarHeight pixels hold the bar: small icon at x 0 to 15, slider 17 to 182, large
    // icon 184 to 199, scroll bar from 202 to the right edge; the content takes the rest, never a
    // negative height. For the starting 551 by 225, the content is 551 by 209 and the scroll bar
    // 349 wide.
    const int barTop = h - kBarHeight;
    mContent->setGeometry(0, 0, w, std::max(0, barTop));
    mSmallImage->setGeometry(0, barTop, 16, kBarHeight);
    mStripSlider->setGeometry(17, barTop, 166, kBarHeight);
    mLargeImage->setGeometry(184, barTop, 16, kBarHeight);
    mAreaScroller->setGeometry(202, barTop, std::max(0, w - 202), kBarHeight);
}

void StripCanvas::resizeEvent(QResizeEvent* event) {
    QtBoundary::Run([this] {
        layoutChildren();
        // Before Open only the layout follows the size; Open makes the first zoom update itself.
        if (mOpened) {
            updateZoomAndScroll(false);
        }
    });
    QWidget::resizeEvent(event);
}

void StripCanvas::Content_MouseMove(int x, int y) {
    const std::optional<QPoint> offset = ask<std::optional<QPoint>>(mOwner.GetTopLeftOffset);
    // Unset, the offset is (0, 0).
    const QPoint shift = offset.value_or(QPoint());
    bool show = false;
    // While the chooser shows, it stays only while the shifted pointer is inside its rectangle,
    // right and bottom edges excluded; the label areas are not tested then.
    if (mStripPopup->isVisible()) {
        const QRect popup = mStripPopup->geometry();
        const int px = x + shift.x();
        const int py = y + shift.y();
        show = popup.left() <= px && px < popup.left() + popup.width() && popup.top() <= py &&
               py < popup.top() + popup.height();
    } else {
        // Otherwise the first label area under the pointer picks the strip. Rows are searched from
        // the last, and a name not among them leaves the current row unchanged.
        for (size_t i = 0; i < mStripNameAreas.size(); ++i) {
            const IntRect& area = mStripNameAreas[i];
            if (!area.ContainsXY(x, y)) {
                continue;
            }
            mPopupOverStrip = static_cast<int>(i);
            mStripPopup->move(area.left + shift.x(), area.top + shift.y());
            for (int row = mStripPopup->count() - 1; row >= 0; --row) {
                if (mStripPopup->itemText(row) == mStripNames[static_cast<int>(i)]) {
                    // Set only on a difference, since setting it fires currentIndexChanged and so
                    // StripPopup_Change.
                    if (row != mStripPopup->currentIndex()) {
                        mStripPopup->setCurrentIndex(row);
                    }
                    break;
                }
            }
            show = true;
            break;
        }
    }
    if (mStripPopup->isVisible() != show) {
        mStripPopup->setVisible(show);
    }
}

void StripCanvas::StripPopup_Change() {
    mStripPopup->hide();
    const QString name = mStripPopup->currentText();
    // mPopupOverStrip starts at 0 and is only set from a label index; only strips 0 to 2 are
    // reported.
    if (mPopupOverStrip < mStripNames.size()) {
        mStripNames[mPopupOverStrip] = name;
    }
    if (mPopupOverStrip >= 0 && mPopupOverStrip < 3) {
        emit StripChosen(mPopupOverStrip, name);
    }
    // Drops the cached picture, so the strip is drawn again with its new quantity.
    RefreshNow();
}
