/*
 * FolderLoc builds the program's Documents and Preferences folders under the temporary home.
 * Asking with false returns the path without creating it; asking with true creates the folder at
 * that same path.
 */
#include "core/FolderLoc.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST(FolderLoc, ProgramFoldersLieInTheUsersFoldersAndAreMadeOnlyWhenAsked) {
    TempHome home;
    ASSERT_TRUE(home.isValid());
    const struct {
        FolderItem (*folder)(bool);
        QString expected;
    } cases[] = {
        {&FolderLoc::Documents, home.path() + "/Documents/Velmora"},
        {&FolderLoc::Preferences, home.path() + "/.config/Velmora"},
    };
    for (const auto& c : cases) {
        const FolderItem without = c.folder(false);
        EXPECT_EQ(without.AbsolutePath(), c.expected);
        EXPECT_FALSE(without.Exists());
        const FolderItem with = c.folder(true);
        // Creating the folder does not change which item is returned.
        EXPECT_EQ(with, without);
        EXPECT_TRUE(with.IsFolder()) << c.expected.toStdString();
    }
}
