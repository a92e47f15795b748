#pragma once

#include "app/BundleResources.h"

#include <QString>
#include <QWidget>

class QLabel;

// What the splash and About windows say about the build.
struct BuildInfo {
    bool preliminary = false; // a pre-release build: the badge shows across the icon
    QString version;          // the short version text
    // This build's.
    static BuildInfo Current();
};

// A picture drawn from its top-left corner at its size; a picture smaller than the area is centred in it,
// and a missing picture leaves the area empty.
class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent);
    void SetBackdrop(BundleResources::Picture picture);
    const BundleResources::Picture& Backdrop() const { return mPicture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BundleResources::Picture mPicture;
};

// The panel the splash and About windows share, at the same places in both: the icon (with the pre-release
// badge across it in pre-release builds), the product name, the copyright notice, "All rights reserved
// worldwide", and the version in the bottom right corner of a window of the given height.
class InfoPanel {
public:
    InfoPanel(QWidget& window, int windowHeight, const BuildInfo& info, BundleResources& resources);

    QLabel* Label1 = nullptr; // the product name
    QLabel* Label2 = nullptr; // "All rights reserved worldwide"
    QLabel* Label3 = nullptr; // the copyright notice
    PictureCanvas* IconCanvas = nullptr;
    PictureCanvas* Canvas1 = nullptr; // the pre-release badge
    QLabel* VersionText = nullptr;

    static QString CopyrightNotice();
};
