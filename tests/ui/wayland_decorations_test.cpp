// The start-up check that decides whether the toolkit may go without its GPU
// buffer integration (ui/wayland_decorations.h), against a bare Wayland
// server of the test's own: a libwayland-server display listening in a
// private runtime folder, serving from a thread, that advertises whichever
// globals a test asks for and counts the clients that connect.

#include "wayland_decorations.h"

#include <gtest/gtest.h>
#include <wayland-server.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char BufferIntegration[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";

// Interfaces known to the server by name only: a client that binds one gets
// an object that answers nothing, which is all a registry listing needs.
constexpr wl_interface DecorationManager{"zxdg_decoration_manager_v1", 1, 0, nullptr, 0, nullptr};
constexpr wl_interface WmBase{"xdg_wm_base", 1, 0, nullptr, 0, nullptr};
// A name that only begins like the decoration manager's.
constexpr wl_interface LookAlike{"zxdg_decoration_manager_v1_other", 1, 0, nullptr, 0, nullptr};

void Bind(wl_client* client, void* data, uint32_t version, uint32_t id)
{
    const auto* interface = static_cast<const wl_interface*>(data);
    if (wl_resource_create(client, interface, static_cast<int>(version), id) == nullptr)
        wl_client_post_no_memory(client);
}

class Server {
public:
    // Listens on `socket` in `runtimeDir` and advertises `globals`.
    Server(const std::filesystem::path& runtimeDir, const char* socket, const std::vector<const wl_interface*>& globals)
    {
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        display_ = wl_display_create();
        if (display_ == nullptr)
            return;
        for (const wl_interface* interface : globals)
            wl_global_create(display_, interface, 1, const_cast<wl_interface*>(interface), Bind);
        clientCreated_.notify = [](wl_listener* listener, void*) {
            Server* self = wl_container_of(listener, self, clientCreated_);
            ++self->clients_;
        };
        wl_display_add_client_created_listener(display_, &clientCreated_);
        if (wl_display_add_socket(display_, socket) != 0)
            return;
        listening_ = true;
        thread_ = std::thread([this] { Serve(); });
    }

    ~Server()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (display_ != nullptr) {
            // A client that hung up after the last dispatch is still held
            // by the server; freed here, not left to the leak checker.
            wl_display_destroy_clients(display_);
            wl_display_destroy(display_);
        }
    }

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool Listening() const { return listening_; }
    int Clients() const { return clients_; }

private:
    // Serves until the test ends, and at most for a time no test needs, so a
    // test gone wrong cannot keep the thread forever.
    void Serve()
    {
        wl_event_loop* loop = wl_display_get_event_loop(display_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            wl_event_loop_dispatch(loop, 20);
            wl_display_flush_clients(display_);
        }
    }

    wl_display* display_ = nullptr;
    wl_listener clientCreated_{};
    std::atomic<int> clients_{0};
    std::atomic<bool> stop_{false};
    bool listening_ = false;
    std::thread thread_;
};

class WaylandDecorationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name :
             {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", BufferIntegration}) {
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
        std::string folder = (std::filesystem::temp_directory_path() / "wayland_decorations.XXXXXX").string();
        ASSERT_NE(mkdtemp(folder.data()), nullptr);
        runtimeDir_ = folder;
    }

    void TearDown() override
    {
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(runtimeDir_, ignored);
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // The server listens as "wayland-0", the name a client falls back on
    // when WAYLAND_DISPLAY is unset: a connection made without it would
    // reach this server and be counted.
    void Serve(const std::vector<const wl_interface*>& globals)
    {
        server_.emplace(runtimeDir_, "wayland-0", globals);
        ASSERT_TRUE(server_->Listening());
    }

    static std::optional<std::string> Integration()
    {
        const char* value = std::getenv(BufferIntegration);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    std::filesystem::path runtimeDir_;
    std::optional<Server> server_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// One start of the program: the server (if any) and the environment it
// meets, and what the check must decide and leave behind.
struct Case {
    const char* name;
    std::optional<std::vector<const wl_interface*>> globals; // none: no server listens
    const char* waylandDisplay;                              // nullptr: unset
    const char* platform;                                    // QT_QPA_PLATFORM; nullptr: unset
    const char* integrationGiven;                            // by the user; nullptr: unset
    bool leftOut;                                            // the check's answer
    std::optional<std::string> integrationAfter;
    std::optional<int> clients; // connections the server saw; none: not looked at
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class Decide : public WaylandDecorationsTest, public testing::WithParamInterface<Case> {};

TEST_P(Decide, BufferIntegrationOnlyWhereTheCompositorDecorates)
{
    const Case& c = GetParam();
    if (c.globals)
        Serve(*c.globals);
    if (HasFatalFailure())
        return;
    for (const auto& [name, value] :
         {std::pair{"WAYLAND_DISPLAY", c.waylandDisplay}, std::pair{"QT_QPA_PLATFORM", c.platform},
          std::pair{BufferIntegration, c.integrationGiven}})
        if (value)
            setenv(name, value, 1);

    EXPECT_EQ(wayland_decorations::LeaveOutBufferIntegrationWhereCompositorDecorates(), c.leftOut);
    EXPECT_EQ(Integration(), c.integrationAfter);
    if (c.clients) {
        EXPECT_EQ(server_->Clients(), *c.clients);
    }
}

const std::vector<const wl_interface*> DecoratingCompositor{&WmBase, &DecorationManager};
const std::vector<const wl_interface*> DecorationManagerAlone{&DecorationManager};

INSTANTIATE_TEST_SUITE_P(Starts, Decide,
                         testing::Values(Case{"CompositorThatDrawsTitleBarsGetsNoBufferIntegration",
                                              DecoratingCompositor, "wayland-0", nullptr, nullptr, true, "none", 1},
                                         Case{"PlatformListWithWaylandFirstCounts", DecorationManagerAlone, "wayland-0",
                                              "wayland;xcb", nullptr, true, "none", std::nullopt},
                                         // It did ask: the answer, not a missed connection, kept the integration.
                                         Case{"CompositorWithoutDecorationManagerKeepsBufferIntegration",
                                              std::vector<const wl_interface*>{&WmBase, &LookAlike}, "wayland-0",
                                              nullptr, nullptr, false, std::nullopt, 1},
                                         Case{"ValueGivenByTheUserIsKept", DecorationManagerAlone, "wayland-0", nullptr,
                                              "wayland-egl", false, "wayland-egl", 0},
                                         Case{"EmptyValueGivenByTheUserIsKept", DecorationManagerAlone, "wayland-0",
                                              nullptr, "", false, "", std::nullopt},
                                         Case{"WithoutWaylandDisplayNothingConnects", DecorationManagerAlone, nullptr,
                                              nullptr, nullptr, false, std::nullopt, 0},
                                         Case{"OtherPlatformNamedFirstConnectsNowhere", DecorationManagerAlone,
                                              "wayland-0", "xcb;wayland", nullptr, false, std::nullopt, 0},
                                         // Nothing listens at "wayland-0".
                                         Case{"NoCompositorLeavesTheVariableAlone", std::nullopt, "wayland-0", nullptr,
                                              nullptr, false, std::nullopt, std::nullopt}),
                         [](const testing::TestParamInfo<Case>& start) { return std::string(start.param.name); });

} // namespace
