#pragma once

#include <QString>

// A rename rule of the XML dictionary format: the entry stored under Key whose value
// is written as the element Type is written as an element called Name instead, with
// no "Key" attribute; an element called Name reads back as Type under Key. A rule
// with Type "Dictionary" and an empty Key names the root element.
class XMLKeys {
public:
    XMLKeys(QString name, QString key, QString type)
        : Name(std::move(name)), Key(std::move(key)), Type(std::move(type)) {}

    QString Name;
    QString Key;
    QString Type;
};
