#pragma once

#include "platform/Color.h"
#include "platform/Currency.h"
#include "platform/FolderItem.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <variant>

class Dictionary;
// Dictionaries are shared by reference: a section handed out is the stored one.
using DictionaryPtr = std::shared_ptr<Dictionary>;

// A typed value as dictionaries hold it: nil, a number of one of several kinds, text,
// a date, a Boolean, a colour, a nested dictionary, a file reference, or any other
// shared object (which the settings writer leaves out).
//
// The to...() conversions follow the framework rules the program relies on: numbers
// convert between kinds (Double to integer drops the fraction and saturates), text
// converts to a number by its leading numeric part, nil converts to 0, "" or False.
// Converting an object to a number or text raises TypeMismatchException.
class Value {
public:
    enum class Kind {
        Nil,
        Int32,
        Int64,
        Single,
        Double,
        Currency,
        Date,
        String,
        Boolean,
        Color,
        Dictionary,
        FolderItem,
        Other,
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int value) : mData(int32_t(value)) {}
    Value(long value) : mData(int64_t(value)) {}
    Value(long long value) : mData(int64_t(value)) {}
    Value(float value) : mData(value) {}
    Value(double value) : mData(value) {}
    Value(bool value) : mData(value) {}
    Value(const QString& text) : mData(text) {}
    Value(const char* utf8) : mData(QString::fromUtf8(utf8)) {}
    Value(::Currency value) : mData(value) {}
    // An invalid date gives a nil value.
    Value(const QDateTime& date);
    Value(::Color color) : mData(color) {}
    // A null dictionary or a nil folder item gives a nil value.
    Value(DictionaryPtr dictionary);
    Value(const ::FolderItem& item);

    template <class T> static Value fromObject(std::shared_ptr<T> object) {
        Value value;
        if (object) {
            value.mData = Object{std::move(object), &typeid(T)};
        }
        return value;
    }

    Kind kind() const { return static_cast<Kind>(mData.index()); }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isNumber() const;

    int32_t toInt32() const;
    int64_t toInt64() const;
    float toSingle() const;
    double toDouble() const;
    ::Currency toCurrency() const;
    bool toBoolean() const;
    // Int as decimal digits, Single and Double in shortest round-trip form, Boolean as
    // "True"/"False", a date as "YYYY-MM-DD HH:MM:SS", a colour as "&h00RRGGBB", nil as "".
    QString toString() const;
    // The date; a null QDateTime for nil. Other kinds raise TypeMismatchException.
    QDateTime toDate() const;
    // The colour; an integer is taken as the colour value; nil is black.
    ::Color toColor() const;
    // The dictionary, or null when the value holds none.
    DictionaryPtr toDictionary() const;
    // The file reference, or a nil item when the value holds none.
    ::FolderItem toFolderItem() const;
    // The object, or null when the value holds no object of exactly that type.
    template <class T> std::shared_ptr<T> toObject() const {
        const auto* object = std::get_if<Object>(&mData);
        if (!object || *object->type != typeid(T)) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(object->pointer);
    }

    // Same kind and same content; dictionaries compare by their entries in order,
    // other objects by identity.
    bool operator==(const Value& other) const;

private:
    struct Object {
        std::shared_ptr<void> pointer;
        const std::type_info* type;

        bool operator==(const Object& other) const { return pointer == other.pointer; }
    };

    // The alternatives are in the order of Kind.
    std::variant<std::monostate, int32_t, int64_t, float, double, ::Currency, QDateTime, QString, bool, ::Color,
                 DictionaryPtr, ::FolderItem, Object>
        mData;
};
