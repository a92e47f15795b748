/*
 * Implements the test Prompter: each dialog call records what was asked and takes the front of
 * that dialog kind's queue of scripted answers. The constructor installs the object and the
 * destructor reinstalls what came before, and the destructor also fails the test if answers were
 * left over.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

// Keeps what install returns, and installs it again on destruction.
ScriptedPrompter::ScriptedPrompter() : mPrevious(Prompter::install(this)) {}

ScriptedPrompter::~ScriptedPrompter() {
    Prompter::install(mPrevious);
    const size_t unused =
        mAskAnswers.size() + mOpenAnswers.size() + mSaveAnswers.size() + mFolderAnswers.size();
    EXPECT_EQ(unused, 0u) << "scripted answers were left unused";
}

void ScriptedPrompter::message(const QString& text) {
    mMessages.append(text);
}

// The question is recorded before an answer is looked up, so an unscripted question still shows in
// questions().
PromptChoice ScriptedPrompter::ask(const PromptQuestion& question) {
    mQuestions.push_back(question);
    if (mAskAnswers.empty()) {
        ADD_FAILURE() << "Unscripted question: " << question.message.toStdString();
        return PromptChoice::Cancel;
    }
    const PromptChoice choice = mAskAnswers.front();
    mAskAnswers.pop_front();
    return choice;
}

// Shared by the three file dialogs: every request goes into the one fileRequests list, while the
// answer comes from that dialog kind's own queue; kind only labels the failure, and an unscripted
// dialog gets an empty path.
QString ScriptedPrompter::nextPath(std::deque<QString>& answers, const PromptFileRequest& request,
                                   const char* kind) {
    mFileRequests.push_back(request);
    if (answers.empty()) {
        ADD_FAILURE() << "Unscripted " << kind << " dialog: " << request.title.toStdString();
        return {};
    }
    const QString path = answers.front();
    answers.pop_front();
    return path;
}

QString ScriptedPrompter::openFile(const PromptFileRequest& request) {
    return nextPath(mOpenAnswers, request, "open-file");
}

QString ScriptedPrompter::saveFile(const PromptFileRequest& request) {
    return nextPath(mSaveAnswers, request, "save-file");
}

QString ScriptedPrompter::chooseFolder(const PromptFileRequest& request) {
    return nextPath(mFolderAnswers, request, "choose-folder");
}
