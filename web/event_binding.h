#pragma once

// A C++ handler for a DOM event. The listener the page calls is a small
// function that hands the event to the module, which finds its binding by
// number; the binding removes its listener when it goes, so no handler
// outlives its window.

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

    // Calls the handler of binding `id`, if it is still there.
    static void Dispatch(int id, emscripten::val event);

private:
    emscripten::val target_;
    std::string type_;
    Handler handler_;
    int id_;
    emscripten::val listener_;
};

} // namespace web
