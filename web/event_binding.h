#pragma once

// A C++ handler for a DOM event. The browser calls handleEvent() of an
// embind object like any listener object; the binding removes its listener
// and frees that object when it goes, so no handler outlives its window.

#include <emscripten/val.h>

#include <functional>
#include <string>

namespace web {

class EventBinding {
public:
    using Handler = std::function<void(emscripten::val event)>;

    EventBinding(emscripten::val target, std::string type, Handler handler);
    ~EventBinding();
    EventBinding(const EventBinding&) = delete;
    EventBinding& operator=(const EventBinding&) = delete;

private:
    emscripten::val target_;
    std::string type_;
    emscripten::val listener_;
};

} // namespace web
