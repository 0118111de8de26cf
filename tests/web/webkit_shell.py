#!/usr/bin/python3
"""A bare WebKitGTK browser for WebKitWebDriver, which starts it as
`webkit_shell.py --automation` (webkitgtk:browserOptions) and drives its
pages, as it would drive WebKitGTK's MiniBrowser.

MiniBrowser in automation mode keeps its website data in an ephemeral
session, and WebKit writes no console message of an ephemeral session
anywhere: the tests could not read the page's console. This browser keeps
its data in the folder LIVANDRA_WEBKIT_DATA (which engines.py makes for
each browser and removes after it), and has WebKit write every console
message on its standard output ("CONSOLE ... ERROR ...", which engines.py
reads). Each page it is asked for is a plain window of the size given by
LIVANDRA_WEBKIT_SIZE (900x700 by default) holding only the web view, so the
viewport is that size."""

import os
import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

NAME = "livandra-webkit-shell"


def main():
    Gtk.init(None)
    width, height = (int(n) for n in os.environ.get("LIVANDRA_WEBKIT_SIZE", "900x700").split("x"))
    folder = os.environ["LIVANDRA_WEBKIT_DATA"]
    data = WebKit2.WebsiteDataManager(base_data_directory=os.path.join(folder, "data"),
                                      base_cache_directory=os.path.join(folder, "cache"))
    context = WebKit2.WebContext(website_data_manager=data)
    context.set_automation_allowed(True)
    settings = WebKit2.Settings(enable_write_console_messages_to_stdout=True,
                                enable_javascript="--no-javascript" not in sys.argv)
    windows = []

    def new_view(_session):
        view = WebKit2.WebView(web_context=context, settings=settings, is_controlled_by_automation=True)
        window = Gtk.Window()
        window.set_default_size(width, height)
        window.add(view)
        view.connect("close", lambda _view: window.destroy())
        window.connect("destroy", lambda closed: windows.remove(closed))
        windows.append(window)
        window.show_all()
        return view

    def automation_started(_context, session):
        info = WebKit2.ApplicationInfo()
        info.set_name(NAME)
        info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), WebKit2.get_micro_version())
        session.set_application_info(info)
        session.connect("create-web-view", new_view)

    context.connect("automation-started", automation_started)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, Gtk.main_quit)
    Gtk.main()


if __name__ == "__main__":
    main()
