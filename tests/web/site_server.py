"""A local static server for the built site: 127.0.0.1 on a free port, in a
thread of the test process, logging every request it answers so that tests
can tell whether the page asked the network for anything.

Every answer says Cache-Control: no-cache: a browser may keep a file but
asks the server again before it uses its copy (answered 304 when it has not
changed), so every time a browser goes back to the network for a file is in
the log. Without it a browser reuses its copy without asking for as long as
it guesses from the file's age, and what the log shows would depend on how
long ago the site was built.

A test may also hold back a file it names until it lets it go."""

import functools
import http.server
import threading


class PlainHandler(http.server.SimpleHTTPRequestHandler):
    """Python's static server as it comes, with the site's types, the log
    and the files held back."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".woff2": "font/woff2",
        ".svg": "image/svg+xml",
    }

    # One entry for each request answered, whatever the answer.
    def log_request(self, code="-", size="-"):
        self.server.answers.append((self.path, int(code) if str(code).isdigit() else code))

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass

    def do_GET(self):  # noqa: N802 (the base class's name)
        held = self.server.held.get(self.path)
        if held:
            held.wait(timeout=60)
        try:
            super().do_GET()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the browser went on to another page before it read the answer


class Handler(PlainHandler):
    """What the tests serve the site with: every answer no-cache."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


# The ports the servers of this run have listened on. A browser may go from
# one test to the next (engines.open_browser), and what it stored for one
# test's site (its service worker, its caches) must not serve the next: on
# another port the site is another origin.
_ports_used = set()


def _server_on_a_new_port(handler):
    taken = []
    try:
        while True:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
            port = server.server_address[1]
            if port not in _ports_used:
                _ports_used.add(port)
                return server
            taken.append(server)  # held until a new port comes up, so the system offers another
    finally:
        for server in taken:
            server.server_close()


class SiteServer:
    def __init__(self, root, handler=Handler):
        handler = functools.partial(handler, directory=str(root))
        self._server = _server_on_a_new_port(handler)
        self._server.answers = []
        self._server.held = {}
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, kwargs={"poll_interval": 0.05})

    @property
    def url(self):
        return f"http://127.0.0.1:{self._server.server_address[1]}/"

    @property
    def requests(self):
        """The path of each request, in order."""
        return [path for path, _ in self._server.answers]

    @property
    def answers(self):
        """Each request's path and the status it was answered with."""
        return list(self._server.answers)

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
