#pragma once

#include <QString>
#include <QUrl>

// What the update does with an address that the update service sent. The address comes over the network, and
// the system's opener opens anything (a local file, a desktop entry) with whatever handles it, so only a web
// page may be handed to it.
namespace UpdateAddresses {

// An address the program fetches itself: one that begins with "http:", in any letter case.
bool IsHttp(const QString& address);

// The address as a web page for the browser: an http or https address with a host. Raises
// InvalidArgumentException for any other, which the check reports as its error.
QUrl WebPage(const QString& address);

} // namespace UpdateAddresses
