#pragma once

#include "app/CommonConsts.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

// The error dialog for an exception that no code caught: it shows the exception as one line of text and
// lets the user quit, ignore the error and go on, or send an error report and then choose again.
class Whoops {
public:
    // The texts built from an exception.
    struct Texts {
        QString errorLine;  // "NilObjectException (0, message) at frame"
        QString reportText; // the error line and every frame, for the error report
        QString shownText;  // what the dialog shows
    };

    // sendReport hands the report text to the report window; quit asks the application to quit.
    Whoops(std::function<void(const QString& report)> sendReport, std::function<void()> quit,
           bool preliminary = CommonConsts::kPreliminary(), bool mailWhoops = CommonConsts::kMailWhoops());

    // Shows the dialog for error; true when the user chose to go on.
    bool Show(const std::exception& error) const;

    // The name the dialog gives the exception's class, or "" for classes outside the framework family.
    static QString ExceptionName(const std::exception& error);
    // The readable frames of the exception's call stack (StackCleaner), start-up and nameless ones left out.
    static QStringList Frames(const std::exception& error);
    static Texts BuildTexts(const QString& name, int errorNumber, const QString& message,
                            const QStringList& frames, bool preliminary);

private:
    std::function<void(const QString&)> mSendReport;
    std::function<void()> mQuit;
    bool mPreliminary;
    bool mMailWhoops;
};
