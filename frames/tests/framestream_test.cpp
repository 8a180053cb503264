// The form of the committed JPEG streams, segment by segment.

#include "committedframes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// One marker segment as headerSegments reads it; the SOI entry is made by hand with offset 0, no
// payload and length 0.
struct Segment
{
    std::uint8_t marker = 0;
    size_t offset = 0;                 // of the 0xFF that starts it
    std::vector<std::uint8_t> payload; // after the length field
    // For example, the APP0 length of 16 leaves the 14 payload bytes that the JFIF test compares.
    int length = 0;                    // as stored: payload + 2
};

// Splits the stream up to and including the start of scan; the entropy-coded data and what
// follows are left to the caller.
std::vector<Segment> headerSegments(const std::vector<std::uint8_t> &s, size_t &scanData)
{
    std::vector<Segment> segments;
    // A stream that does not open with SOI gives no segments and leaves scanData untouched.
    if (s.size() < 2 || s[0] != 0xFF || s[1] != 0xD8)
        return segments;
    segments.push_back({0xD8, 0, {}, 0});
    size_t i = 2;
    // Each pass needs the marker and both length bytes in range and a 0xFF at i; fill bytes or any
    // other byte end the walk.
    while (i + 4 <= s.size() && s[i] == 0xFF) {
        Segment seg;
        seg.marker = s[i + 1];
        seg.offset = i;
        // Big-endian, and it counts its own two bytes but not the marker.
        seg.length = s[i + 2] << 8 | s[i + 3];
        // A length too small to hold itself, or one running past the end, drops this segment and
        // leaves scanData at its marker.
        if (seg.length < 2 || i + 2 + size_t(seg.length) > s.size())
            break;
        // The payload runs from i + 4 to i + 2 + length, so it holds length - 2 bytes.
        seg.payload.assign(s.begin() + long(i + 4), s.begin() + long(i + 2 + size_t(seg.length)));
        i += 2 + size_t(seg.length);
        segments.push_back(seg);
        // SOS is the last header segment, so i now points at the first byte of entropy-coded data.
        if (seg.marker == 0xDA)
            break;
    }
    scanData = i;
    return segments;
}

// Reads a big-endian 16-bit value from p[at] and p[at + 1]; both must lie inside p.
int word(const std::vector<std::uint8_t> &p, size_t at)
{
    return p[at] << 8 | p[at + 1];
}

// The typical tables of T.81 Annex K.3 as libjpeg builds them for jpeg_set_defaults: the
// counts of codes of each length (checked against Annex K below) and the symbols.
struct HuffmanTable
{
    std::array<std::uint8_t, 16> counts{};
    std::vector<std::uint8_t> symbols;
};

HuffmanTable libjpegStandard(int index, bool ac)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // libjpeg needs the error manager in place before jpeg_create_compress.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // jpeg_set_defaults needs the input colour space set first.
    info.in_color_space = JCS_RGB;
    info.input_components = 3;
    jpeg_set_defaults(&info);
    const JHUFF_TBL *t = ac ? info.ac_huff_tbl_ptrs[index] : info.dc_huff_tbl_ptrs[index];
    HuffmanTable table;
    int total = 0;
    for (int i = 0; i < 16; ++i) {
        // libjpeg leaves bits[0] unused; bits[k] counts the codes of length k, so bits[1..16] fill
        // counts[0..15].
        table.counts[size_t(i)] = t->bits[i + 1];
        total += t->bits[i + 1];
    }
    // Exactly as many symbols as there are codes, in code order.
    table.symbols.assign(t->huffval, t->huffval + total);
    // Destroying the compressor frees its tables, so they are copied before this call.
    jpeg_destroy_compress(&info);
    return table;
}

class FrameStream : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        segments = headerSegments(CommittedFrames::stream(GetParam()), scanData);
        // A fatal failure here keeps each test body from running, so the bodies may index segments
        // 0 to 9 freely.
        ASSERT_EQ(segments.size(), 10u) << "SOI, APP0, 2 DQT, SOF0, 4 DHT, SOS";
    }

    std::vector<Segment> segments;
    size_t scanData = 0;
};

std::string frameName(const testing::TestParamInfo<int> &info)
{
    return "frame" + std::to_string(info.param);
}

} // namespace

TEST_P(FrameStream, DecodesToOneThousandByFiveHundred)
{
    const RgbImage &picture = CommittedFrames::picture(GetParam());
    EXPECT_EQ(picture.width(), 1000);
    EXPECT_EQ(picture.height(), 500);
}

TEST_P(FrameStream, MarkerSegmentsComeInOrderWithTheirLengths)
{
    const std::array<std::pair<int, int>, 10> expected{{{0xD8, 0},
                                                        {0xE0, 16},
                                                        {0xDB, 67},
                                                        {0xDB, 67},
                                                        {0xC0, 17},
                                                        {0xC4, 31},
                                                        {0xC4, 181},
                                                        {0xC4, 31},
                                                        {0xC4, 181},
                                                        {0xDA, 12}}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(segments[i].marker, expected[i].first) << "segment " << i;
        EXPECT_EQ(segments[i].length, expected[i].second) << "segment " << i;
    }
    // The header adds up to 2 + 18 + 2 * 69 + 19 + 2 * 33 + 2 * 183 + 14 = 623 bytes.
    EXPECT_EQ(scanData, 623u);
}

