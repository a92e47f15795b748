#pragma once

#include "data/SubprefsPrefsPanel.h"
#include "prefs/PrefsWindow.h"

#include <QWidget>

#include <functional>

// A device pane whose section holds one text under "value". Its SavePanel reports to saved, so a test sees
// the order of the saves and what was stored before each.
class FakePrefsPane : public QWidget, public SubprefsPrefsPanel {
public:
    FakePrefsPane(QString key, QSize size = {300, 150}) : mKey(std::move(key)) { resize(size); }

    QString GetHelpFileName() override { return help; }
    QString GetPanelTitle() override { return QStringLiteral("Tab ") + mKey; }
    QString GetPrefsKey() override { return mKey; }
    bool HasHelp() override { return hasHelp; }
    void InitPanel(const DictionaryPtr& prefs, PrefsWindow& window) override {
        mWindow = &window;
        value = prefs->Lookup(QStringLiteral("value")).toString();
        // Loading that reports itself as an edit must not leave the window edited.
        window.Changed(this);
    }
    bool IsValid() override { return !value.startsWith(QLatin1String("bad")); }
    DictionaryPtr SavePanel(const DictionaryPtr&) override {
        if (saved) {
            saved(mKey);
        }
        DictionaryPtr section = Dictionary::Create();
        section->SetValue(QStringLiteral("value"), value);
        return section;
    }
    QString ValidationFailureMsg() override { return mKey + QStringLiteral(" holds ") + value; }

    // The user types text into the pane.
    void edit(const QString& text) {
        value = text;
        mWindow->Changed(this);
    }

    QString value;
    QString help;
    bool hasHelp = true;
    std::function<void(const QString& key)> saved;

private:
    QString mKey;
    PrefsWindow* mWindow = nullptr;
};
