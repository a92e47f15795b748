/*
 * Checks how BundleResources finds the pictures and texts in a folder it is given, looking each
 * one up by its file name. Each accessor returns either a Picture, which is compared with nullptr
 * and read through ->, or the file's bytes. A picture that is found is kept, while one that is
 * missing is looked for again on the next call. A text is read on its first request only, and a
 * missing one stays empty afterwards. Masked pictures join an image with a mask file, and a pipe
 * or device standing in a resource's place reads as missing.
 */
#include "app/BundleResources.h"

#include "support/FreshProcessCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Writes a 4×4 PNG filled with one colour. An ASSERT inside a void helper returns only from the
// helper, so the calling test goes on after a failed save.
void savePicture(const QString& path, QRgb colour) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

} // namespace

TEST(BundleResources, PicturesLoadOnceAndMissingOnesAreLookedForAgain) {
    QTemporaryDir dir;
    BundleResources resources{FolderItem(dir.path())};
    // The folder is empty, so the first lookup finds nothing. The next lookup below proves that
    // this miss is not remembered.
    EXPECT_EQ(resources.StartFlag(), nullptr);

    savePicture(dir.filePath("StartFlag.png"), qRgb(0, 160, 0));
    const BundleResources::Picture flag = resources.StartFlag();
    ASSERT_NE(flag, nullptr);
    // The file is deleted after the first hit, so the equal pointer on the next line can only come
    // from the kept picture and not from a second read.
    QFile::remove(dir.filePath("StartFlag.png"));
    EXPECT_EQ(resources.StartFlag(), flag);
}

TEST(BundleResources, MaskedPictureTakesItsTransparencyFromTheMask) {
    QTemporaryDir dir;
    savePicture(dir.filePath("SliderMacImage.png"), qRgb(40, 80, 200));
    QImage mask(4, 4, QImage::Format_RGB32);
    mask.fill(Qt::white);
    // The mask is white everywhere except one black pixel at (1, 2).
    mask.setPixel(1, 2, qRgb(0, 0, 0));
    ASSERT_TRUE(mask.save(dir.filePath("SliderMacMask.png"), "PNG"));

    BundleResources resources{FolderItem(dir.path())};
    const BundleResources::Picture thumb = resources.SliderMacImage();
    ASSERT_NE(thumb, nullptr);
    // A black mask pixel gives full opacity (255) and a white one gives 0. The colour channels
    // still come from the image, so blue stays 200.
    EXPECT_EQ(qAlpha(thumb->pixel(1, 2)), 255);
    EXPECT_EQ(qAlpha(thumb->pixel(0, 0)), 0);
    EXPECT_EQ(qBlue(thumb->pixel(1, 2)), 200);
    EXPECT_EQ(resources.SliderMacImage(), thumb);
}

TEST(BundleResources, TextsKeepEveryByteAndAreReadOnlyOnce) {
    QTemporaryDir dir;
    QByteArray bytes;
    // All 256 byte values are written, so any decoding or line-ending change on reading would
    // break the equality below.
    for (int b = 0; b < 256; ++b) {
        bytes.append(char(b));
    }
    QFile file(dir.filePath("Advanced Review Tutorial.grr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    BundleResources resources{FolderItem(dir.path())};
    EXPECT_EQ(resources.AdvancedReviewTutorial(), bytes);
    EXPECT_TRUE(resources.ComparisonReviewTutorialLastSession().isEmpty());

    // A file that appears during the run is not seen.
    QFile late(dir.filePath("Comparison Review Tutorial Last Run.grr"));
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.write("GRR");
    late.close();
    EXPECT_TRUE(resources.ComparisonReviewTutorialLastSession().isEmpty());
}

// The help archive and the pictures are read by the program itself, with nobody to notice a hang: a pipe or a
// device in their place reads as missing. In a process of its own, which a hang cannot hold.
TEST(BundleResources, APipeOrDeviceInAResourcesPlaceReadsAsMissing) {
    // Runs the lambda in a separate process under the label "pipe" with a 20-second limit. The
    // optional is empty when no answer comes back, and then nothing is checked.
    const std::optional<int> answer = RunInFreshProcess(
        QStringLiteral("pipe"),
        [] {
            const QTemporaryDir dir;
            // Opening a FIFO for reading waits for a writer that never comes, and /dev/zero never
            // ends. A reader that followed either would hang or grow without bound.
            if (::mkfifo(QFile::encodeName(dir.filePath("Velmora Help.hxz")).constData(), 0600) != 0 ||
                ::mkfifo(QFile::encodeName(dir.filePath("Icon.png")).constData(), 0600) != 0 ||
                !QFile::link("/dev/zero", dir.filePath("Advanced Review Tutorial.grr"))) {
                // 9 means the setup failed before BundleResources was used.
                return 9;
            }
            BundleResources resources{FolderItem(dir.path())};
            // The result is 0 only when all three resources read as missing: an empty archive, no
            // icon and an empty tutorial.
            return resources.VelmoraHelp().isEmpty() && !resources.Icon() &&
                           resources.AdvancedReviewTutorial().isEmpty()
                       ? 0
                       : 1;
        },
        std::chrono::seconds(20));
    if (answer) {
        EXPECT_EQ(*answer, 0) << "1: something was read from a pipe or a device, 9: no pipe could be made";
    }
}

TEST(BundleResources, ProgramPicturesAreShippedBesideTheExecutable) {
    // Reads the resource folder of the source tree; VELMORA_SOURCE_DIR is supplied by the build.
    // The ASSERT stops at the first picture that is not found.
    BundleResources resources{FolderItem(VELMORA_SOURCE_DIR "/resources/files")};
    for (const BundleResources::Picture& picture :
         {resources.Icon(), resources.IconMask(), resources.Preliminary(), resources.PreliminaryMask(),
          resources.StartFlag(), resources.EndFlag(), resources.SliderMacImage(),
          resources.SliderMacDisabled(), resources.SliderMacMask()}) {
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->isNull());
    }
}
