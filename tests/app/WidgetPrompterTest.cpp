/*
 * Tests WidgetPrompter's modal question box and file dialogs by answering them from a polling
 * timer, as a user would. Each case arms a five-millisecond QTimer before the blocking prompter
 * call, because the call does not return until its modal widget closes. Once the timer sees a
 * modal widget of the expected kind, it checks what is shown, clicks or accepts or rejects it, and
 * schedules its own deletion. The test then compares the prompter's return value with the answer
 * given.
 */
#include "platform/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the message box once it is up, as a user would, so the modal run ends by itself.
void answerWhenShown(const std::function<void(QMessageBox&)>& answer) {
    // The timer has no parent and frees itself only once a box appears; until then it keeps firing
    // every 5 ms.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        // qobject_cast yields null while no modal widget is up, or while it is not a QMessageBox,
        // so the timer just waits for the next tick.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Deletion is scheduled before answering, so this timer cannot also answer the box
            // raised by the next case.
            poll->deleteLater();
            answer(*box);
        }
    });
    poll->start(5);
}

void clickButton(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    // When no button carries the text, the failure is recorded and the box is rejected, so the
    // modal run still ends instead of hanging the test.
    ADD_FAILURE() << "no button " << text.toStdString();
    box.reject();
}

} // namespace

TEST(WidgetPrompter, ButtonsMapToTheirChoices) {
    PromptQuestion question;
    question.icon = PromptIcon::Caution;
    question.title = QStringLiteral("Error Message");
    question.message = QStringLiteral(" (0, Disk full)");
    question.explanation = QStringLiteral("Send it?");
    question.actionButton = QStringLiteral("Quit");
    question.cancelButton = QStringLiteral("Ignore");
    question.alternateButton = QStringLiteral("Send report");

    // Each case pairs a way of closing the box with the choice ask must return. Escape maps to
    // Cancel, the same as the Ignore button.
    const struct {
        std::function<void(QMessageBox&)> answer;
        PromptChoice choice;
    } cases[] = {
        {[](QMessageBox& box) { clickButton(box, "Quit"); }, PromptChoice::Action},
        {[](QMessageBox& box) { clickButton(box, "Ignore"); }, PromptChoice::Cancel},
        {[](QMessageBox& box) { clickButton(box, "Send report"); }, PromptChoice::Alternate},
        {[](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, PromptChoice::Cancel},
    };
    WidgetPrompter prompter;
    for (const auto& c : cases) {
        // This must run before ask, since ask blocks until the box is closed.
        answerWhenShown(c.answer);
        EXPECT_EQ(prompter.ask(question), c.choice);
    }
}

TEST(WidgetPrompter, FileDialogsShowTheirPromptAndActionAndAnswerTheChosenFile) {
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("second.grr"));
    // An empty file is created so the open dialog, which checks the chosen name on accept, finds
    // an existing file.
    QFile(existing).open(QIODevice::WriteOnly);
    PromptFileRequest save;
    save.title = QStringLiteral("Rename file");
    save.startFolder = folder.path();
    save.suggestedName = QStringLiteral("drive.grr");
    save.prompt = QStringLiteral("Save drive.grr as:");
    save.actionButton = QStringLiteral("Rename");
    PromptFileRequest open;
    open.title = QStringLiteral("Add Session");
    open.startFolder = folder.path();
    open.prompt = QStringLiteral("Select a session to add:");
    open.filters =
        QStringList{QStringLiteral("GTechPro RR Datafile (*.grr)"), QStringLiteral("All files (*)")};
    open.selectedFilter = QStringLiteral("All files (*)");
    const struct {
        // The field is a reference, so the cases must not outlive save and open.
        const PromptFileRequest& request;
        QString chosen;
        // A member-function pointer lets one loop drive both saveFile and openFile.
        QString (WidgetPrompter::*run)(const PromptFileRequest&);
    } cases[] = {
        {save, folder.filePath(QStringLiteral("renamed-by-test.grr")), &WidgetPrompter::saveFile},
        {open, existing, &WidgetPrompter::openFile},
    };
    WidgetPrompter prompter;
    for (const auto& c : cases) {
        // Each request is run twice, accepted and rejected, which gives four modal runs in all.
        for (const bool accept : {true, false}) {
            auto* poll = new QTimer;
            QObject::connect(poll, &QTimer::timeout, poll, [poll, accept, &c] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    poll->deleteLater();
                    EXPECT_EQ(dialog->windowTitle(), c.request.title);
                    EXPECT_EQ(dialog->labelText(QFileDialog::FileName), c.request.prompt);
                    // The accept label is only checked when the request sets one; the open request
                    // leaves it empty.
                    if (!c.request.actionButton.isEmpty()) {
                        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), c.request.actionButton);
                    }
                    if (!c.request.selectedFilter.isEmpty()) {
                        EXPECT_EQ(dialog->selectedNameFilter(), c.request.selectedFilter);
                    }
                    if (accept) {
                        dialog->selectFile(c.chosen);
                        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, which checks the name
                    } else {
                        dialog->reject();
                    }
                }
            });
            poll->start(5);
            // An accepted dialog must yield the selected path, and a rejected one an empty
            // QString.
            EXPECT_EQ((prompter.*c.run)(c.request), accept ? c.chosen : QString())
                << c.request.title.toStdString();
        }
    }
}
