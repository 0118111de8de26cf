#include "program.h"

#include "Unit1.h"
#include "dom.h"
#include "event_binding.h"
#include "page_names.h"

#include <memory>
#include <string>

namespace web {
namespace {

// The closed state and its button are part of the page itself (index.html).
constexpr const char* ClosedId = "closed";
constexpr const char* ReopenId = "reopen";

class Program {
public:
    Program()
        : introduction_(Document().call<val>("createElement", std::string("template"))),
          reopen_(ById(ReopenId), "click", [this](val) { Open(); })
    {
        // The page's own window, before anything has changed it: every
        // reopening starts again from a copy of it. The copy is kept in a
        // template's inert document, where its picture is not fetched again.
        val window = Document().call<val>("querySelector", std::string(MainWindowSelector));
        val content = introduction_["content"];
        content.call<void>("append", content["ownerDocument"].call<val>("importNode", window, true));
        TakeOver(window);
    }

private:
    void Open()
    {
        val window = Document().call<val>("importNode", introduction_["content"]["firstElementChild"], true);
        ById(ClosedId).call<void>("before", window);
        SetHidden(ById(ClosedId), true);
        TakeOver(window);
    }

    void TakeOver(val window)
    {
        // The last window, if any, was taken out of the page when it closed;
        // a new one starts with nothing remembered.
        Form1 = std::make_unique<TForm1>(window, [this] { Close(); });
    }

    void Close()
    {
        val window = val::global("window");
        window.call<void>("close");
        if (window["closed"].as<bool>())
            return;
        Form1->Remove();
        SetHidden(ById(ClosedId), false);
        ById(ReopenId).call<void>("focus");
    }

    val introduction_;
    EventBinding reopen_;
    std::unique_ptr<TForm1> Form1;
};

} // namespace

void StartProgram()
{
    static Program program;
}

} // namespace web
