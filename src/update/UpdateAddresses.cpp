/*
 * IsHttp tests only the text's prefix, while WebPage parses the address strictly and lets through
 * nothing but a web address.
 */
#include "update/UpdateAddresses.h"

#include "platform/RuntimeException.h"

bool UpdateAddresses::IsHttp(const QString& address) {
    return address.startsWith(QLatin1String("http:"), Qt::CaseInsensitive);
}

QUrl UpdateAddresses::WebPage(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme(); // lower case
    // An invalid parse, any scheme other than http or https (file, for one), or an empty host
    // raises.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        throw InvalidArgumentException(QStringLiteral("The update's address is no web address: ") + address);
    }
    return url;
}
