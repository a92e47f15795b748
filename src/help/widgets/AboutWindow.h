#pragma once

#include "help/widgets/InfoPanel.h"

#include <QDialog>

class QPushButton;

// The About box: the splash window's panel with an "OK" button below it, a movable modal dialog centred on
// the screen of the frontmost window. Return or Enter presses OK; Escape dismisses it too.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(const BuildInfo& info = BuildInfo::Current(),
                         BundleResources& resources = BundleResources::Shared());

    // A new About window, shown modally until it is dismissed.
    static void ShowModal();

    const InfoPanel& Panel() const { return mPanel; }
    QPushButton* OKButton() const { return mOKButton; }

private:
    void placeOnActiveScreen();

    QPushButton* mOKButton = nullptr;
    InfoPanel mPanel;
};