TEST_P(FrameStream, JfifHeaderIsVersion101AtOneHundredDotsPerInchWithoutThumbnail)
{
    const auto &p = segments[1].payload;
    // Identifier with its NUL, version 1.01, units 1 (dots per inch), both densities 100, and a 0
    // by 0 thumbnail.
    const std::vector<std::uint8_t> expected{'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 100, 0, 100, 0, 0};
    EXPECT_EQ(p, expected);
}

TEST_P(FrameStream, QuantisationTablesZeroAndOneHoldOnlyOnes)
{
    for (int t = 0; t < 2; ++t) {
        const auto &p = segments[size_t(2 + t)].payload;
        // The high nibble 0 gives 8-bit entries, and the low nibble is the table number; the 64
        // entries follow, so the length is 2 + 1 + 64 = 67.
        EXPECT_EQ(p[0], t) << "8-bit precision, table " << t;
        for (size_t i = 1; i < p.size(); ++i)
            EXPECT_EQ(p[i], 1) << "table " << t << " entry " << i - 1;
    }
}

TEST_P(FrameStream, FrameHeaderIsBaselineFourTwoZero)
{
    const auto &p = segments[4].payload;
    EXPECT_EQ(p[0], 8);
    // SOF stores the height before the width.
    EXPECT_EQ(word(p, 1), 500);
    EXPECT_EQ(word(p, 3), 1000);
    // Three components: component 1 sampled 2 by 2 with table 0, components 2 and 3 sampled 1 by 1
    // with table 1.
    const std::vector<std::uint8_t> components{3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + 5, p.end()), components);
}

TEST_P(FrameStream, HuffmanTablesAreTheTypicalOnesNotOptimised)
{
    // Counts of codes per length from Annex K.3 (Tables K.3 to K.6).
    const std::array<std::array<std::uint8_t, 16>, 4> annexCounts{{
        {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
        {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D},
        {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
        {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    }};
    // High nibble is the class (0 DC, 1 AC), low nibble is the table id.
    const std::array<int, 4> classAndId{0x00, 0x10, 0x01, 0x11}; // DC0, AC0, DC1, AC1
    for (size_t t = 0; t < 4; ++t) {
        const auto &p = segments[5 + t].payload;
        EXPECT_EQ(p[0], classAndId[t]) << "table " << t;
        // Bytes 1 to 16 are the counts and the symbols start at 17; a DC length of 31 is 2 + 1 +
        // 16 + 12 symbols, and an AC length of 181 is 2 + 1 + 16 + 162.
        const std::array<std::uint8_t, 16> counts{p[1],  p[2],  p[3],  p[4],  p[5],  p[6],
                                                  p[7],  p[8],  p[9],  p[10], p[11], p[12],
                                                  p[13], p[14], p[15], p[16]};
        EXPECT_EQ(counts, annexCounts[t]) << "table " << t;
        // t / 2 gives the table id and t % 2 gives the class, matching classAndId.
        const HuffmanTable standard = libjpegStandard(int(t / 2), t % 2 == 1);
        EXPECT_EQ(counts, standard.counts);
        EXPECT_EQ(std::vector<std::uint8_t>(p.begin() + 17, p.end()), standard.symbols)
            << "table " << t;
    }
}

TEST_P(FrameStream, OneInterleavedScanOfAllCoefficients)
{
    // Three components with their DC/AC table pairs, then spectral selection 0 to 63 and
    // successive approximation 0.
    const std::vector<std::uint8_t> expected{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0};
    EXPECT_EQ(segments[9].payload, expected);
}

TEST_P(FrameStream, EndOfImageIsTheLastMarkerAndNothingFollows)
{
    const auto &s = CommittedFrames::stream(GetParam());
    // Fatal, so that the reads of the last two bytes have room.
    ASSERT_GE(s.size(), scanData + 2);
    EXPECT_EQ(s[s.size() - 2], 0xFF);
    EXPECT_EQ(s[s.size() - 1], 0xD9);
    // Inside entropy-coded data a 0xFF is followed only by a stuffed 0x00; any other marker
    // (a restart, a second scan, a comment) would show up here.
    for (size_t i = scanData; i + 2 < s.size(); ++i) {
        // The loop stops before the final two bytes, so the 0xFF of EOI itself is not flagged.
        if (s[i] == 0xFF) {
            ASSERT_EQ(s[i + 1], 0x00) << "marker inside the scan at " << i;
        }
    }
}

// Range excludes its end, so this runs frames 1 to count.
INSTANTIATE_TEST_SUITE_P(Committed, FrameStream, testing::Range(1, CommittedFrames::count + 1),
                         frameName);

TEST(FrameStreams, HeadersUpToTheScanAreIdenticalInAllEight)
{
    const auto &first = CommittedFrames::stream(1);
    // 623 is the header length summed in MarkerSegmentsComeInOrderWithTheirLengths.
    ASSERT_GE(first.size(), 623u);
    for (int f = 2; f <= CommittedFrames::count; ++f) {
        const auto &other = CommittedFrames::stream(f);
        ASSERT_GE(other.size(), 623u);
        // Only the header bytes are compared; the scan data may differ from frame to frame.
        EXPECT_TRUE(std::equal(first.begin(), first.begin() + 623, other.begin())) << "frame " << f;
    }
}
