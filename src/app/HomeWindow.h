#pragma once

#include "platform/FolderItem.h"

#include <QMainWindow>

#include <functional>

class MainMenuBar;

// The window "Velmora" that carries the shared menu bar while no session window is open and takes files
// dropped on it. Closing it quits the program.
class HomeWindow : public QMainWindow {
    Q_OBJECT
public:
    HomeWindow(MainMenuBar& menuBar, std::function<void(const FolderItem&)> openDocument,
               std::function<void()> quit);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> mQuit;
};
