#pragma once

#include "platform/Prompter.h"

// The Prompter of the running program: modal Qt message boxes and file dialogs over the active window.
class WidgetPrompter final : public Prompter {
public:
    void message(const QString& text) override;
    PromptChoice ask(const PromptQuestion& question) override;
    QString openFile(const PromptFileRequest& request) override;
    QString saveFile(const PromptFileRequest& request) override;
    QString chooseFolder(const PromptFileRequest& request) override;
};
