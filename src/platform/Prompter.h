#pragma once

#include <QString>
#include <QStringList>

// The program's modal dialogs (message boxes, questions, open/save/folder choosers) go through one Prompter,
// so that code asking the user something can run under tests with a scripted double and never block.
// main() installs the widget implementation; until something is installed, a silent prompter answers every
// dialog as if the user had cancelled it.

enum class PromptIcon { Note, Caution, Stop, Question };

// Which button closed a question: the action (default) button, the cancel button or the alternate button.
// Closing the dialog without a button counts as Cancel.
enum class PromptChoice { Action, Cancel, Alternate };

struct PromptQuestion {
    PromptIcon icon = PromptIcon::Note;
    QString title;
    QString message;
    QString explanation; // smaller text below the message; none when empty
    QString actionButton = QStringLiteral("OK");
    QString cancelButton;    // no cancel button when empty
    QString alternateButton; // no alternate button when empty

    // A question answered "Yes" (the action), "No" (the alternate) or "Cancel".
    static PromptQuestion YesNoCancel(const QString& title, const QString& message) {
        return {PromptIcon::Question, title, message, {}, QStringLiteral("Yes"), QStringLiteral("Cancel"),
                QStringLiteral("No")};
    }
};

struct PromptFileRequest {
    QString title;
    QString startFolder;    // absolute path; empty for the platform's choice
    QString suggestedName;  // save dialog only
    QStringList filters;    // "GTechPro RR Datafile (*.grr)"
    QString selectedFilter; // the filter the dialog opens on; the first when empty
    QString prompt;         // open and save dialogs: the label of the name field; the platform's when empty
    QString actionButton; // open and save dialogs: the accepting button's caption; the platform's when empty
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message with an OK button.
    virtual void message(const QString& text) = 0;
    virtual PromptChoice ask(const PromptQuestion& question) = 0;
    // Absolute paths; empty when the user cancelled.
    virtual QString openFile(const PromptFileRequest& request) = 0;
    virtual QString saveFile(const PromptFileRequest& request) = 0;
    virtual QString chooseFolder(const PromptFileRequest& request) = 0;

    // The prompter dialogs go to. Never null.
    static Prompter& current();
    // Installs `prompter` (not owned) and returns the one it replaces; nullptr restores the silent one.
    static Prompter* install(Prompter* prompter);
};
