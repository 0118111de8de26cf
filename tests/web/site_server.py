"""A local static server for the built site: 127.0.0.1 on a free port, in a
thread of the test process, logging every request it answers so that tests
can tell whether the page asked the network for anything.

Every answer says Cache-Control: no-cache: a browser may keep a file but
asks the server again before it uses its copy (answered 304 when it has not
changed), so every time a browser goes back to the network for a file is in
the log. Without it a browser reuses its copy without asking for as long as
it guesses from the file's age, and what the log shows would depend on how
long ago the site was built."""

import functools
import http.server
import threading


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".woff2": "font/woff2",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    # One entry for each request answered, whatever the answer.
    def log_request(self, code="-", size="-"):
        self.server.answers.append((self.path, int(code) if str(code).isdigit() else code))

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass


class SiteServer:
    def __init__(self, root):
        handler = functools.partial(_Handler, directory=str(root))
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.answers = []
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

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        if self._thread.is_alive():
            self._server.shutdown()
            self._thread.join(timeout=10)
        self._server.server_close()
