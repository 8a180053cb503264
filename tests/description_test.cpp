/*
 * Checks the binary window description written by forms::writeDescription and read by
 * forms::readDescription, using the Kovrel design built around eight fake frame streams. Round
 * trips, stored settings, control order and the exact byte layout of an image record are checked
 * first. Damaged copies then go to the reader: each targeted corruption must raise
 * DescriptionError carrying a given message, every truncation must be rejected, and every
 * single-byte change must either read or raise DescriptionError. Offsets are found by searching
 * for names such as "Image1" and walking records by their length words.
 */
#include "description.h"
#include "kovreldesign.h"

#include "designfigures.h"
#include "rowname.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using forms::ControlDescription;
using forms::ControlType;
using forms::DescriptionError;
using Bytes = std::vector<std::byte>;

// Stand-ins for the frames' JPEG streams: the format carries them without looking inside.
std::vector<Bytes> fakeFrames()
{
    // Frame i is 10 + i bytes, each holding i, so frames differ in length and content and a
    // misplaced frame shows in the comparisons.
    std::vector<Bytes> frames;
    for (int i = 1; i <= kovrel::frameCount; ++i)
        frames.emplace_back(static_cast<std::size_t>(10 + i), static_cast<std::byte>(i));
    return frames;
}

Bytes fakeDescription()
{
    return forms::writeDescription(kovrel::windowDesign(fakeFrames()));
}

std::size_t find(const Bytes &bytes, std::string_view text, std::size_t from = 0)
{
    const auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                                text.begin(), text.end(),
                                [](std::byte b, char c) { return b == static_cast<std::byte>(c); });
    // When the text is missing the failure is recorded and bytes.size() comes back.
    EXPECT_NE(it, bytes.end()) << text;
    return static_cast<std::size_t>(it - bytes.begin());
}

