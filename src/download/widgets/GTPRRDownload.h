#pragma once

struct AppWindows;

// How the program reaches the G-Tech Pro RR download.
namespace GTPRRDownload {

// Installs the download window (File > Read Data > GTech Pro) and puts the "GTechPro RR" pane first among
// the device panes. Install it after the session window, whose opener the download's sessions go to.
void Install(AppWindows& windows);
// Shows a new preferences window on the "GTechPro RR" tab, even while another is open, and returns once it
// has closed.
void RunPreferencesModally();

} // namespace GTPRRDownload
