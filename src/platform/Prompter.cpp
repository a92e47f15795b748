#include "platform/Prompter.h"

#include <QtGlobal>

namespace {

// Answers like a user who cancels every dialog, and logs what would have been asked, so that code running
// without an interface (or before one exists) never waits for an answer.
class SilentPrompter final : public Prompter {
public:
    void message(const QString& text) override { qWarning("Unshown message: %s", qUtf8Printable(text)); }
    PromptChoice ask(const PromptQuestion& question) override {
        qWarning("Unasked question: %s", qUtf8Printable(question.message));
        return PromptChoice::Cancel;
    }
    QString openFile(const PromptFileRequest&) override { return {}; }
    QString saveFile(const PromptFileRequest&) override { return {}; }
    QString chooseFolder(const PromptFileRequest&) override { return {}; }
};

SilentPrompter gSilent;
Prompter* gCurrent = &gSilent;

} // namespace

Prompter& Prompter::current() {
    return *gCurrent;
}

Prompter* Prompter::install(Prompter* prompter) {
    Prompter* previous = gCurrent;
    gCurrent = prompter ? prompter : &gSilent;
    return previous == &gSilent ? nullptr : previous;
}