std::uint32_t read32(const Bytes &bytes, std::size_t at)
{
    std::uint32_t value;
    // Copies four bytes at `at` into a value in the host's byte order; memcpy keeps unaligned
    // offsets valid, and callers must pass offsets with four bytes left.
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void write32(Bytes &bytes, std::size_t at, std::uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

TEST(Description, WhatIsWrittenReadsBackTheSame)
{
    const ControlDescription design = kovrel::windowDesign(fakeFrames());
    EXPECT_EQ(forms::readDescription(forms::writeDescription(design)), design);
}

TEST(Description, TitleIsExactly184CharactersWithEveryRunOfSpaces)
{
    const auto window = forms::readDescription(fakeDescription());
    ASSERT_TRUE(window.caption.has_value());
    EXPECT_EQ(*window.caption, designedTitle);
    EXPECT_EQ(window.caption->size(), 184u);
    // Offsets follow the title's layout: 18 leading spaces, a run of 18 from 54, a run of 22 from
    // 142, and 'C' as the last character.
    EXPECT_EQ(window.caption->find_first_not_of(' '), 18u);
    EXPECT_EQ(window.caption->substr(54, 18), std::string(18, ' '));
    EXPECT_EQ(window.caption->substr(142, 22), std::string(22, ' '));
    EXPECT_EQ(window.caption->back(), 'C');
}

// Every setting of the window and its controls as it is read back, in the figures of the layout:
// twips at 15 to the pixel.
TEST(Description, StoredSettingsAreThoseOfTheLayout)
{
    const auto window = forms::readDescription(fakeDescription());
    EXPECT_EQ(window.name, "Kovrel");
    EXPECT_EQ(window.clientSize, (forms::Size{15000, 7500}));
    EXPECT_EQ(window.borderStyle, 1);
    EXPECT_EQ(window.controlBox, false);
    EXPECT_EQ(window.minButton, false);
    EXPECT_EQ(window.maxButton, false);
    EXPECT_EQ(window.startUpPosition, 1);
    ASSERT_EQ(window.controls.size(), 9u);

    const auto &picture = window.controls[0];
    EXPECT_EQ(picture.type, ControlType::PictureBox);
    // Twips at 15 per pixel: 15480 x 11535 is the 1032 x 769 pixel box, and 15000 x 7500 is the
    // 1000 x 500 window.
    EXPECT_EQ(picture.bounds, (forms::Bounds{0, 0, 15480, 11535}));
    EXPECT_EQ(picture.scale, (forms::Scale{0.0f, 0.0f, 14.9550037f, 14.9250040f}));
    EXPECT_EQ(picture.tabIndex, 0);
    ASSERT_EQ(picture.controls.size(), 1u);

    const auto &timer = picture.controls[0];
    EXPECT_EQ(timer.type, ControlType::Timer);
    EXPECT_EQ(timer.interval, 500);
    EXPECT_EQ(timer.enabled, true);

    for (std::size_t place = 1; place <= 8; ++place) {
        const auto &image = window.controls[place];
        EXPECT_EQ(image.type, ControlType::Image) << place;
        EXPECT_EQ(image.bounds, (forms::Bounds{0, 0, 15000, 7500})) << place;
        EXPECT_EQ(image.visible, false) << place;
    }
}

TEST(Description, ControlsComeInTheirStoredOrder)
{
    const auto window = forms::readDescription(fakeDescription());
    ASSERT_EQ(window.controls.size(), 9u);
    const auto &picture = window.controls[0];
    EXPECT_EQ(picture.name, "Picture1");
    ASSERT_EQ(picture.controls.size(), 1u);
    EXPECT_EQ(picture.controls[0].name, "Timer1");
    for (int place = 1; place <= 8; ++place) {
        const auto &image = window.controls[static_cast<std::size_t>(place)];
        // Images are stored in descending index: place 1 is Image1(8) with the eighth frame, place
        // 8 is Image1(1) with the first.
        EXPECT_EQ(forms::controlLabel(image), "Image1(" + std::to_string(9 - place) + ")");
        EXPECT_EQ(image.picture, fakeFrames()[static_cast<std::size_t>(8 - place)]);
    }
}

// An image control's record, byte for byte.
TEST(Description, ImageRecordLayout)
{
    ControlDescription image;
    image.type = ControlType::Image;
    image.number = 3;
    image.name = "Image1";
    image.arrayIndex = 5;
    image.index = 5;
    image.picture = Bytes(1000, std::byte{0xAB});
    image.bounds = forms::Bounds{0, 0, 15000, 7500};
    image.visible = false;

    const Bytes record = forms::writeRecord(image);
    const std::uint32_t jpegLength = 1000;
    // For a 1000-byte picture the record is 1045 bytes: a 4-byte length word with its top bit set,
    // 17 head bytes up to offset 21, a length of 1008 at 21, four magic bytes at 25, the picture's
    // own length 1000 at 29, the picture from 33 and 12 tail bytes, 33 + 1000 + 12 = 1045.
    ASSERT_EQ(record.size(), jpegLength + 45);
    EXPECT_EQ(read32(record, 0), 0x8000'0000u | (jpegLength + 45));
    const std::uint8_t head[]
        = {3, 5, 0, 6, 0, 'I', 'm', 'a', 'g', 'e', '1', 0, 0x18, 0x01, 5, 0, 0x02};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), record.begin() + 4,
                           [](std::uint8_t a, std::byte b) { return std::byte{a} == b; }));
    EXPECT_EQ(read32(record, 21), jpegLength + 8);
    const std::uint8_t magic[] = {0x6C, 0x74, 0, 0};
    EXPECT_EQ(std::memcmp(record.data() + 25, magic, 4), 0);
    EXPECT_EQ(read32(record, 29), jpegLength);
    const std::size_t after = 33 + jpegLength;
    const std::uint8_t tail[] = {0x03, 0, 0, 0, 0, 0x98, 0x3A, 0x4C, 0x1D, 0x08, 0, 0xFF};
    EXPECT_EQ(std::memcmp(record.data() + after, tail, sizeof tail), 0);
}

