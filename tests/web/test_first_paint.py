"""The page paints its main window before the program's module has loaded,
with nothing to press until then, and the module takes that window over in
place: nothing moves, nothing changes but the buttons, which it enables."""

from browser import SITE, check, check_equal, control, only_in, session, state, wait_until
from site_server import SiteServer

# Every control of the main window: its box, text, and whether it is
# hidden or disabled; and what has been painted and shifted so far.
WINDOW = """
const form = document.querySelector('main.form1');
if (!form) return null;
const controls = {};
for (const element of form.querySelectorAll('[data-name]')) {
  const box = element.getBoundingClientRect();
  controls[element.dataset.name] = {box: [box.left, box.top, box.width, box.height], text: element.textContent,
                                    hidden: !!element.closest('[hidden]'), disabled: !!element.disabled};
}
return {controls, painted: performance.getEntriesByName('first-contentful-paint').length > 0};
"""

# The layout shifts so far: a buffered observer holds them at once.
SHIFTED = """
const observer = new PerformanceObserver(() => {});
observer.observe({type: 'layout-shift', buffered: true});
const shifts = observer.takeRecords();
observer.disconnect();
return shifts.reduce((sum, shift) => sum + shift.value, 0);
"""


# Chromium reports paints and layout shifts to the page.
@only_in("chromium")
def test_the_window_is_painted_before_the_module_and_taken_over_in_place(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        released = server.hold("/livandra.wasm")
        # Not page.open, which would wait for the held file.
        page.run("location.assign(arguments[0])", server.url)
        before = wait_until(lambda: (lambda seen: seen and seen["painted"] and seen)(page.run(WINDOW)),
                            "the window painted while the module is held back")
        controls = before["controls"]
        check(controls["Label1"]["text"].startswith("Тест позволяет"), "the introduction painted")
        check_equal({name: c["disabled"] for name, c in controls.items() if name.startswith("Button")},
                    {"Button1": True, "Button2": True, "Button3": True}, "buttons before the module")
        control(page, "Button1").click()
        check_equal(page.run(WINDOW)["controls"], controls, "the window after a press before the module")

        released.set()
        wait_until(lambda: state(page)["focus"] == "Button1", "the module's start: the focus on Старт")
        after = page.run(WINDOW)["controls"]
        for name, control_before in controls.items():
            expected = {**control_before, "disabled": False} if name.startswith("Button") else control_before
            check_equal(after[name], expected, f"{name} once the module has taken the window over")
        check_equal(page.run(SHIFTED), 0, "layout shift")
        control(page, "Button1").click()
        check_equal(state(page)["label6"], "Ворос №1", "Старт once the module has loaded")
