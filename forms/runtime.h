#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The services that a window's handlers rely on: starting the program from its stored window
// description, letting waiting events run, ending the program, and the run-time error path.
namespace forms {

class Form;
class PictureDecoding;
struct ControlDescription;

// Builds the window from its description, taking the pictures that are already decoding.
using WindowFactory
    = std::function<std::unique_ptr<Form>(const ControlDescription &, PictureDecoding)>;

// Reads the description, builds the window through `makeWindow`, shows it and runs the event
// loop. `program` names the program at the head of every message that the run time writes. A
// description that cannot be read or built ends the program with a message naming the fault and
// exit status 2, before any window shows; so does a display that cannot be opened, with status 3.
// The run time owns `description` from the call on: once the window is built and shown, it drops
// its pages from memory, so the caller must not read it again. (Pages of the program's read-only
// data would be read back from the executable, pages of the heap would read as zeros.)
int start(std::string_view program, std::span<const std::byte> description,
          const WindowFactory &makeWindow);

// Runs the handlers of the events that are waiting, each to its end, then returns.
void doEvents();

// Ends the program at once with status 0: nothing after the call runs and nothing is saved.
[[noreturn]] void end();

// A fault inside the run time (an index out of bounds, a missing control): the message goes to
// standard error, after the program's name once start() has been given it, and the program ends
// with status 1.
[[noreturn]] void fail(const std::string &message);

// The character that a key code stands for.
char16_t keyText(std::int16_t keyCode);

// An index into a table of `size` slots, checked as one unsigned comparison so that a negative
// index fails too.
std::size_t checkedIndex(std::int32_t index, std::size_t size, const char *table);

} // namespace forms
