#include "event_binding.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace web {
namespace {

// The bindings that have a listener in the page: a dozen at most.
std::vector<std::pair<int, EventBinding::Handler*>>& Bindings()
{
    static std::vector<std::pair<int, EventBinding::Handler*>> bindings;
    return bindings;
}

int nextId = 0;

} // namespace

} // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void livandra_dispatch_event(int id, emscripten::EM_VAL event)
{
    web::EventBinding::Dispatch(id, emscripten::val::take_ownership(event));
}

// A plain function as the listener: no class of the module's is exposed to
// the page, which keeps embind's class support out of the program.
EM_JS(emscripten::EM_VAL, livandra_make_listener, (int id),
      { return Emval.toHandle(function(event) { _livandra_dispatch_event(id, Emval.toHandle(event)); }); });

namespace web {

EventBinding::EventBinding(emscripten::val target, std::string type, Handler handler)
    : target_(std::move(target)),
      type_(std::move(type)),
      handler_(std::move(handler)),
      id_(nextId++),
      listener_(emscripten::val::take_ownership(livandra_make_listener(id_)))
{
    Bindings().emplace_back(id_, &handler_);
    target_.call<void>("addEventListener", type_, listener_);
}

EventBinding::~EventBinding()
{
    target_.call<void>("removeEventListener", type_, listener_);
    std::erase_if(Bindings(), [this](const auto& binding) { return binding.first == id_; });
}

void EventBinding::Dispatch(int id, emscripten::val event)
{
    const auto& bindings = Bindings();
    const auto found =
        std::find_if(bindings.begin(), bindings.end(), [id](const auto& binding) { return binding.first == id; });
    if (found != bindings.end())
        (*found->second)(std::move(event));
}

} // namespace web
