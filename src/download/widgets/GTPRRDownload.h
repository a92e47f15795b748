#pragma once

struct AppWindows;

// How the program reaches the G-Tech Pro RR download.
namespace GTPRRDownload {

// Installs the download window (File > Read Data > GTech Pro) and puts the "GTechPro RR" pane first among
// the device panes. Install it after the session window, whose opener the download's sessions go to. The
// settings it lacks are asked for in the one preferences window, brought forward modally on its tab.
void Install(AppWindows& windows);

} // namespace GTPRRDownload
