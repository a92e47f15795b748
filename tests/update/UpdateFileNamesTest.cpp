#include "update/UpdateFileNames.h"

#include "support/GTestPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateFileNamesTest, TheNameFromTheAddressStaysInsideTheFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/dl/Velmora%202.1.zip", "Velmora 2.1.zip"},
        {"http://h/dl/Velmora.zip?from=menu&x=/y", "Velmora.zip"},
        {"http://h/dl/Velmora.zip#part", "Velmora.zip"},
        {"http://h/dl/it%27s.zip", "it's.zip"},
        {"http://h/..%2F..%2Fx", "update.zip"},
        {"http://h/dl/a%2Fb.zip", "update.zip"},
        {"http://h/dl/", "update.zip"},
        {"http://h", "update.zip"},
        {"http://h/dl/..", "update.zip"},
        {"http://h/dl/%2E%2E", "update.zip"},
        {"http://h/dl/.", "update.zip"},
        {"http://h/dl/x%00.zip", "update.zip"},
    };
    for (const auto& [url, name] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(UpdateFileNames::DownloadFileName(url), name);
    }
}

TEST(UpdateFileNamesTest, ThePackageReplacesOnlyTheNamesExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/T/Velmora 2.1.zip", "/tmp/T/Velmora 2.1.deb"},
        {"/home/u/x.d/update", "/home/u/x.d/update.deb"},
        {"/home/u/x.d/a.tar.zip", "/home/u/x.d/a.tar.deb"},
        {"/home/u/x.d/.zip", "/home/u/x.d/.zip.deb"},
    };
    for (const auto& [archive, package] : cases) {
        SCOPED_TRACE(archive);
        EXPECT_EQ(UpdateFileNames::PackageFile(FolderItem(archive)).AbsolutePath(), package);
    }
}

} // namespace
