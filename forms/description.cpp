/*
 * Reads and writes the binary window description: a magic and a version, then the window's record
 * and its nested lists of control records, then an end code. Reader walks a byte span, checks the
 * length of every field before taking it, and throws DescriptionError with the byte offset; Writer
 * only appends. The propertyCodecs table gives, for each control type and property code, a
 * presence test, a reader and a writer, so readRecord and writeRecord share one list of properties
 * and one stored order. readDescription checks the structure first and the names across the whole
 * tree last; writeDescription emits the same layout.
 */
#include "description.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstring>
#include <map>
#include <utility>

namespace forms {

namespace {

// Every description starts with these four bytes and then fileVersion; readDescription refuses
// anything else.
constexpr std::array<std::byte, 4> fileMagic{std::byte{'K'}, std::byte{'V'}, std::byte{'F'},
                                             std::byte{'D'}};
constexpr std::uint8_t fileVersion = 1;
// Sits between a picture property's length and its JPEG stream's length; see readPicture.
constexpr std::array<std::byte, 4> pictureMagic{std::byte{'l'}, std::byte{'t'}, std::byte{0},
                                                std::byte{0}};

// List codes between records.
constexpr std::uint8_t listBegins = 0x01;
constexpr std::uint8_t listEnds = 0x02;
// Separates siblings within a list, so it comes before every control but the first.
constexpr std::uint8_t anotherControl = 0x03;
constexpr std::uint8_t descriptionEnds = 0x04;
// Ends a record's properties, so no property code can be 0xFF.
constexpr std::uint8_t propertiesEnd = 0xFF;

// The top bit of a record's length field marks an array element: a 16-bit array index then follows
// the control number, and the remaining 31 bits are the length.
constexpr std::uint32_t arrayElementBit = 0x8000'0000u;
// Controls inside controls inside the window: deeper nesting than this is a broken description.
constexpr int maxNesting = 8;

// Reader and Writer memcpy numbers in native byte order, so this pins the stored order to
// little-endian.
static_assert(std::endian::native == std::endian::little, "the description is little-endian");

// A cursor over the description's bytes. Every read goes through need, so none can pass the end.
class Reader
{
public:
    explicit Reader(std::span<const std::byte> bytes)
        : m_bytes(bytes)
    {}

    std::size_t offset() const { return m_pos; }
    std::size_t remaining() const { return m_bytes.size() - m_pos; }
    bool atEnd() const { return m_pos == m_bytes.size(); }

    [[noreturn]] void fail(const std::string &message) const
    {
        // The offset is the cursor's position at the time of failure, which can lie after the
        // faulty field once that field has been taken.
        throw DescriptionError(message, m_pos);
    }
    void need(std::size_t count, const char *what) const
    {
        // m_pos only grows by counts that passed this check, so remaining() cannot wrap below
        // zero.
        if (remaining() < count)
            fail(std::string("truncated: ") + what + " needs " + std::to_string(count) + " bytes, "
                 + std::to_string(remaining()) + " remain");
    }
    std::span<const std::byte> take(std::size_t count, const char *what)
    {
        need(count, what);
        auto out = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return out;
    }
    template<class T>
    T number(const char *what)
    {
        T value;
        // memcpy rather than a cast, so a field at any offset is read without alignment demands.
        std::memcpy(&value, take(sizeof(T), what).data(), sizeof(T));
        return value;
    }
    std::uint8_t byte(const char *what) { return number<std::uint8_t>(what); }
    // Looks at the next byte without moving the cursor; used to tell whether a list follows.
    std::uint8_t peek(const char *what) const
    {
        need(1, what);
        return std::to_integer<std::uint8_t>(m_bytes[m_pos]);
    }

private:
    std::span<const std::byte> m_bytes;
    std::size_t m_pos = 0;
};

// Collects the bytes of a record or a whole description, in the layout Reader expects.
class Writer
{
public:
    std::vector<std::byte> bytes;

