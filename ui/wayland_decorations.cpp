#include "wayland_decorations.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

// Why this exists. The program paints only with the CPU, into shared-memory
// buffers, and never asks for a GPU surface. Yet Qt 6.4's Wayland plugin,
// before it draws a window's title bar itself, asks whether it may
// (QWaylandDisplay::supportsWindowDecoration()), and answering that loads the
// GPU client buffer integration: EGL, the Mesa driver and LLVM, about 50 MiB
// of peak memory that the program never uses. QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
// skips that load, but with it Qt 6.4 draws no title bar at all, so on a
// compositor that leaves title bars to its clients (weston, GNOME) the windows
// would lose their caption and close box.
//
// A compositor that offers the xdg-decoration protocol (the global
// zxdg_decoration_manager_v1, as KDE's and sway do) is asked by Qt 6.4 to draw
// the title bars itself, so there the toolkit's own title bar is never drawn
// and the integration would be loaded for nothing. That is the one case in
// which the variable is set here. A value the user or the platform gave it
// always wins, and sessions that cannot be Wayland pay nothing: no
// connection is made without WAYLAND_DISPLAY.

namespace wayland_decorations {

namespace {

constexpr char BufferIntegration[] = "QT_WAYLAND_CLIENT_BUFFER_INTEGRATION";
constexpr char DecorationManager[] = "zxdg_decoration_manager_v1";

bool IsSet(const char* name)
{
    return std::getenv(name) != nullptr;
}

// The toolkit takes the first usable entry of QT_QPA_PLATFORM's
// semicolon-separated list; unset, it may pick Wayland by itself. The
// entries of the Wayland plugin all begin with "wayland" (wayland,
// wayland-egl, ...).
bool PlatformMayBeWayland()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || *platform == '\0')
        return true;
    return std::string_view(platform).starts_with("wayland");
}

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, DecorationManager) == 0)
        *static_cast<bool*>(data) = true;
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener RegistryListener{OnGlobal, OnGlobalRemove};

// Reads the compositor's globals once. False also when no compositor could
// be reached: then the toolkit will fail or fall back on its own, and the
// variable is better left alone.
bool CompositorOffersDecorationManager()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return false;
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display);
    if (registry != nullptr) {
        wl_registry_add_listener(registry, &RegistryListener, &offered);
        // The registry sends every global before the reply to this round trip.
        if (wl_display_roundtrip(display) < 0)
            offered = false;
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return offered;
}

} // namespace

bool LeaveOutBufferIntegrationWhereCompositorDecorates()
{
    if (IsSet(BufferIntegration) || !IsSet("WAYLAND_DISPLAY") || !PlatformMayBeWayland())
        return false;
    // A socket handed down in WAYLAND_SOCKET can be connected once only, and
    // that one connection belongs to the toolkit.
    if (IsSet("WAYLAND_SOCKET"))
        return false;
    if (!CompositorOffersDecorationManager())
        return false;
    // Stays set for the whole process: the toolkit reads it only when the
    // first window is shown, long after the application object is created.
    return setenv(BufferIntegration, "none", 0) == 0;
}

} // namespace wayland_decorations