// The codes between records: 0x03 before Image1(8), right after the 0x02 that closes the
// picture box's list, 0x03 between images, and 0x02 0x04 after the last.
TEST(Description, ListCodesAroundTheImageRecords)
{
    const Bytes bytes = fakeDescription();
    // The name sits 9 bytes into its record, after the length word and the 5 bytes before it, so
    // subtracting 9 gives the record's start.
    std::size_t at = find(bytes, "Image1") - 9;
    EXPECT_EQ(bytes[at - 2], std::byte{0x02});
    EXPECT_EQ(bytes[at - 1], std::byte{0x03});
    for (int place = 1; place <= 8; ++place) {
        // Only the low 31 bits give the record length; the top bit is set in the image records'
        // length words.
        at += read32(bytes, at) & 0x7fff'ffffu;
        EXPECT_EQ(bytes[at], std::byte{static_cast<std::uint8_t>(place < 8 ? 0x03 : 0x02)})
            << "after place " << place;
        ++at;
    }
    EXPECT_EQ(bytes[at], std::byte{0x04});
    // The closing 0x04 must be the description's last byte.
    EXPECT_EQ(at + 1, bytes.size());
}

struct Corruption
{
    const char *name;
    std::function<void(Bytes &)> damage;
    const char *message; // a part of what the error must say
};

std::size_t firstImageRecord(const Bytes &b)
{
    return find(b, "Image1") - 9;
}

// Offsets in the first image record follow ImageRecordLayout: the name at +9, its zero byte at
// +15, the control type at +16, the first property code at +17, the index property at +18, and the
// list code just before the record at -1.
const Corruption corruptionTable[] = {
    {"WrongMagic", [](Bytes &b) { b[0] = std::byte{'X'}; }, "magic"},
    {"WrongVersion", [](Bytes &b) { b[4] = std::byte{9}; }, "version 9"},
    {"RecordLengthTooLong",
     [](Bytes &b) { write32(b, firstImageRecord(b), read32(b, firstImageRecord(b)) + 1); },
     "gives its length"},
    {"RecordLengthTooShort",
     [](Bytes &b) { write32(b, firstImageRecord(b), read32(b, firstImageRecord(b)) - 1); },
     "gives its length"},
    {"RecordLengthBeyondTheEnd",
     [](Bytes &b) { write32(b, firstImageRecord(b), 0x8000'0000u | 0x7fff'0000u); }, "truncated"},
    {"WrongPictureMagic", [](Bytes &b) { b[find(b, "lt")] = std::byte{'X'}; }, "magic"},
    {"PictureLengthsDisagree",
     [](Bytes &b) {
         const std::size_t magic = find(b, "lt");
         // The inner picture length sits four bytes after the magic; adding one breaks its match
         // with the enclosing length.
         write32(b, magic + 4, read32(b, magic + 4) + 1);
     },
     "does not match"},
    {"UnknownPropertyCode",
     [](Bytes &b) { b[firstImageRecord(b) + 4 + 1 + 2 + 2 + 7 + 1] = std::byte{0x77}; },
     "unknown property code 119"},
    {"UnknownControlType", [](Bytes &b) { b[firstImageRecord(b) + 16] = std::byte{0x55}; },
     "unknown control type 85"},
    {"IndexPropertyDiffersFromArrayIndex",
     [](Bytes &b) { b[firstImageRecord(b) + 18] = std::byte{3}; }, "differs from its array index"},
    {"NameWithoutItsZeroByte", [](Bytes &b) { b[firstImageRecord(b) + 15] = std::byte{'!'}; },
     "zero byte"},
    {"BadListCode", [](Bytes &b) { b[firstImageRecord(b) - 1] = std::byte{0x07}; }, "list code 7"},
    {"NoEndCode", [](Bytes &b) { b.back() = std::byte{0x02}; }, "end with code 4"},
    {"BytesAfterTheEnd", [](Bytes &b) { b.push_back(std::byte{0}); }, "1 bytes follow"},
    {"TwoImagesWithOneIndex",
     [](Bytes &b) {
         // Searching from 20 bytes into the first record finds the second image's name; the first
         // record is Image1(8), so both records then claim index 8, each consistently with itself.
         const std::size_t second = find(b, "Image1", firstImageRecord(b) + 20) - 9;
         b[second + 5] = std::byte{8};  // array index
         b[second + 18] = std::byte{8}; // index property
     },
     "appears twice"},
    {"WindowScaleModeOtherThanPixels",
     [](Bytes &b) { b[find(b, std::string_view("\x09\x03\x0A", 3)) + 1] = std::byte{1}; },
     "the scale mode of Kovrel is 1, not 3"},
    {"PictureBoxScaleModeOtherThanTheUserScale",
     [](Bytes &b) { b[find(b, std::string_view("\x09\x00\x0B", 3)) + 1] = std::byte{3}; },
     "the scale mode of Picture1 is 3, not 0"},
    {"ScaleWidthNotANumber",
     [](Bytes &b) {
         const float nan = std::numeric_limits<float>::quiet_NaN();
         // Overwrites the picture box's scale width, 3 + 8 bytes past the found sequence, with a
         // NaN that must be refused.
         std::memcpy(b.data() + find(b, std::string_view("\x09\x00\x0B", 3)) + 3 + 8, &nan, 4);
     },
     "not a number within +-1e30"},
    {"ScaleHeightBeyond1e30",
     [](Bytes &b) {
         const float huge = 2e30f;
         std::memcpy(b.data() + find(b, std::string_view("\x09\x00\x0B", 3)) + 3 + 12, &huge, 4);
     },
     "not a number within +-1e30"},
    {"TimerNamedLikeTheImageArray",
     [](Bytes &b) { std::memcpy(b.data() + find(b, "Timer1"), "Image1", 6); },
     "stands for two controls"},
};

