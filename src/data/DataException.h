#pragma once

#include "platform/RuntimeException.h"

// Raised by a session reader that recognised a file but cannot use its data. The
// message is meant for the user: the shell shows it as it stands.
class DataException : public RuntimeException {
public:
    explicit DataException(QString message, int errorNumber = -1)
        : RuntimeException(std::move(message), errorNumber) {}

    QString className() const override { return QStringLiteral("DataException"); }
};
