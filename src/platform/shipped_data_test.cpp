/*
 * Drives the folder choice to each of its three outcomes, using a temporary install tree and the
 * running test program.
 */
#include "platform/shipped_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/test_support.h"

namespace {

TEST(ShippedData, FromTheBuildTreeAnInstallOrTheConfiguredPrefix) {
    platform::CTempFolder temp("tarnwick-share-");
    const std::string prefix = temp.Path() + "/opt";
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/tarnwick");
    // This tree has a bin folder but no share/tarnwick, so the lookup must fall through to the
    // configured prefix.
    std::filesystem::create_directories(temp.Path() + "/bare/bin");

    // The program files need not exist, as weakly_canonical accepts missing tails.
    EXPECT_EQ(platform::ShippedDataFolderFor(TARNWICK_BUILD_DIR "/tarnwick-cli"),
              TARNWICK_SOURCE_SHARE_DIR "/");
    EXPECT_EQ(platform::ShippedDataFolderFor(prefix + "/bin/tarnwick-cli"),
              prefix + "/share/tarnwick/");
    EXPECT_EQ(platform::ShippedDataFolderFor(temp.Path() + "/bare/bin/tarnwick-cli"),
              TARNWICK_SHARE_DIR "/");
    // This test program lies in the build tree.
    EXPECT_EQ(platform::ShippedDataFolder(), TARNWICK_SOURCE_SHARE_DIR "/");
}

}  // namespace
