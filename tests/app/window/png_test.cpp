/*
 * Writes a small picture to a PNG file, reads it back and compares the pixels, then feeds the
 * reader damaged, foreign and absent files and the writer an empty image. All files live in one
 * temporary folder, removed at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/window/Png.hpp"
#include "platform/core/AtomicFile.hpp"
#include "support/TestWorld.hpp"

TEST(Png, RoundTripsAndRefusesDamage) {
    const auto dir = svtest::MakeTempFolder("sv-png");
    sv::gl::Image img(5, 3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Red follows x and green follows y, so swapped or flipped axes would show. The
            // largest values are 4 * 50 = 200 and 2 * 100 = 200, which fit a byte.
            uint8_t* p = img.at(x, y);
            p[0] = uint8_t(x * 50);
            p[1] = uint8_t(y * 100);
            p[2] = 7;
        }
    std::string error;
    ASSERT_TRUE(app::WritePng(dir / "a.png", img, error)) << error;
    auto back = app::ReadPng(dir / "a.png", error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width, 5);
    ASSERT_EQ(back->height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(back->at(x, y)[0], img.at(x, y)[0]);
            EXPECT_EQ(back->at(x, y)[1], img.at(x, y)[1]);
            // The source has three channels, yet the picture read back has a fourth, filled as
            // opaque.
            EXPECT_EQ(back->at(x, y)[3], 255);
        }
    // A cut-off file and a file that is no picture give a reason, not a crash.
    {
        // Half of the file still starts with the PNG signature, unlike text.png.
        std::string bytes = *sv::ReadFile(dir / "a.png");
        std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        std::ofstream(dir / "text.png") << "hello";
    }
    EXPECT_FALSE(app::ReadPng(dir / "cut.png", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(app::ReadPng(dir / "text.png", error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);
    EXPECT_FALSE(app::ReadPng(dir / "missing.png", error));
    EXPECT_FALSE(app::WritePng(dir / "empty.png", sv::gl::Image(), error));
    std::filesystem::remove_all(dir);
}
