"""A local static server for the built site: 127.0.0.1 on a free port, in a
thread of the test process, logging every request it answers so that tests
can tell whether the page asked the network for anything, and holding back
the files a test names until it lets them go."""

import functools
import http.server
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".woff2": "font/woff2",
        ".svg": "image/svg+xml",
    }

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        self.server.requests.append(self.path)

    def do_GET(self):  # noqa: N802 (the base class's name)
        held = self.server.held.get(self.path)
        if held:
            held.wait(timeout=60)
        super().do_GET()


class SiteServer:
    def __init__(self, root, handler=Handler):
        handler = functools.partial(handler, directory=str(root))
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.requests = []
        self._server.held = {}
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.05})

    @property
    def url(self):
        return f"http://127.0.0.1:{self._server.server_address[1]}/"

    @property
    def requests(self):
        return list(self._server.requests)

    def hold(self, path):
        """Answers requests for `path` ("/livandra.wasm") only once the
        returned event is set (or a minute has passed)."""
        released = threading.Event()
        self._server.held[path] = released
        return released

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        for released in self._server.held.values():
            released.set()
        if self._thread.is_alive():
            self._server.shutdown()
            self._thread.join(timeout=10)
        self._server.server_close()
