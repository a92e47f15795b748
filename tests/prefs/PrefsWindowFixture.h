#pragma once

#include "FakePrefsPane.h"
#include "PrefsTestSupport.h"
#include "ScriptedPrompter.h"
#include "app/FileTypes.h"
#include "app/PrefsStore.h"
#include "data/PrefsChangeHandler.h"
#include "prefs/PrefsWindow.h"

#include <QCoreApplication>
#include <QPushButton>

#include <gtest/gtest.h>

// Records the preference broadcasts; check runs inside each one.
class RecordingPrefsHandler : public PrefsChangeHandler {
public:
    void PrefsStateChanged(QObject* sender) override {
        senders.push_back(sender);
        if (check) {
            check();
        }
    }
    std::vector<QObject*> senders;
    std::function<void()> check;
};

// Preferences windows over in-memory preferences, with scripted dialogs and a log of the help topics shown.
class PrefsWindowFixture : public ::testing::Test {
protected:
    PrefsWindowFixture() { ensureGuiApp(); }

    // The services of a window whose device panes are made by makePanes (none when it is unset).
    PrefsWindow::Services services() {
        PrefsWindow::Services services;
        services.prefs = &store;
        services.panels = [this] {
            std::vector<std::unique_ptr<SubprefsPrefsPanel>> made;
            if (makePanes) {
                made = makePanes();
            }
            return made;
        };
        services.showHelp = [this](const QString& topic) { helpShown.append(topic); };
        services.firstHelp = [this](const QString& topic) { firstHelpAsked.append(topic); };
        for (const FileType& type : FileTypes::GetFileTypes(true, Value())) {
            services.fileTypeNames.append(type.Name);
        }
        services.readDataNames = {QStringLiteral("GTech Pro"), QStringLiteral("GPS")};
        return services;
    }

    // A window with fake panes for the keys, in that order; panes() gives them.
    std::unique_ptr<PrefsWindow> openWithPanes(const QStringList& keys) {
        mPanes.clear();
        makePanes = [this, keys] {
            std::vector<std::unique_ptr<SubprefsPrefsPanel>> made;
            for (const QString& key : keys) {
                auto pane = std::make_unique<FakePrefsPane>(key);
                pane->saved = [this](const QString& saved) { saves.append(saved); };
                mPanes.push_back(pane.get());
                made.push_back(std::move(pane));
            }
            return made;
        };
        return std::make_unique<PrefsWindow>(services());
    }
    FakePrefsPane& pane(size_t i) { return *mPanes.at(i); }

    // The Save button as the user clicks it; its work runs from the event loop.
    static void clickSave(PrefsWindow& window) {
        window.SaveButton()->click();
        QCoreApplication::processEvents();
    }
    static bool edited(const PrefsWindow& window) {
        EXPECT_EQ(window.SaveButton()->isEnabled(), window.RevertButton()->isEnabled());
        return window.RevertButton()->isEnabled();
    }
    QString stored(const QString& key) {
        return store.GetPrefsFor(key, true)->Lookup(QStringLiteral("value")).toString();
    }

    PrefsStore store;
    ScriptedPrompter prompter;
    QStringList helpShown;
    QStringList firstHelpAsked;
    QStringList saves;
    std::function<std::vector<std::unique_ptr<SubprefsPrefsPanel>>()> makePanes;

private:
    std::vector<FakePrefsPane*> mPanes;
};
