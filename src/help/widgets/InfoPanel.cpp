/*
 * Lays out the panel shared by the splash and About windows as fixed-position children of the
 * given window. It holds three centred labels, an icon canvas, a badge canvas shown only for
 * preliminary builds, and a small version label pinned to the window's bottom edge. PictureCanvas
 * paints its picture centred and lets mouse events pass through to the window beneath.
 */
#include "help/widgets/InfoPanel.h"

#include "app/CommonConsts.h"
#include "platform/QtBoundary.h"

#include <QLabel>
#include <QPainter>

namespace {

QLabel* centredLabel(QWidget& window, const QString& text, int top) {
    auto* label = new QLabel(text, &window);
    label->setGeometry(20, top, 395, 20);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

} // namespace

BuildInfo BuildInfo::Current() {
    return {CommonConsts::kPreliminary(), CommonConsts::kShortVersion()};
}

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureCanvas::SetBackdrop(BundleResources::Picture picture) {
    mPicture = std::move(picture);
    update();
}

void PictureCanvas::paintEvent(QPaintEvent*) {
    QtBoundary::Run([this] {
        if (!mPicture || mPicture->isNull()) {
            return;
        }
        QPainter painter(this);
        // The pictures are drawn at one pixel per point; on a scaled screen they are smoothed, not blocky.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize size = mPicture->size();
        // Clamped at 0 so a picture larger than the canvas starts at its top-left corner; a
        // 128-pixel icon in the 128-pixel canvas sits at (0, 0).
        const QPoint at(std::max(0, (width() - size.width()) / 2),
                        std::max(0, (height() - size.height()) / 2));
        painter.drawImage(QRect(at, size), *mPicture);
    });
}

InfoPanel::InfoPanel(QWidget& window, int windowHeight, const BuildInfo& info, BundleResources& resources) {
    Label1 = centredLabel(window, QStringLiteral("Velmora"), 154);
    Label2 = centredLabel(window, QStringLiteral("All rights reserved worldwide"), 194);
    Label3 = centredLabel(window, CopyrightNotice(), 174);
    IconCanvas = new PictureCanvas(&window);
    IconCanvas->setObjectName(QStringLiteral("IconCanvas"));
    IconCanvas->setGeometry(153, 14, 128, 128);
    IconCanvas->SetBackdrop(resources.Icon());
    Canvas1 = new PictureCanvas(&window);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(17, 42, 400, 72);
    Canvas1->SetBackdrop(resources.Preliminary());
    Canvas1->setVisible(info.preliminary);
    // Its top is 18 pixels above the window's bottom, so in the About window's 308-pixel height it
    // spans y 290 to 306.
    VersionText = new QLabel(info.version, &window);
    QFont small = VersionText->font();
    small.setPointSize(10);
    VersionText->setFont(small);
    VersionText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A little taller than 10-point text needs, so descenders are never cut.
    VersionText->setGeometry(334, windowHeight - 18, 95, 16);
}

QString InfoPanel::CopyrightNotice() {
    return QStringLiteral("Copyright \u00A9 2026 The Velmora developers");
}