    void put(std::span<const std::byte> data)
    {
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    template<class T>
    void number(T value)
    {
        std::array<std::byte, sizeof(T)> raw;
        std::memcpy(raw.data(), &value, sizeof(T));
        put(raw);
    }
    void byte(std::uint8_t value) { number(value); }
};

// Property values, one form each.
void readValue(Reader &r, std::uint8_t &v)
{
    v = r.byte("a byte property");
}
void readValue(Reader &r, bool &v)
{
    // Only 0 and 1 are valid; any other byte is an error rather than true.
    const std::uint8_t raw = r.byte("a true/false property");
    if (raw > 1)
        r.fail("a true/false property holds " + std::to_string(raw));
    v = raw == 1;
}
void readValue(Reader &r, std::int16_t &v)
{
    v = r.number<std::int16_t>("a 16-bit property");
}
void readValue(Reader &r, std::int32_t &v)
{
    v = r.number<std::int32_t>("a 32-bit property");
}
void readValue(Reader &r, std::string &v)
{
    // A 16-bit length with no terminator, so a text holds at most 65535 bytes.
    const auto length = r.number<std::uint16_t>("a text length");
    const auto text = r.take(length, "a text");
    v.assign(reinterpret_cast<const char *>(text.data()), text.size());
}
void readValue(Reader &r, Size &v)
{
    readValue(r, v.width);
    readValue(r, v.height);
}
void readValue(Reader &r, Bounds &v)
{
    readValue(r, v.left);
    readValue(r, v.top);
    readValue(r, v.width);
    readValue(r, v.height);
}
void readValue(Reader &r, Scale &v)
{
    for (float *f : {&v.left, &v.top, &v.width, &v.height}) {
        *f = r.number<float>("a scale");
        // Within +-1e30, positions in the scale, and sums of two, stay finite in single precision
        // however far beyond the control's edges the pointer is; NaN and infinities fail too.
        if (!(*f > -1e30f && *f < 1e30f))
            r.fail("a scale value is not a number within +-1e30");
    }
    // Checked after all four values are read, so the error's offset points past the whole scale.
    if (v.width == 0 || v.height == 0)
        r.fail("a scale has zero width or height");
}

void writeValue(Writer &w, std::uint8_t v)
{
    w.byte(v);
}
void writeValue(Writer &w, bool v)
{
    w.byte(v ? 1 : 0);
}
void writeValue(Writer &w, std::int16_t v)
{
    w.number(v);
}
void writeValue(Writer &w, std::int32_t v)
{
    w.number(v);
}
void writeValue(Writer &w, const std::string &v)
{
    w.number(static_cast<std::uint16_t>(v.size()));
    w.put(std::as_bytes(std::span(v)));
}
void writeValue(Writer &w, const Size &v)
{
    w.number(v.width);
    w.number(v.height);
}
void writeValue(Writer &w, const Bounds &v)
{
    for (auto part : {v.left, v.top, v.width, v.height})
        w.number(part);
}
void writeValue(Writer &w, const Scale &v)
{
    for (auto part : {v.left, v.top, v.width, v.height})
        w.number(part);
}

// The picture property: its length, then "lt\0\0", the JPEG stream's length and the stream.
void readPicture(Reader &r, ControlDescription &c)
{
    // The length counts the 8 header bytes too: a 1000-byte JPEG is stored as 1008, "lt\0\0",
    // 1000, then the stream. Checking the whole length first refuses a short tail before any part
    // of it is taken.
    const auto length = r.number<std::uint32_t>("a picture length");
    if (length < 8)
        r.fail("a picture of " + std::to_string(length) + " bytes is shorter than its header");
    r.need(length, "a picture");
    const auto magic = r.take(pictureMagic.size(), "a picture");
    if (!std::ranges::equal(magic, pictureMagic))
        r.fail("a picture does not begin with its magic \"lt\\0\\0\"");
    const auto jpegLength = r.number<std::uint32_t>("a picture");
    if (jpegLength != length - 8)
        r.fail("a picture's stream length " + std::to_string(jpegLength)
               + " does not match its property length " + std::to_string(length));
    const auto jpeg = r.take(jpegLength, "a picture");
    // Reached when the property length is exactly 8.
    if (jpeg.empty())
        r.fail("a picture holds no stream");
    c.picture.assign(jpeg.begin(), jpeg.end());
}
void writePicture(Writer &w, const ControlDescription &c)
{
    // Mirrors readPicture: 8 header bytes added to the stream's size.
    w.number(static_cast<std::uint32_t>(c.picture.size() + 8));
    w.put(pictureMagic);
    w.number(static_cast<std::uint32_t>(c.picture.size()));
    w.put(c.picture);
}

// A scale mode, stored but not kept: it follows from the rest. A window's own coordinates are
// pixels (3), and a picture box that has a scale has the user scale (0). Reading checks it.
constexpr std::uint8_t pixelScale = 3;
constexpr std::uint8_t userScale = 0;
// The byte is only compared with Mode; nothing is stored in the control.
template<std::uint8_t Mode>
void readScaleMode(Reader &r, ControlDescription &c)
{
    if (const auto mode = r.byte("a scale mode"); mode != Mode)
        r.fail("the scale mode of " + controlLabel(c) + " is " + std::to_string(mode) + ", not "
               + std::to_string(Mode));
}
template<std::uint8_t Mode>
void writeScaleMode(Writer &w, const ControlDescription &)
{
    w.byte(Mode);
}

// One property of one control type: whether a control holds it, and how its value is read and
// written.
struct PropertyCodec
{
    ControlType type;
    std::uint8_t code;
    bool (*present)(const ControlDescription &);
    void (*read)(Reader &, ControlDescription &);
    void (*write)(Writer &, const ControlDescription &);
};

// Member is a pointer to an optional field. Present means the optional holds a value; reading
// parses that value's type into a local and then assigns it; writing dereferences it and is called
// only when present.
template<auto Member>
constexpr PropertyCodec property(ControlType type, std::uint8_t code)
{
    return {type, code, [](const ControlDescription &c) { return (c.*Member).has_value(); },
            [](Reader &r, ControlDescription &c) {
                typename std::remove_reference_t<decltype(c.*Member)>::value_type value{};
                readValue(r, value);
                c.*Member = value;
            },
            [](Writer &w, const ControlDescription &c) {
                writeValue(w, *(c.*Member));
            }};
}

using CD = ControlDescription;
using enum ControlType;

// Every property that a control of each type can hold, in the order in which it is stored.
constexpr std::array propertyCodecs{
    property<&CD::caption>(Form, 0x01),
    property<&CD::clientSize>(Form, 0x02),
    property<&CD::borderStyle>(Form, 0x04),
    property<&CD::controlBox>(Form, 0x05),
    property<&CD::minButton>(Form, 0x06),
    property<&CD::maxButton>(Form, 0x07),
    PropertyCodec{Form, 0x09, [](const CD &) { return true; }, readScaleMode<pixelScale>,
                  writeScaleMode<pixelScale>},
    property<&CD::startUpPosition>(Form, 0x0A),

    property<&CD::bounds>(PictureBox, 0x03),
    PropertyCodec{PictureBox, 0x09, [](const CD &c) { return c.scale.has_value(); },
                  readScaleMode<userScale>, writeScaleMode<userScale>},
    property<&CD::scale>(PictureBox, 0x0B),
    property<&CD::tabIndex>(PictureBox, 0x0C),

    property<&CD::interval>(Timer, 0x0D),
    property<&CD::enabled>(Timer, 0x0E),

    property<&CD::index>(Image, 0x01),
    PropertyCodec{Image, 0x02, [](const CD &c) { return !c.picture.empty(); }, readPicture,
                  writePicture},
    property<&CD::bounds>(Image, 0x03),
    property<&CD::visible>(Image, 0x08),
};

// Codes are per type: 0x01 is the caption on a Form but the index on an Image.
const PropertyCodec *findCodec(ControlType type, std::uint8_t code)
{
    for (const auto &codec : propertyCodecs)
        if (codec.type == type && codec.code == code)
            return &codec;
    return nullptr;
}

// Checked on the raw byte before it becomes a ControlType, so no unknown value is cast to the
// enum.
bool isKnownType(std::uint8_t type)
{
    return type == static_cast<std::uint8_t>(Form) || type == static_cast<std::uint8_t>(PictureBox)
           || type == static_cast<std::uint8_t>(Timer) || type == static_cast<std::uint8_t>(Image);
}

bool canContainControls(ControlType type)
{
    return type == Form || type == PictureBox;
}

// A record is a length, a control number, an optional array index, a name with a zero byte after
// it, a type, then property codes with their values up to propertiesEnd.
ControlDescription readRecord(Reader &r)
{
    const std::size_t start = r.offset();
    const auto lengthField = r.number<std::uint32_t>("a record length");
    const std::uint32_t length = lengthField & ~arrayElementBit;
    // remaining() is counted after the 4-byte length field, which the length includes; a 20-byte
    // record needs 16 more bytes.
    if (length > r.remaining() + 4)
        r.fail("truncated: a record of " + std::to_string(length) + " bytes, "
               + std::to_string(r.remaining() + 4) + " remain");

    ControlDescription c;
    c.number = r.byte("a control number");
    if (lengthField & arrayElementBit)
        c.arrayIndex = r.number<std::int16_t>("an array index");
    const auto nameLength = r.number<std::uint16_t>("a name length");
    if (nameLength == 0)
        r.fail("a control has an empty name");
    const auto name = r.take(nameLength, "a name");
    c.name.assign(reinterpret_cast<const char *>(name.data()), name.size());
    if (c.name.find('\0') != std::string::npos)
        r.fail("a control name holds a zero byte");
    if (r.byte("the end of a name") != 0)
        r.fail("the name of " + controlLabel(c) + " does not end with a zero byte");
    const std::uint8_t type = r.byte("a control type");
    if (!isKnownType(type))
        r.fail(controlLabel(c) + " has the unknown control type " + std::to_string(type));
    c.type = static_cast<ControlType>(type);

    // 256 bits cover every code a byte can hold, so a repeated property is caught whatever its
    // code.
    std::bitset<256> seen;
    for (;;) {
        const std::uint8_t code = r.byte("a property code");
        if (code == propertiesEnd)
            break;
        const PropertyCodec *codec = findCodec(c.type, code);
        if (!codec)
            r.fail(controlLabel(c) + " has the unknown property code " + std::to_string(code));
        if (seen.test(code))
            r.fail(controlLabel(c) + " holds property " + std::to_string(code) + " twice");
        seen.set(code);
        codec->read(r, c);
    }

    // The declared length must match what the properties took; this error points at the record's
    // start rather than its end.
    const std::size_t actual = r.offset() - start;
    if (actual != length)
        throw DescriptionError("the record of " + controlLabel(c) + " gives its length as "
                                   + std::to_string(length) + " bytes but holds "
                                   + std::to_string(actual),
                               start);
    // An index property is accepted only when it equals the record's array index, so an Image with
    // an index but no array index fails.
    if (c.type == Image && c.index && c.index != c.arrayIndex)
        r.fail("the index property of " + controlLabel(c) + " differs from its array index");
    return c;
}

void readList(Reader &r, ControlDescription &container, int depth);

ControlDescription readControl(Reader &r, int depth)
{
    ControlDescription c = readRecord(r);
    // Number 0 and the Form type belong to the window alone.
    if (c.type == Form || c.number == 0)
        r.fail(controlLabel(c) + " is a window inside a window");
    // A control holds a list only when the byte after its record is listBegins; otherwise the
    // caller reads the next list code.
    if (r.peek("a list code") == listBegins) {
        if (!canContainControls(c.type))
            r.fail(controlLabel(c) + " cannot hold other controls");
        readList(r, c, depth + 1);
    }
    return c;
}

void readList(Reader &r, ControlDescription &container, int depth)
{
    // The window's list is depth 1 and each nested list one more, so a ninth level fails before
    // any of its bytes are read.
    if (depth > maxNesting)
        r.fail("controls are nested more than " + std::to_string(maxNesting) + " deep");
    r.byte("a list code"); // listBegins, checked by the caller
    for (;;) {
        // A control is read before any list code, so listBegins directly followed by listEnds is
        // not an empty list: those bytes are taken as a record.
        container.controls.push_back(readControl(r, depth));
        const std::uint8_t code = r.byte("a list code");
        if (code == listEnds)
            return;
        if (code != anotherControl)
            r.fail("list code " + std::to_string(code) + " where 2 or 3 belongs");
    }
}

// Every control name belongs to one control or one control array, which has one number, and no
// array index repeats.
void checkNames(const ControlDescription &window)
{
    struct Seen
    {
        std::uint8_t number;
        bool isArray;
    };
    std::map<std::string, Seen> names;
    std::map<std::pair<std::string, int>, bool> elements;
    std::map<std::uint8_t, std::string> numbers;

    // Recursion through the self parameter; only the window's descendants are checked, never the
    // window itself.
    auto visit = [&](auto &self, const ControlDescription &container) -> void {
        for (const auto &c : container.controls) {
            const auto [it, fresh]
                = names.try_emplace(c.name, Seen{c.number, c.arrayIndex.has_value()});
            // A name may repeat only when both occurrences are array elements with one number:
            // Image1(1) and Image1(2) both numbered 5 pass, while Image1 followed by Image1(1)
            // fails.
            if (!fresh && (!c.arrayIndex || !it->second.isArray || it->second.number != c.number))
                throw DescriptionError("the name " + c.name + " stands for two controls");
            // Within an array each index appears once.
            if (c.arrayIndex && !elements.try_emplace({c.name, *c.arrayIndex}, true).second)
                throw DescriptionError(controlLabel(c) + " appears twice");
            // A number may also repeat only under the same name, so names and numbers map one to
            // one.
            const auto [num, freshNumber] = numbers.try_emplace(c.number, c.name);
            if (!freshNumber && num->second != c.name)
                throw DescriptionError("control number " + std::to_string(c.number) + " stands for "
                                       + num->second + " and " + c.name);
            self(self, c);
        }
    };
    visit(visit, window);
}

} // namespace

DescriptionError::DescriptionError(const std::string &message)
    : std::runtime_error(message)
{}

// Prefixes the offset, e.g. "byte 12: a control has an empty name".
DescriptionError::DescriptionError(const std::string &message, std::size_t offset)
    : std::runtime_error("byte " + std::to_string(offset) + ": " + message)
{}

// An array element carries its index, e.g. "Image1(3)"; other controls carry only their name.
std::string controlLabel(const ControlDescription &control)
{
    if (control.arrayIndex)
        return control.name + "(" + std::to_string(*control.arrayIndex) + ")";
    return control.name;
}

// Header, window record, the window's list, end code, nothing after, and only then the names
// across the tree.
ControlDescription readDescription(std::span<const std::byte> bytes)
{
    Reader r(bytes);
    // A failed magic is reported at offset 0 rather than where the cursor stopped.
    if (!std::ranges::equal(r.take(fileMagic.size(), "the magic"), fileMagic))
        throw DescriptionError("not a window description: the magic \"KVFD\" is missing", 0);
    if (const auto version = r.byte("the version"); version != fileVersion)
        r.fail("version " + std::to_string(version) + " is not " + std::to_string(fileVersion));

    ControlDescription window = readRecord(r);
    if (window.type != Form || window.number != 0 || window.arrayIndex)
        r.fail("the description does not begin with a window");
    // The window must be followed by a list, so a description always holds at least one control.
    if (r.peek("the window's list of controls") != listBegins)
        r.fail("the window's list of controls is missing");
    readList(r, window, 1);
    if (r.byte("the end of the description") != descriptionEnds)
        r.fail("the description does not end with code 4");
    if (!r.atEnd())
        r.fail(std::to_string(r.remaining()) + " bytes follow the end of the description");
    checkNames(window);
    return window;
}

std::vector<std::byte> writeRecord(const ControlDescription &c)
{
    Writer w;
    // The length is only known once the record is built; it counts these 4 bytes too, as
    // readRecord's measure does.
    w.number(std::uint32_t{0}); // length, patched below
    w.byte(c.number);
    if (c.arrayIndex)
        w.number(*c.arrayIndex);
    w.number(static_cast<std::uint16_t>(c.name.size()));
    w.put(std::as_bytes(std::span(c.name)));
    w.byte(0);
    w.byte(static_cast<std::uint8_t>(c.type));
    // Properties follow the table's order; the window's scale mode is always written, a picture
    // box's only when it has a scale.
    for (const auto &codec : propertyCodecs) {
        if (codec.type == c.type && codec.present(c)) {
            w.byte(codec.code);
            codec.write(w, c);
        }
    }
    w.byte(propertiesEnd);
    std::uint32_t length = static_cast<std::uint32_t>(w.bytes.size());
    // The array bit is set after measuring, so it never enters the length itself.
    if (c.arrayIndex)
        length |= arrayElementBit;
    std::memcpy(w.bytes.data(), &length, sizeof length);
    return std::move(w.bytes);
}

std::vector<std::byte> writeDescription(const ControlDescription &window)
{
    Writer w;
    w.put(fileMagic);
    w.byte(fileVersion);
    auto writeControl = [&](auto &self, const ControlDescription &c) -> void {
        w.put(writeRecord(c));
        // A leaf gets no list, matching readControl, which reads one only when listBegins follows.
        if (c.controls.empty())
            return;
        w.byte(listBegins);
        for (std::size_t i = 0; i < c.controls.size(); ++i) {
            if (i > 0)
                w.byte(anotherControl);
            self(self, c.controls[i]);
        }
        w.byte(listEnds);
    };
    writeControl(writeControl, window);
    w.byte(descriptionEnds);
    return std::move(w.bytes);
}

} // namespace forms
