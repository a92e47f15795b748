/*
 * Opens the byte sink for writing and writes the XML declaration.
 */
#include "core/XmlDocument.h"

XmlDocument::XmlDocument() : mWriter(&mSink) {
    mSink.open(QIODevice::WriteOnly);
    mWriter.writeStartDocument();
}
