#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The stored window description: the window and its controls, value by value, as the forms run
// time builds them at start. All numbers are little-endian.
//
//   description := "KVFD" version:u8 record list 0x04
//   list        := 0x01 control { 0x03 control } 0x02
//   control     := record [ list ]                      (a list: the controls inside it)
//   record      := length:u32 number:u8 [index:u16] nameLength:u16 name 0x00 type:u8
//                  { property } 0xFF
//
// Bit 31 of a record's length marks an element of a control array, whose record carries its
// index; bits 0 to 30 count the bytes from the length's first byte up to and including 0xFF.
// Each property is a code byte and a value whose form the control type fixes (see
// description.cpp). Sizes and positions are in twips, 15 to the pixel.
namespace forms {

enum class ControlType : std::uint8_t {
    Form = 0x10,
    PictureBox = 0x11,
    Timer = 0x12,
    Image = 0x18,
};

inline constexpr int twipsPerPixel = 15;

struct Bounds
{
    std::int16_t left = 0, top = 0, width = 0, height = 0; // twips
    bool operator==(const Bounds &) const = default;
};

struct Size
{
    std::int16_t width = 0, height = 0; // twips
    bool operator==(const Size &) const = default;
};

// A user coordinate system over a control's inner area.
struct Scale
{
    float left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Scale &) const = default;
};

struct ControlDescription
{
    ControlType type = ControlType::Form;
    std::uint8_t number = 0; // 0 is the window; its controls count from 1
    std::string name;
    std::optional<std::int16_t> arrayIndex;

    // Window
    std::optional<std::string> caption;
    std::optional<Size> clientSize;
    std::optional<std::uint8_t> borderStyle;
    std::optional<bool> controlBox, minButton, maxButton;
    std::optional<std::uint8_t> startUpPosition;
    // Picture box
    std::optional<Scale> scale;
    std::optional<std::int16_t> tabIndex;
    // Timer
    std::optional<std::int32_t> interval;
    std::optional<bool> enabled;
    // Picture box and image
    std::optional<Bounds> bounds;
    // Image
    std::optional<std::int16_t> index;
    std::vector<std::byte> picture; // the JPEG stream; empty when there is none
    std::optional<bool> visible;

    std::vector<ControlDescription> controls; // the controls inside this one, in order

    bool operator==(const ControlDescription &) const = default;
};

// A description that cannot be read. what() names the fault and, where it lies at one place,
// the byte where the reader found it.
class DescriptionError : public std::runtime_error
{
public:
    explicit DescriptionError(const std::string &message);
    DescriptionError(const std::string &message, std::size_t offset);
};

// Reads a whole description; throws DescriptionError on anything malformed, never reads outside
// the given bytes.
ControlDescription readDescription(std::span<const std::byte> bytes);

// Writes the window description whose root is `window`.
std::vector<std::byte> writeDescription(const ControlDescription &window);

// The bytes of one control's record, from its length field to its 0xFF.
std::vector<std::byte> writeRecord(const ControlDescription &control);

// The array of `name` with `index`, e.g. "Image1(8)", or just the name of a lone control.
std::string controlLabel(const ControlDescription &control);

} // namespace forms
