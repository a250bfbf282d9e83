/*
 * Builds the bytes of an .ico file. For each requested size, icon_image renders the pixels with
 * draw and encodes them as bitmap data: a header, bottom-up BGRA rows, and an AND mask. ico_file
 * then writes the header, one directory entry per image giving its byte count and offset, and the
 * images in the same order. Every field is little-endian, written through put16 and put32.
 */
#include "ico_file.h"

#include "icon_art.h"

namespace quendo::icon {

namespace {

// Low byte first, keeping only 16 bits: 0x1234 becomes 34 12.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// BITMAPINFOHEADER, the colour rows bottom-up as BGRA, then the 1-bit AND mask
// (set where transparent, for readers that ignore alpha), rows padded to 4 bytes.
std::vector<std::uint8_t> icon_image(int size) {
    const auto pixels = draw(size);
    // One mask bit per pixel, rounded up to whole 32-bit words: size 48 gives (48+31)/32 = 1, so 4
    // bytes per row.
    const std::uint32_t mask_row = ((static_cast<std::uint32_t>(size) + 31) / 32) * 4;
    std::vector<std::uint8_t> out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(size) * 2);  // colour rows and mask rows
    put16(out, 1);                                     // planes
    put16(out, 32);                                    // bits per pixel
    put32(out, 0);                                     // BI_RGB
    // The size of the pixel data: at size 16, 16·16·4 = 1024 bytes plus 4·16 = 64 mask bytes, so
    // 1088.
    put32(out, static_cast<std::uint32_t>(size) * size * 4 + mask_row * size);
    for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and palette: unused
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) put32(out, pixels[static_cast<std::size_t>(y) * size + x]);
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(mask_row, 0);
        for (int x = 0; x < size; ++x)
            if ((pixels[static_cast<std::size_t>(y) * size + x] >> 24) == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> ico_file(const std::vector<int>& sizes) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : sizes) images.push_back(icon_image(size));

    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // icon
    put16(out, static_cast<unsigned>(sizes.size()));
    // The first image starts after the 6-byte header and 16 bytes per entry: 3 sizes put it at 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // A size byte cannot hold 256, so 0 stands for it.
        const auto dimension = static_cast<std::uint8_t>(sizes[i] == 256 ? 0 : sizes[i]);
        out.push_back(dimension);
        out.push_back(dimension);
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);   // planes
        put16(out, 32);  // bits per pixel
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        // Offsets advance in the same order in which the images are appended below.
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace quendo::icon
