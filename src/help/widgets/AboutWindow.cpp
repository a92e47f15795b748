/*
 * Builds the About dialog at a fixed size: the OK button first, then the shared info panel laid
 * out for that height. The dialog is made modal, OK accepts it, and it is centred on the screen of
 * the active window.
 */
#include "help/widgets/AboutWindow.h"

#include "core/widgets/WindowExt.h"
#include "platform/QtBoundary.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr QSize kSize(435, 308);

// The OK button is made before the panel, so it is first in the creation (and focus) order.
QPushButton* makeOKButton(QDialog& dialog) {
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    button->setDefault(true);
    button->setAutoDefault(true);
    const int height = std::max(20, button->sizeHint().height());
    // A button taller than 20 pixels is centred on the 20-pixel row at y 268, so a 24-pixel hint
    // gives y 266.
    button->setGeometry(177, 268 + (20 - height) / 2, 80, height);
    return button;
}

} // namespace

AboutWindow::AboutWindow(const BuildInfo& info, BundleResources& resources)
    : QDialog(nullptr), mOKButton(makeOKButton(*this)), mPanel(*this, kSize.height(), info, resources) {
    setWindowTitle(QStringLiteral("About Velmora"));
    resize(kSize);
    WindowExt::MakeModalWindow(this, false);
    connect(mOKButton, &QPushButton::clicked, this, QtBoundary::Slot([this] { accept(); }));
    placeOnActiveScreen();
}

void AboutWindow::placeOnActiveScreen() {
    const QWidget* front = QApplication::activeWindow();
    // With no active window the primary screen is used; with no screen at all the dialog is not
    // moved.
    QScreen* screen = front ? front->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void AboutWindow::ShowModal() {
    AboutWindow window;
    window.exec();
}
