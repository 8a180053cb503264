#pragma once

#include "runtime.h"

#include <cstdint>
#include <map>
#include <string>

namespace forms {

// The controls that share one name, each with its own index.
template<class Control>
class ControlArray
{
public:
    void add(std::int16_t index, Control &control) { m_items.emplace(index, &control); }
    // Null when no element has this index.
    Control *find(std::int16_t index) const
    {
        const auto it = m_items.find(index);
        return it == m_items.end() ? nullptr : it->second;
    }
    // The element with this index; a missing one is a run-time error that ends the program.
    Control &item(std::int16_t index) const
    {
        if (Control *control = find(index))
            return *control;
        fail("no element " + std::to_string(index) + " in the control array");
    }
    std::size_t count() const { return m_items.size(); }

private:
    std::map<std::int16_t, Control *> m_items;
};

} // namespace forms
