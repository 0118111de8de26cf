"""The site served as the README advises a static server to: text files
compressed with gzip, and every answer "Cache-Control: no-cache", so that
the browser asks again whether a file has changed (the files keep their
names from one build to the next) and the service worker answers repeat
visits from its own store."""

import gzip
import os

from site_server import Handler

COMPRESSED = {".html", ".css", ".js", ".wasm", ".svg", ".webmanifest"}


# Handler, the tests' server, already says no-cache.
class AdvisedHandler(Handler):
    def do_GET(self):  # noqa: N802 (the base class's name)
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = "gzip" in self.headers.get("Accept-Encoding", "")
        if not (accepted and os.path.splitext(path)[1] in COMPRESSED and os.path.isfile(path)):
            super().do_GET()
            return
        with open(path, "rb") as file:
            body = gzip.compress(file.read())
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
