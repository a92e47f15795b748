#pragma once

#include <QString>

#include <functional>

// The help the session window asks for: a topic the first time its key is asked for, and a topic on the
// Help menu's command. Both do nothing until the help window installs itself.
class WindowHelp {
public:
    using Show = std::function<void(const QString& topic)>;

    static void DoFirstHelp(const QString& topic);
    static void ShowAt(const QString& topic);

    // Installs the help window's two commands; empty functions stand for nothing.
    static void Install(Show doFirstHelp, Show showAt);
};