class CorruptionTable : public testing::TestWithParam<Corruption>
{
};

TEST_P(CorruptionTable, IsRejectedWithAClearMessage)
{
    Bytes bytes = fakeDescription();
    GetParam().damage(bytes);
    // FAIL is reached only if the damaged bytes read without throwing; any exception other than
    // DescriptionError escapes the catch and fails the test as well.
    try {
        forms::readDescription(bytes);
        FAIL() << "read a damaged description";
    } catch (const DescriptionError &error) {
        // Only the row's message has to appear inside what(), so wording around it may change.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Description, CorruptionTable, testing::ValuesIn(corruptionTable),
                         RowName());

TEST(Description, EveryTruncationIsRejected)
{
    const Bytes bytes = fakeDescription();
    // Every prefix, from empty to one byte short, must throw; the span hands the reader the prefix
    // without a copy.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(forms::readDescription(std::span(bytes).first(length)), DescriptionError)
            << "cut to " << length << " bytes";
}

// Any single damaged byte is either read or rejected; the reader never reads outside the bytes
// (the sanitizer build checks that) and never fails another way.
TEST(Description, EverySingleByteChangeIsReadOrRejected)
{
    const Bytes good = fakeDescription();
    for (std::size_t at = 0; at < good.size(); ++at) {
        // Seven values at every offset; there is no expectation here, so the test fails only on an
        // exception other than DescriptionError or a crash.
        for (int value : {0x00, 0x01, 0x02, 0x03, 0x7f, 0x80, 0xff}) {
            Bytes bytes = good;
            bytes[at] = static_cast<std::byte>(value);
            try {
                forms::readDescription(bytes);
            } catch (const DescriptionError &) {
            }
        }
    }
}

} // namespace
