/*
 * Serves files from one folder and keeps each one in memory after its first read. Pictures are
 * cached in a map of shared images. A missing picture leaves a null entry, which the next call
 * replaces by trying the file again. A text's entry is made before the read, so a failed read is
 * cached as empty and is not tried again. Masked pictures combine a plain picture with a mask's
 * grey levels and are stored under the plain picture's name.
 */
#include "app/BundleResources.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>

BundleResources::BundleResources(FolderItem folder) : mFolder(std::move(folder)) {}

FolderItem BundleResources::DefaultFolder() {
    return FolderItem(QCoreApplication::applicationDirPath()).Child(QStringLiteral("Resources"));
}

BundleResources& BundleResources::Shared() {
    // A function-local static, built on first use and reused for the rest of the run.
    static BundleResources resources(DefaultFolder());
    return resources;
}

BundleResources::Picture BundleResources::picture(const QString& name) {
    // The lookup inserts a null entry on a miss, which the next line treats as not loaded yet.
    Picture& cached = mPictures[name];
    if (cached) {
        return cached;
    }
    QFile file(mFolder.Child(name).AbsolutePath());
    QImage image;
    if (openRegularFileForReading(file) && image.load(&file, nullptr)) {
        cached = std::make_shared<const QImage>(std::move(image));
    }
    return cached;
}

BundleResources::Picture BundleResources::maskedPicture(const QString& name, const QString& maskName) {
    // A non-null entry under name is returned directly. This includes a masked result stored
    // earlier, or the plain picture if picture(name) cached it first.
    if (const auto found = mPictures.find(name); found != mPictures.end() && found->second) {
        return found->second;
    }
    Picture plain = picture(name);
    const Picture mask = picture(maskName);
    if (!plain || !mask) {
        // The plain picture is also returned null when it is missing itself.
        return plain; // without its mask the picture is shown unmasked
    }
    QImage masked = plain->convertToFormat(QImage::Format_ARGB32);
    // Only the area both images cover is changed. Pixels beyond the mask keep the alpha they got
    // from the conversion.
    for (int y = 0; y < masked.height() && y < mask->height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width() && x < mask->width(); ++x) {
            // Alpha is 255 minus the mask's grey level: black (0) gives 255, white (255) gives 0,
            // and grey 128 gives 127.
            pixels[x] =
                qRgba(qRed(pixels[x]), qGreen(pixels[x]), qBlue(pixels[x]), 255 - qGray(mask->pixel(x, y)));
        }
    }
    Picture result = std::make_shared<const QImage>(std::move(masked));
    // This replaces the plain image cached under name, so later picture(name) calls return the
    // masked one too.
    mPictures[name] = result;
    return result;
}

const QByteArray& BundleResources::text(const QString& name) {
    if (const auto found = mTexts.find(name); found != mTexts.end()) {
        return found->second;
    }
    // std::map references stay valid as entries are added, so returning this reference is valid
    // for the life of the resources.
    QByteArray& cached = mTexts[name];
    QFile file(mFolder.Child(name).AbsolutePath());
    if (openRegularFileForReading(file)) {
        cached = file.readAll();
    }
    return cached;
}
