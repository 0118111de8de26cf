#include "program.h"

#include "Unit1.h"
#include "dom.h"
#include "event_binding.h"

#include <memory>

namespace web {
namespace {

// The closed state and its button are part of the page itself (index.html).
constexpr const char* ClosedId = "closed";
constexpr const char* ReopenId = "reopen";

class Program {
public:
    Program() : reopen_(ById(ReopenId), "click", [this](val) { Open(); }) { Open(); }

private:
    static val ById(const char* id) { return Document().call<val>("getElementById", std::string(id)); }

    void Open()
    {
        SetHidden(ById(ClosedId), true);
        // The last window, if any, was taken out of the page when it closed;
        // a new one starts with nothing remembered.
        Form1 = std::make_unique<TForm1>(Document()["body"], [this] { Close(); });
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

    EventBinding reopen_;
    std::unique_ptr<TForm1> Form1;
};

} // namespace

void StartProgram()
{
    static Program program;
}

} // namespace web
