#include "core/XmlDocument.h"

XmlDocument::XmlDocument() : mBuffer(&mText), mWriter(&mBuffer) {
    mBuffer.open(QIODevice::WriteOnly);
    mWriter.writeStartDocument();
}
