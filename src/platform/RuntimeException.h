#pragma once

#include <QString>
#include <QStringList>
#include <exception>

// The runtime-exception family the rest of the program raises and catches.
// Every exception carries its class name, an error number, a message and the
// call stack captured where it was constructed, so the error dialog and error
// reports can show where it came from.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(QString message = {}, int errorNumber = 0);

    virtual QString className() const { return QStringLiteral("RuntimeException"); }
    int errorNumber() const { return mErrorNumber; }
    const QString& message() const { return mMessage; }
    // Demangled frames, innermost first; empty when the platform gives none.
    const QStringList& stack() const { return mStack; }

    const char* what() const noexcept override { return mWhat.constData(); }

private:
    QString mMessage;
    int mErrorNumber;
    QStringList mStack;
    QByteArray mWhat;
};

#define VELMORA_DECLARE_EXCEPTION(Name, Base)                                                                \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        QString className() const override { return QStringLiteral(#Name); }                                \
    };

VELMORA_DECLARE_EXCEPTION(NilObjectException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(OutOfBoundsException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(TypeMismatchException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(IllegalCastException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(IOException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(KeyNotFoundException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(UnsupportedFormatException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(InvalidArgumentException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(XmlException, RuntimeException)
VELMORA_DECLARE_EXCEPTION(ThreadAlreadyRunningException, RuntimeException)

// Captures the current call stack as demangled frame texts, innermost first,
// skipping `skipFrames` frames of the caller's own machinery.
QStringList captureStack(int skipFrames = 0);
