"""The windows as drawn: every control where forms/ puts it, texts that fit
at the factor each viewport gives and at density 2, nothing covered, what
Chromium's accessibility tree says of every control in each state, and the
information window: modal, closed by "Выход" and by Escape, the test's state
kept.

Places and sizes are read in each window's own units: CSS pixels divided by
the window's scale, its drawn width over the width the layout gives it."""

from browser import (SITE, TITLE, check, check_equal, control, element, errors, only_in, open_page, session,
                     state, wait_until)
from screens import DESKTOP, FACTOR_ONE, PHONE, factor_for, opened_on
from site_server import SiteServer
from test_pass import INTRODUCTION, NOTICE, scripted_answers

# Left, top, width, height in the main window, as forms/form1.h lays it out.
MAIN_WINDOW = {
    "Image1": (0, 0, 293, 220),  # 300 x 225 fitted into 294 x 220
    "RadioGroup1": (16, 137, 113, 73),
    "RadioGroup1.Yes": (24, 155, 97, 20),
    "RadioGroup1.No": (24, 179, 97, 20),
    "Button1": (212, 152, 75, 25),
    "Button2": (212, 184, 75, 25),
    "Button3": (272, 4, 20, 20),
}
MAIN_LABELS = {"Label1": (16, 16), "Label4": (16, 72), "Label6": (160, 56), "Label3": (16, 56)}
INFORMATION_WINDOW = {"Image1": (0, 0, 300, 464), "Button1": (212, 424, 75, 25)}
INFORMATION_LABELS = {"Label1": (18, 8)}
LINE_HEIGHT = 13

GEOMETRY = """
const form = document.querySelector(arguments[0]);
const origin = form.getBoundingClientRect();
const out = {form: [origin.left, origin.top, origin.width, origin.height],
             view: [innerWidth, innerHeight], controls: {}};
for (const element of form.querySelectorAll('[data-name]')) {
  if (element.closest('[hidden]')) continue;
  const box = element.getBoundingClientRect();
  const text = element.classList.contains('label') ? element.textContent : '';
  const lines = text === '' ? 0 : text.split('\\n').length;
  out.controls[element.dataset.name] = {
    box: [box.left - origin.left, box.top - origin.top, box.width, box.height], lines,
    overflows: element.scrollWidth > element.clientWidth + 1 && !element.classList.contains('label'),
    // The picture lies under everything by design; an empty label has no box.
    covered: element.dataset.name !== 'Image1' && box.width > 0 && (() => {
      const top = document.elementFromPoint(box.left + Math.min(box.width / 2, 6), box.top + box.height / 2);
      return !(top && (top === element || element.contains(top) || top.contains(element) && top === form));
    })(),
  };
}
// A hidden control is out of the layout, not moved away or made transparent.
out.hiddenShown = [...form.querySelectorAll('[data-name]')]
  .filter((element) => element.closest('[hidden]') && element.getClientRects().length > 0)
  .map((element) => element.dataset.name);
const legend = form.querySelector('legend');
if (legend && !legend.closest('[hidden]')) {
  const box = legend.getBoundingClientRect();
  out.legendRight = box.right - origin.left;
}
return out;
"""


def expected_scale(seen):
    """The factor the rule gives for the viewport the window is drawn in."""
    return factor_for(*seen["view"])


