#include "platform/widgets/WidgetPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the message box once it is up, as a user would, so the modal run ends by itself.
void answerWhenShown(const std::function<void(QMessageBox&)>& answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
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
        answerWhenShown(c.answer);
        EXPECT_EQ(prompter.ask(question), c.choice);
    }
}

TEST(WidgetPrompter, SaveDialogShowsItsPromptAndActionAndAnswersTheChosenFile) {
    PromptFileRequest request;
    request.title = QStringLiteral("Rename file");
    request.startFolder = QDir::tempPath();
    request.suggestedName = QStringLiteral("drive.grr");
    request.prompt = QStringLiteral("Save drive.grr as:");
    request.actionButton = QStringLiteral("Rename");
    const QString chosen = QDir::tempPath() + QStringLiteral("/renamed-by-test.grr");
    WidgetPrompter prompter;
    for (const bool accept : {true, false}) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, accept, chosen] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                poll->deleteLater();
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rename file"));
                EXPECT_EQ(dialog->labelText(QFileDialog::FileName), QStringLiteral("Save drive.grr as:"));
                EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Rename"));
                if (accept) {
                    dialog->selectFile(chosen);
                    static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, which checks the name
                } else {
                    dialog->reject();
                }
            }
        });
        poll->start(5);
        EXPECT_EQ(prompter.saveFile(request), accept ? chosen : QString());
    }
}
