#include "event_binding.h"

#include <emscripten/bind.h>

#include <utility>

namespace web {
namespace {

struct Listener {
    EventBinding::Handler handler;
    void handleEvent(emscripten::val event) const { handler(std::move(event)); }
};

} // namespace

EventBinding::EventBinding(emscripten::val target, std::string type, Handler handler)
    : target_(std::move(target)), type_(std::move(type)), listener_(Listener{std::move(handler)})
{
    target_.call<void>("addEventListener", type_, listener_);
}

EventBinding::~EventBinding()
{
    target_.call<void>("removeEventListener", type_, listener_);
    listener_.call<void>("delete");
}

} // namespace web

EMSCRIPTEN_BINDINGS(web_event_binding)
{
    emscripten::class_<web::Listener>("Listener").function("handleEvent", &web::Listener::handleEvent);
}
