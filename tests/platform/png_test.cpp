// The page as a PNG: every RGB565 value comes back from the file as it was,
// and a failed write says so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/png.h"
#include "support/png_read.h"

TEST(PagePng, EveryColourReadsBackAsThePagesValue) {
    // 307 200 pixels: every one of the 65 536 RGB565 values at least four
    // times, laid out so that neighbours differ in all three components.
    std::vector<uint16_t> page(PageWidth * PageHeight);
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint16_t>(i * 40503u);
    char path[] = "/tmp/droidmaze-png-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    std::FILE* file = fdopen(fd, "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(WritePagePngTo(file, page.data()));
    ASSERT_EQ(std::fclose(file), 0);

    pngread::Image image;
    ASSERT_TRUE(pngread::Read(path, image));
    unlink(path);
    ASSERT_EQ(image.width, PageWidth);
    ASSERT_EQ(image.height, PageHeight);
    for (std::size_t i = 0; i < page.size(); ++i)
        ASSERT_EQ(image.pixels[i], page[i]) << "pixel " << i % PageWidth << "," << i / PageWidth;
}

TEST(PagePng, AFileThatCannotBeWrittenFails) {
    std::vector<uint16_t> page(PageWidth * PageHeight, 0x1234);
    std::FILE* file = std::fopen("/dev/null", "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(WritePagePngTo(file, page.data()));
    std::fclose(file);
}
