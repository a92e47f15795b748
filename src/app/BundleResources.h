#pragma once

#include "platform/FolderItem.h"

#include <QByteArray>
#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <utility>

// The pictures, tutorial sessions and help archive kept in the "Resources" folder beside the executable.
// Each is loaded at its first use and kept for the run. A picture that is missing is looked for again at the
// next call; a text is read at most once, whatever came of it. A name that is no regular file (a pipe, a
// device) counts as missing and is never opened for reading. Main thread only.
class BundleResources {
public:
    using Picture = std::shared_ptr<const QImage>;

    // The resources in folder; the folder need not exist.
    explicit BundleResources(FolderItem folder);

    // The "Resources" folder beside the running executable.
    static FolderItem DefaultFolder();
    // The program's resources, from DefaultFolder.
    static BundleResources& Shared();

    // Pictures, null when missing or unreadable. Icon, Preliminary and the two slider thumbs take their
    // transparency from their masks (black opaque, white clear).
    Picture Icon() { return maskedPicture(QStringLiteral("Icon.png"), QStringLiteral("IconMask.png")); }
    Picture IconMask() { return picture(QStringLiteral("IconMask.png")); }
    Picture Preliminary() {
        return maskedPicture(QStringLiteral("Preliminary.png"), QStringLiteral("PreliminaryMask.png"));
    }
    Picture PreliminaryMask() { return picture(QStringLiteral("PreliminaryMask.png")); }
    Picture StartFlag() { return picture(QStringLiteral("StartFlag.png")); }
    Picture EndFlag() { return picture(QStringLiteral("EndFlag.png")); }
    Picture SliderMacImage() {
        return maskedPicture(QStringLiteral("SliderMacImage.png"), QStringLiteral("SliderMacMask.png"));
    }
    Picture SliderMacDisabled() {
        return maskedPicture(QStringLiteral("SliderMacDisabled.png"), QStringLiteral("SliderMacMask.png"));
    }
    Picture SliderMacMask() { return picture(QStringLiteral("SliderMacMask.png")); }
    // The two slider thumbs, enabled first: the sliders' program pictures.
    std::pair<Picture, Picture> SliderThumbPictures() { return {SliderMacImage(), SliderMacDisabled()}; }

    // The files' bytes as they stand; empty when the file could not be read.
    const QByteArray& AdvancedReviewTutorial() {
        return text(QStringLiteral("Advanced Review Tutorial.grr"));
    }
    const QByteArray& ComparisonReviewTutorialLastSession() {
        return text(QStringLiteral("Comparison Review Tutorial Last Run.grr"));
    }
    const QByteArray& VelmoraHelp() { return text(QStringLiteral("Velmora Help.hxz")); }

private:
    Picture picture(const QString& name);
    Picture maskedPicture(const QString& name, const QString& maskName);
    const QByteArray& text(const QString& name);

    FolderItem mFolder;
    std::map<QString, Picture> mPictures;
    std::map<QString, QByteArray> mTexts;
};
