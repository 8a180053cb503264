/*
 * Feeds the run time window descriptions that are each broken in one way. In death tests it checks
 * that start ends the process with status 2 and a message naming the fault. It also checks the
 * bounds check on subscripts.
 */
#include "kovrelfixture.h"

#include "description.h"
#include "kovreldesign.h"
#include "runtime.h"

#include "rowname.h"

#include <QImage>

#include <gmock/gmock.h>

#include <functional>

namespace {

using Bytes = std::vector<std::byte>;

// The run time names the program as it is told in its messages.
constexpr const char *programName = "kovrel-under-test";

// Starts through forms::start with a factory that builds Kovrel from the control description and
// its decoded pictures. Here it is only called inside EXPECT_EXIT, so the exit happens in the
// death test's child.
int startKovrel(const Bytes &description)
{
    return forms::start(programName, description,
                        [](const forms::ControlDescription &d, forms::PictureDecoding pictures) {
                            return std::make_unique<Kovrel>(d, std::move(pictures));
                        });
}

struct BrokenStart
{
    const char *name;
    // This is a function rather than bytes, so each row builds its description only when its own
    // test runs.
    std::function<Bytes()> description;
    const char *message;
};

// Builds the stored design over the test frames, lets change break one thing in it, and serialises
// the result.
Bytes describe(const std::function<void(forms::ControlDescription &)> &change)
{
    auto design = kovrel::windowDesign(testFrames());
    change(design);
    return forms::writeDescription(design);
}

// Searches only the window's direct controls for the given array index. It throws if there is
// none, so a row naming a wrong index fails instead of editing some other control.
forms::ControlDescription &image(forms::ControlDescription &window, int index)
{
    for (auto &c : window.controls)
        if (c.arrayIndex == index)
            return c;
    throw std::logic_error("no such image");
}

const BrokenStart brokenStartTable[] = {
    {"Truncated",
     [] {
         Bytes b = describe([](auto &) {});
         // Halving the bytes cuts the description off in the middle.
         b.resize(b.size() / 2);
         return b;
     },
     "truncated"},
    {"WrongMagic",
     [] {
         Bytes b = describe([](auto &) {});
         // Overwrites the second byte of the description.
         b[1] = std::byte{'?'};
         return b;
     },
     "magic"},
    {"PictureThatDoesNotDecode",
     [] { return describe([](auto &w) { image(w, 3).picture.assign(100, std::byte{0x42}); }); },
     "the picture of Image1(3): the picture does not decode"},
    {"PictureCutShort",
     [] {
         return describe([](auto &w) {
             auto &picture = image(w, 5).picture;
             picture.resize(picture.size() / 2);
         });
     },
     "the picture of Image1(5)"},
    {"PictureOfAnotherSize",
     [] {
         return describe([](auto &w) {
             QImage other(999, 500, QImage::Format_RGB32);
             other.fill(Qt::red);
             image(w, 6).picture = encodeJpeg(other);
         });
     },
     "Image1(6) does not hold a 1000 x 500 frame"},
    {"SizableWindow", [] { return describe([](auto &w) { w.borderStyle = 2; }); },
     "the window's border style is not 1, fixed single"},
    {"WindowWithoutABorder", [] { return describe([](auto &w) { w.borderStyle = 0; }); },
     "the window's border style is not 1, fixed single"},
    {"WindowNotCentred", [] { return describe([](auto &w) { w.startUpPosition = 0; }); },
     "the window's start-up position is not 1, centred"},
    {"VisibleImage", [] { return describe([](auto &w) { image(w, 4).visible = true; }); },
     "Image1(4) is not hidden"},
    {"MissingTimer", [] { return describe([](auto &w) { w.controls[0].controls.clear(); }); },
     "no forms::Timer Timer1"},
};

class BrokenStartTable : public testing::TestWithParam<BrokenStart>
{
};

TEST_P(BrokenStartTable, EndsWithAClearMessageAndStatus2)
{
    const Bytes description = GetParam().description();
    // Passes only if the exit code is 2 and the output holds both the common prefix with the
    // program name and the row's own message.
    EXPECT_EXIT(startKovrel(description), testing::ExitedWithCode(2),
                testing::AllOf(testing::HasSubstr(std::string(programName)
                                                  + ": cannot build the window from its "
                                                    "description: "),
                               testing::HasSubstr(GetParam().message)));
}

INSTANTIATE_TEST_SUITE_P(Startup, BrokenStartTable, testing::ValuesIn(brokenStartTable), RowName());

TEST(Startup, OutOfRangeSubscriptIsARunTimeError)
{
    // With a count of 9 the valid subscripts are 0 to 8. So 9 and -1 each end the process with
    // status 1, and 8 comes back as an unsigned 8.
    EXPECT_EXIT(forms::checkedIndex(9, 9, "pics"), testing::ExitedWithCode(1),
                "run-time error: subscript 9 out of range of pics");
    EXPECT_EXIT(forms::checkedIndex(-1, 9, "pics"), testing::ExitedWithCode(1),
                "subscript -1 out of range");
    EXPECT_EQ(forms::checkedIndex(8, 9, "pics"), 8u);
}

} // namespace