def check_geometry(page, window, boxes, labels, size, where):
    seen = page.run(GEOMETRY, window)
    left, top, width, height = seen["form"]
    scale = width / size[0]
    check(abs(scale - expected_scale(seen)) * size[0] <= 0.5, f"{window} drawn at {scale:.3f} {where}")
    # From here on in the window's own units.
    for entry in seen["controls"].values():
        entry["box"] = [value / scale for value in entry["box"]]
    if "legendRight" in seen:
        seen["legendRight"] /= scale
    check_equal((round(width / scale), round(height / scale)), size, f"{window} size {where}")
    view_width, view_height = seen["view"]
    check(abs(left - (view_width - width) / 2) <= 1 and abs(top - (view_height - height) / 2) <= 1,
          f"{window} centred {where}: {seen['form']} in {seen['view']}")
    for name, expected in boxes.items():
        if name not in seen["controls"]:
            continue
        box = seen["controls"][name]["box"]
        check(all(abs(a - b) <= 1 for a, b in zip(box, expected)), f"{name} at {box}, not {expected} {where}")
    for name, (x, y) in labels.items():
        if name not in seen["controls"]:
            continue
        entry = seen["controls"][name]
        box = entry["box"]
        check(abs(box[0] - x) <= 1 and abs(box[1] - y) <= 1, f"{name} at {box[:2]}, not {(x, y)} {where}")
        check(abs(box[3] - entry["lines"] * LINE_HEIGHT) <= 1, f"{name} lines of 13 px {where}: {box}")
    check_equal(seen["hiddenShown"], [], f"hidden controls still laid out {where}")
    for name, entry in seen["controls"].items():
        check(not entry["overflows"], f"{name} text does not fit {where}")
        check(not entry["covered"], f"{name} covered {where}")
    return seen


def right(seen, name):
    box = seen["controls"][name]["box"]
    return box[0] + box[2]


def bottom(seen, name):
    box = seen["controls"][name]["box"]
    return box[1] + box[3]


def check_texts_fit(page, where):
    """Walks a pass and reads every text in place: nothing runs into the
    panel's edge, the "?" button or the answer group."""
    seen = check_geometry(page, "main.form1", MAIN_WINDOW, MAIN_LABELS, (294, 220), f"introduction {where}")
    check(right(seen, "Label1") <= 272, f"introduction clear of ? {where}: {right(seen, 'Label1')}")
    control(page, "Button1").click()
    for n in range(1, 81):
        seen = check_geometry(page, "main.form1", MAIN_WINDOW, MAIN_LABELS, (294, 220), f"statement {n} {where}")
        check(right(seen, "Label1") <= 272, f"instruction clear of ? {where}: {right(seen, 'Label1')}")
        check(right(seen, "Label4") <= 294 and bottom(seen, "Label4") <= 137,
              f"statement {n} inside, above the group {where}: {seen['controls']['Label4']['box']}")
        check(right(seen, "Label6") <= 294 and right(seen, "Label3") <= 160, f"number and prompt fit {where}")
        check(seen["legendRight"] <= 16 + 113, f"group caption inside its frame {where}")
        scripted_answers(page, {n}, 1)
    seen = check_geometry(page, "main.form1", MAIN_WINDOW, MAIN_LABELS, (294, 220), f"result {where}")
    check(right(seen, "Label4") <= 212 and bottom(seen, "Label4") <= 137 + 1, f"result fits {where}")
    control(page, "Button3").click()
    seen = check_geometry(page, "dialog.form2", INFORMATION_WINDOW, INFORMATION_LABELS, (300, 464),
                          f"information window {where}")
    check(right(seen, "Label1") <= 300 and bottom(seen, "Label1") <= 424, f"reference text fits {where}")
    check_equal(seen["controls"]["Label1"]["lines"], 31, "reference text lines")


def test_layout_and_texts_at_100_percent(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        open_page(page, server.url)
        check_equal(page.run("return devicePixelRatio"), 1, "device pixel ratio")
        check_texts_fit(page, "at 100 %")
        check_equal(errors(page), [], "console errors and warnings")


# The factor's bounds and a phone, as Chromium emulates them.
LAYOUT_SCREENS = {"at factor 1": FACTOR_ONE, "on a phone": PHONE, "at the largest factor": DESKTOP}


@only_in("chromium")
def test_layout_and_texts_at_each_factor(engine):
    for where, screen in LAYOUT_SCREENS.items():
        with opened_on(screen, engine) as page:
            check_texts_fit(page, where)


def test_layout_and_texts_at_200_percent(engine):
    with SiteServer(SITE) as server, session(engine, scale=2) as page:
        open_page(page, server.url)
        check_equal(page.run("return devicePixelRatio"), 2, "device pixel ratio")
        check_texts_fit(page, "at 200 %")


# What Chromium's accessibility tree says of each of the page's controls: a
# screen reader says the name, the description and the state of the control
# that takes the focus.
def accessible_nodes(driver):
    """Every control in the tree, less those hidden from it, as (role, name)
    -> {"description", "checked", "disabled", "focused"}."""
    tree = driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})
    nodes = {}
    for node in tree["nodes"]:
        if node.get("ignored"):
            continue
        words = lambda field: " ".join(str(node.get(field, {}).get("value", "")).split())
        properties = {entry["name"]: entry["value"].get("value") for entry in node.get("properties", [])}
        nodes[(node.get("role", {}).get("value", ""), words("name"))] = {
            "description": words("description"), "checked": properties.get("checked"),
            "disabled": bool(properties.get("disabled")), "focused": bool(properties.get("focused"))}
    return nodes


