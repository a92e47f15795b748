#pragma once

#include "platform/Dictionary.h"

#include <QString>

class PrefsWindow;

// One device preferences pane, shown as a tab of the preferences window after the
// application's own. An implementer is also a widget: the window embeds it in its tab
// and grows to fit it. "Section" is the preferences dictionary stored under the pane's
// key. All calls come from the main thread.
class SubprefsPrefsPanel {
public:
    virtual ~SubprefsPrefsPanel() = default;

    // The key of the pane's help topic; asked only when HasHelp is true.
    virtual QString GetHelpFileName() = 0;
    // The title of the pane's tab.
    virtual QString GetPanelTitle() = 0;
    // The key of the pane's section.
    virtual QString GetPrefsKey() = 0;
    virtual bool HasHelp() = 0;
    // Shows the section's values and keeps the window; from then on the pane reports
    // every edit of its controls to the window.
    virtual void InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) = 0;
    // Whether the values as edited may be saved.
    virtual bool IsValid() = 0;
    // The section to store, built from the controls; may be a new dictionary.
    virtual DictionaryPtr SavePanel(const DictionaryPtr& prefs) = 0;
    // Why IsValid is false; empty when there is nothing to explain.
    virtual QString ValidationFailureMsg() = 0;
};
