"""A round trip through the program's own event queue: the window manager's
ping (_NET_WM_PING), which the program answers from the thread that handles
its X events, in the order they came. The answer to a ping sent after some
input therefore means the program has at least taken that input off the
wire; Settle in the monkey builds on it."""

import ctypes
import time

from desktop import CLIENT_MESSAGE, Failure, XEvent

STRUCTURE_NOTIFY_MASK = 1 << 17


class Pinger:
    def __init__(self, x):
        self.x = x
        lib = x.lib
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        # The program sends its answer to the root window, to whoever
        # listens for structure changes there (a window manager would).
        lib.XSelectInput(x.display, x.root, STRUCTURE_NOTIFY_MASK)
        lib.XSync(x.display, 0)
        self.token = 0
        self.protocols = x.atom("WM_PROTOCOLS")
        self.ping_atom = x.atom("_NET_WM_PING")

    def ping(self, window, timeout, gone=None):
        """Sends a ping to window and waits (at most timeout seconds) for
        its answer; returns the seconds it took. gone() is asked while
        waiting, to stop at once (by raising) when the program has ended."""
        x, lib = self.x, self.x.lib
        self.token = (self.token + 1) & 0x7FFFFFFF
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.send_event = 1
        event.xclient.display = x.display
        event.xclient.window = window
        event.xclient.message_type = self.protocols
        event.xclient.format = 32
        event.xclient.data.l[0] = self.ping_atom
        event.xclient.data.l[1] = 0  # CurrentTime
        event.xclient.data.l[2] = window
        event.xclient.data.l[3] = self.token
        lib.XSendEvent(x.display, window, 0, 0, ctypes.byref(event))
        lib.XFlush(x.display)
        started = time.monotonic()
        deadline = started + timeout
        answer = XEvent()
        while True:
            while lib.XPending(x.display):
                lib.XNextEvent(x.display, ctypes.byref(answer))
                client = answer.xclient
                if (client.type == CLIENT_MESSAGE and client.message_type == self.protocols
                        and client.data.l[0] == self.ping_atom and client.data.l[3] == self.token):
                    return time.monotonic() - started
            if gone is not None:
                gone()
            if time.monotonic() >= deadline:
                raise Failure(f"the program did not answer a ping within {timeout} s: it hangs")
            time.sleep(0.0005)


def input_focus(x):
    """The X input focus: a window id, or 0 (None) or 1 (PointerRoot)."""
    lib = x.lib
    lib.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
    window, revert = ctypes.c_ulong(), ctypes.c_int()
    lib.XGetInputFocus(x.display, ctypes.byref(window), ctypes.byref(revert))
    return window.value
