/*
 * Gives gtest PrintTo overloads, so that failing assertions show QByteArray, QString and Value
 * contents as quoted text.
 */
#pragma once

#include "platform/Dictionary.h"
#include "platform/Value.h"

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable failure messages for Qt texts and dictionary values.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << '"' << bytes.toStdString() << '"'; }
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// A dictionary prints as {key: value, ...}, and each value goes through this same function, so
// nested dictionaries recurse; other plain kinds print their enum number and their text, as kind N
// "text".
inline void PrintTo(const Value& value, std::ostream* out) {
    switch (value.kind()) {
    case Value::Kind::Dictionary: {
        const DictionaryPtr dictionary = value.toDictionary();
        *out << '{';
        for (int i = 0; i < dictionary->Count(); ++i) {
            *out << (i ? ", " : "") << dictionary->Key(i).toStdString() << ": ";
            PrintTo(dictionary->Value(i), out);
        }
        *out << '}';
        return;
    }
    case Value::Kind::FolderItem:
        *out << "FolderItem(" << value.toFolderItem().AbsolutePath().toStdString() << ')';
        return;
    case Value::Kind::Other:
        *out << "<object>";
        return;
    default:
        *out << "kind " << static_cast<int>(value.kind()) << " \"" << value.toString().toStdString() << '"';
    }
}
