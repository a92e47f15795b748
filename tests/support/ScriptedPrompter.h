#pragma once

#include "platform/Prompter.h"

#include <deque>
#include <vector>

// A Prompter for tests: installs itself for its lifetime, answers each dialog from a script given in advance
// and records what was asked. A dialog with no scripted answer fails the test and is answered as cancelled,
// so no test ever waits for a user.
class ScriptedPrompter final : public Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // The answers, consumed in order, one list per kind of dialog.
    void answerAsk(PromptChoice choice) { mAskAnswers.push_back(choice); }
    void answerOpenFile(const QString& path) { mOpenAnswers.push_back(path); }
    void answerSaveFile(const QString& path) { mSaveAnswers.push_back(path); }
    void answerChooseFolder(const QString& path) { mFolderAnswers.push_back(path); }

    // What was asked, in order.
    const QStringList& messages() const { return mMessages; }
    const std::vector<PromptQuestion>& questions() const { return mQuestions; }
    const std::vector<PromptFileRequest>& fileRequests() const { return mFileRequests; }

    void message(const QString& text) override;
    PromptChoice ask(const PromptQuestion& question) override;
    QString openFile(const PromptFileRequest& request) override;
    QString saveFile(const PromptFileRequest& request) override;
    QString chooseFolder(const PromptFileRequest& request) override;

private:
    QString nextPath(std::deque<QString>& answers, const PromptFileRequest& request, const char* kind);

    Prompter* mPrevious;
    std::deque<PromptChoice> mAskAnswers;
    std::deque<QString> mOpenAnswers;
    std::deque<QString> mSaveAnswers;
    std::deque<QString> mFolderAnswers;
    QStringList mMessages;
    std::vector<PromptQuestion> mQuestions;
    std::vector<PromptFileRequest> mFileRequests;
};
