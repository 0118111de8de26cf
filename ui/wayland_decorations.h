#pragma once

// Whether the toolkit may leave out its GPU buffer integration on Wayland
// (wayland_decorations.cpp says why it would load it at all). Toolkit-free,
// so that it runs before the application object exists and its test needs no
// toolkit.

namespace wayland_decorations {

// Before the application object is created: where the program may become a
// Wayland client, QT_WAYLAND_CLIENT_BUFFER_INTEGRATION is not set, and the
// compositor draws title bars itself (it offers zxdg_decoration_manager_v1),
// sets QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none for this process. Returns
// whether it set it. Does nothing (and connects to nothing) without
// WAYLAND_DISPLAY, when the variable already has a value, or when
// QT_QPA_PLATFORM names another platform first.
bool LeaveOutBufferIntegrationWhereCompositorDecorates();

} // namespace wayland_decorations