def check_accessible(driver, expected, where):
    """`expected` maps (role, name) to what the node must say; a None there
    means the node must not be in the tree."""
    nodes = accessible_nodes(driver)
    for key, wanted in expected.items():
        if wanted is None:
            check(key not in nodes, f"{key} out of the tree {where}")
            continue
        check(key in nodes, f"{key} in the tree {where}")
        seen = {field: nodes[key][field] for field in wanted}
        check_equal(seen, wanted, f"{key} {where}")


def lines(text):
    return " ".join(text.split())


YES, NO = ("radio", "да"), ("radio", "нет")
GROUP = ("radiogroup", "Вариант ответа")
STATEMENT_1 = "Вы: Неусидчивы, суетливы Ворос №1 Выберите ответ"
STATEMENT_2 = "Вы: Невыдержанны, вспыльчевы Ворос №2"
# The only yes in the choleric block.
RESULT_YES_TO_2_ONLY = ("Ваш темперамет: на 100% холерический на 0% сангвинический на 0% флегматический "
                        "на 0% меланхолический")


@only_in("chromium")
def test_what_the_accessibility_tree_says_in_each_state(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        open_page(page, server.url)
        driver = page.driver
        driver.execute_cdp_cmd("Accessibility.enable", {})
        check_accessible(driver, {
            ("main", TITLE): {}, ("RootWebArea", TITLE): {},
            ("button", "Старт"): {"description": lines(INTRODUCTION), "focused": True},
            ("button", "Выход"): {"description": ""}, ("button", "?"): {"description": "Справка о темпераментах"},
            GROUP: None}, "in the introduction")
        control(page, "Button1").click()
        # The statement on the group and on the answer the focus lands on,
        # said as it lands; the hint on the first statement of a pass.
        at_statement_1 = {
            GROUP: {"description": STATEMENT_1},
            YES: {"description": STATEMENT_1, "checked": "false", "focused": True},
            NO: {"description": "", "checked": "false", "focused": False},
            ("button", "Далее"): {"description": "Выберите ответ", "disabled": True},
            ("StaticText", "Отметьте те качества темперамента, указанные ниже, которые для Вас обычны, повседневны"): {},
            ("StaticText", "Вы:"): {}, ("StaticText", "Неусидчивы, суетливы"): {}, ("StaticText", "Ворос №1"): {}}
        check_accessible(driver, at_statement_1, "at the first statement")
        # An arrow moves to the other answer and chooses it; the statement is
        # not said again as the listener moves between the answers.
        page.press("ArrowDown")
        check_accessible(driver, {
            YES: {"description": "", "checked": "false", "focused": False},
            NO: {"description": "", "checked": "true", "focused": True},
            ("button", "Далее"): {"description": "", "disabled": False}}, "after the arrow to нет")
        # Nor as the focus leaves the answers: the next statement brings it back.
        page.press("Tab")
        check_accessible(driver, {YES: {"description": ""}, NO: {"description": "", "checked": "true"},
                                  ("button", "Далее"): {"focused": True}}, "on the advance button")
        page.press("Enter")
        check_accessible(driver, {
            GROUP: {"description": STATEMENT_2},
            YES: {"description": STATEMENT_2, "checked": "false", "focused": True},
            NO: {"description": "", "checked": "false"},
            ("button", "Далее"): {"description": "Выберите ответ", "disabled": True}}, "at the second statement")
        # The last press of a pass hides the answers as it clears them; the
        # next pass shows them with nothing chosen.
        scripted_answers(page, {1}, 79)  # statements 2 to 80, yes to 2 only
        check_accessible(driver, {
            ("button", "Сначала"): {"description": RESULT_YES_TO_2_ONLY, "focused": True, "disabled": False},
            GROUP: None, YES: None}, "with the result")
        page.press("Enter")
        check_accessible(driver, at_statement_1, "at the first statement after Сначала")
        scripted_answers(page, set(), 80)
        wait_until(lambda: element(page, "dialog.notice[open]").exists(), "the notice")
        check_accessible(driver, {
            ("alertdialog", TITLE): {}, ("button", "OK"): {"description": NOTICE, "focused": True},
            ("button", "Далее"): None, YES: None}, "with the notice")
        page.press("Enter")
        wait_until(lambda: not element(page, "dialog.notice").exists(), "the notice to close")
        check_accessible(driver, at_statement_1, "at the first statement after the notice")
        control(page, "Button3").click()
        nodes = accessible_nodes(driver)
        check(("dialog", TITLE) in nodes, "the information window is a dialog named by its caption")
        exit_button = nodes.get(("button", "Выход"), {})
        check(exit_button.get("focused") and exit_button.get("description", "").startswith(
            "Следует иметь в виду, что четыре типа темпе- рамента") and exit_button["description"].endswith(
            "которую ни с кем не делит."), f"Выход described by the reference text: {exit_button}")
        check(any(role == "StaticText" and name.startswith("Следует иметь в виду") for role, name in nodes),
              "the reference text is read")
        # Behind a modal dialog the main window is out of the tree.
        check(("button", "Далее") not in nodes, "main window hidden from the tree behind the dialog")
        check_equal(errors(page), [], "console errors and warnings")


INSIDE_DIALOG = "return !!document.activeElement.closest('dialog.form2')"
# Tab may leave the page for the browser's own controls, never for the window behind.
NOT_IN_MAIN_WINDOW = "return !document.activeElement.closest('main.form1')"
CENTRES = """
return [...document.querySelectorAll('main.form1 [data-name]')].filter((e) => !e.closest('[hidden]'))
  .map((e) => { const b = e.getBoundingClientRect(); return [b.left + b.width / 2, b.top + b.height / 2]; });
"""


def test_information_window_is_modal_and_keeps_the_state(engine):
    with SiteServer(SITE) as server, session(engine) as page:
        open_page(page, server.url)
        control(page, "Button1").click()
        scripted_answers(page, {1}, 2)
        control(page, "RadioGroup1.Yes").click()
        before = state(page)
        centres = page.run(CENTRES)
        information = element(page, "dialog.form2")
        for closing in ("Выход", "Escape"):
            control(page, "Button3").click()
            check_equal(page.run("return document.querySelectorAll('dialog.form2').length"), 1,
                        "one information window")
            check(information.attribute("open") is not None, "information window open")
            check_equal(information.attribute("aria-label"), TITLE, "its caption")
            check_equal(control(page, "Label1", "dialog.form2").text.split("\n")[0],
                        "Следует  иметь в  виду, что четыре типа темпе-", "its first line")
            check(page.run(INSIDE_DIALOG), "focus inside the information window")
            # Real clicks where the main window's controls are do nothing to it.
            for x, y in centres:
                page.click_at(x, y)
            for _ in range(6):
                page.press("Tab")
                check(page.run(NOT_IN_MAIN_WINDOW), "Tab never reaches the main window")
            page.run("document.querySelector('main.form1 [data-name=\"Button2\"]').focus()")
            check(page.run(NOT_IN_MAIN_WINDOW), "the main window takes no focus")
            check_equal(state(page), {**before, "dialogs": 1, "focus": state(page)["focus"]},
                        "main window untouched while the information window is open")
            if closing == "Выход":
                control(page, "Button1", "dialog.form2").click()
            else:
                wait_until(lambda: not information.exists() or page.press("Escape"), "Escape to close it")
            wait_until(lambda: not element(page, "dialog").exists(), f"no dialog left after {closing}")
            after = state(page)
            check_equal(after["focus"], "Button3", f"focus back on ? after {closing}")
            check_equal({**after, "focus": None}, {**before, "focus": None}, f"state kept after {closing}")
        check_equal(errors(page), [], "console errors and warnings")
