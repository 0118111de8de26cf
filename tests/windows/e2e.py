#!/usr/bin/python3
"""End-to-end tests of the Windows program under Wine.

    e2e.py make-template --template DIR --arch ARCH
    e2e.py TEST --template DIR --arch ARCH --exe livandra.exe --driver livandra_driver.exe [--setup SETUP.exe]

Each TEST runs in its own copy of the template prefix and its own X server.
Exit code 0: passed; 1: failed; 77: skipped (this machine cannot run Wine
programs of ARCH; the reason is printed).
"""

import argparse
import fractions
import json
import math
import pathlib
import shutil
import subprocess
import sys

import wine_session as ws
from wine_session import check, control, text, until

STATEMENT_COUNT = 80
INSTRUCTION = "Отметьте те качества темперамента, указанные\r\nниже, которые для Вас обычны, повседневны"
INTRODUCTION = ("Тест позволяет определить процентное соотно-\r\nшение типов темперамента, присущее конкрет-"
                "\r\nному человеку")
NOTICE_TEXT = "Вы неправдиво отвечали на вопросы"


def question(number):
    return f"Ворос №{number}"


def answer_and_advance(driver, index, answer_id):
    """Chooses an answer to the statement on show and presses the advance
    button, checking the states in between."""
    driver.click("TForm1", answer_id)
    until(f"the answer to statement {index} to enable the button",
          lambda: control(driver.state("TForm1"), ws.BUTTON1)["enabled"])
    state = driver.settled("TForm1")
    check(control(state, answer_id)["checked"] == ws.BST_CHECKED, f"statement {index}: the answer is not checked")
    driver.click("TForm1", ws.BUTTON1)


def start_pass(driver):
    driver.click("TForm1", ws.BUTTON1)
    return driver.wait_state("TForm1", "statement 1", lambda s: text(s, ws.LABEL6) == question(1))


def check_statement_state(state, number):
    check(text(state, ws.LABEL6) == question(number), f"Label6 reads {text(state, ws.LABEL6)!r}, not {question(number)!r}")
    check(text(state, ws.LABEL1) == INSTRUCTION, "Label1 is not the instruction")
    button = control(state, ws.BUTTON1)
    check(not button["enabled"], f"statement {number}: the advance button is enabled before an answer")
    expected = "Результат" if number == STATEMENT_COUNT else "Далее"
    check(button["text"] == expected, f"statement {number}: the button reads {button['text']!r}")
    for item in (ws.RADIO_YES, ws.RADIO_NO):
        check(control(state, item)["checked"] == 0, f"statement {number}: an answer is still checked")
        check(control(state, item)["visible"] and control(state, item)["enabled"], "the answers are not usable")
    check(control(state, ws.LABEL4)["text"] != "", "no statement on show")


def run_pass(driver, yes_statements, start=True, first=1):
    """A whole pass by driver clicks, from the introduction or the result
    (start), or on from statement `first` already on show."""
    if start:
        start_pass(driver)
    for number in range(first, STATEMENT_COUNT + 1):
        state = driver.wait_state("TForm1", f"statement {number}", lambda s: text(s, ws.LABEL6) == question(number))
        check_statement_state(state, number)
        answer_and_advance(driver, number, ws.RADIO_YES if number in yes_statements else ws.RADIO_NO)


# Three yes answers in block 1 and thirteen in block 2: 3/16 and 13/16 of the
# total, 18.75 and 81.25, which round down to 18.7 and 81.2.
PASS_YES = set(range(1, 4)) | set(range(21, 34))
PASS_CASES = {
    "ru_RU.UTF-8": ("18,7", "81,2"),
    "en_US.UTF-8": ("18.7", "81.2"),
}


def test_pass(args, locale):
    choleric, sanguine = PASS_CASES[locale]
    with ws.Session(args.template, args.exe, args.driver, args.arch, locale) as session:
        state = session.start()
        check(text(state, ws.LABEL1) == INTRODUCTION, "the introduction is not on show")
        check(control(state, ws.BUTTON1)["text"] == "Старт", "the advance button does not read Старт")
        check(not control(state, ws.RADIO_GROUP)["visible"], "the answer group is shown in the introduction")
        driver = session.driver
        run_pass(driver, PASS_YES)
        state = driver.wait_state("TForm1", "the result", lambda s: control(s, ws.BUTTON1)["text"] == "Сначала")
        result = text(state, ws.LABEL4)
        lines = result.split("\r\n")
        check(len(lines) == 5, f"the result has {len(lines)} lines: {result!r}")
        check(choleric in lines[1] and sanguine in lines[2], f"the result does not show {choleric} and {sanguine}: {result!r}")
        other = "18,7" if choleric == "18.7" else "18.7"
        check(other not in result, f"the result uses the other separator: {result!r}")
        for hidden in (ws.LABEL1, ws.LABEL3, ws.LABEL6, ws.RADIO_GROUP, ws.RADIO_YES, ws.RADIO_NO):
            check(not control(state, hidden)["visible"], f"control {hidden} is shown with the result")
        check(control(state, ws.BUTTON1)["enabled"], "Сначала is disabled")
        # "Сначала" begins a fresh pass.
        driver.click("TForm1", ws.BUTTON1)
        state = driver.wait_state("TForm1", "a fresh pass", lambda s: text(s, ws.LABEL6) == question(1))
        check_statement_state(state, 1)
        driver.click("TForm1", ws.BUTTON2)
        check(session.exit_code() == 0, "the program did not end with 0")


def test_notice(args):
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        session.start()
        driver = session.driver
        run_pass(driver, set())
        notice = driver.wait_form("notice")
        statics = [c["text"] for c in notice["controls"] if c["class"] == "Static" and c["text"]]
        buttons = [c for c in notice["controls"] if c["class"] == "Button" and c["visible"]]
        check(notice["title"] == ws.TITLE, f"the notice is titled {notice['title']!r}")
        check(NOTICE_TEXT in statics, f"the notice reads {statics!r}")
        # A screen reader reads the notice's text as the box opens.
        [label] = [c["id"] for c in notice["controls"] if c["class"] == "Static" and c["text"] == NOTICE_TEXT]
        read = accessible(driver, label, "notice")
        check(read["name"] == NOTICE_TEXT, f"the notice's text is read as {read}")
        # One button, OK (its caption is the system's, "ОК" under a Russian locale).
        check([b["id"] for b in buttons] == [ws.NOTICE_OK], f"the notice has the buttons {[b['text'] for b in buttons]!r}")
        # Centred on the 1280x1024 screen.
        left, top, right, bottom = notice["rect"]
        check(abs((left + right) // 2 - 640) <= 2 and abs((top + bottom) // 2 - 512) <= 2,
              f"the notice is not centred: {notice['rect']}")
        main = driver.settled("TForm1")
        check(not main["enabled"], "the main window takes input behind the notice")
        check(text(main, ws.LABEL4) != "" and control(main, ws.BUTTON1)["text"] == "Результат",
              "the last statement is not on show behind the notice")
        driver.click("notice", ws.NOTICE_OK)
        driver.wait_gone("notice")
        state = driver.wait_state("TForm1", "the fresh pass", lambda s: s["enabled"] and text(s, ws.LABEL6) == question(1))
        check_statement_state(state, 1)
        check(control(state, ws.LABEL3)["visible"] and control(state, ws.LABEL1)["visible"], "the labels stay hidden")
        # The fresh pass, begun on the dismissal, gives the keyboard to the answers.
        wait_focus(driver, ws.RADIO_YES, "the first answer of the fresh pass")
        # ...entering the group that describes statement 1, with the hint.
        expected = answers_description(text(state, ws.LABEL4), 1)
        group = accessible(driver, ws.RADIO_GROUP)
        check(group["description"] == expected, f"the fresh pass's group is described {group['description']!r}")
        # A click posted to the disabled advance button does nothing: after
        # the answer that enables it, statement 1 is still on show.
        driver.click("TForm1", ws.BUTTON1)
        driver.click("TForm1", ws.RADIO_YES)
        state = driver.wait_state("TForm1", "the answer", lambda s: control(s, ws.BUTTON1)["enabled"])
        check(text(state, ws.LABEL6) == question(1), f"a disabled button advanced to {text(state, ws.LABEL6)!r}")
        driver.click("TForm1", ws.RADIO_NO)
        until("нет", lambda: control(driver.state("TForm1"), ws.RADIO_NO)["checked"] == ws.BST_CHECKED)
        driver.click("TForm1", ws.BUTTON1)
        # The fresh pass counts from zero: one yes gives 100 for its block.
        run_pass(driver, {80}, start=False, first=2)
        state = driver.wait_state("TForm1", "the result", lambda s: control(s, ws.BUTTON1)["text"] == "Сначала")
        check("100" in text(state, ws.LABEL4).split("\r\n")[4], f"the second pass scored {text(state, ws.LABEL4)!r}")
        driver.close("TForm1")
        check(session.exit_code() == 0, "the program did not end with 0")


def client_point(state, x, y):
    return state["origin"][0] + x, state["origin"][1] + y


def centre_of(state, control_id):
    left, top, right, bottom = control(state, control_id)["rect"]
    return client_point(state, (left + right) // 2, (top + bottom) // 2)


# How the information window is closed: by its button (a real click), by
# Escape, by the close box (WM_CLOSE).
CLOSERS = ("button", "escape", "close")


def test_information_window(args):
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        session.start()
        driver = session.driver
        start_pass(driver)
        driver.click("TForm1", ws.RADIO_NO)
        before = driver.wait_state("TForm1", "the answer", lambda s: control(s, ws.BUTTON1)["enabled"])
        first_text = None
        for closer in CLOSERS:
            session.click_at(*centre_of(before, ws.BUTTON3))
            form2 = driver.wait_form("TForm2")
            check(form2["title"] == ws.TITLE, f"the information window is titled {form2['title']!r}")
            check(form2["rect"][:2] == [461, 311] and form2["client"] == [300, 464],
                  f"the information window is at {form2['rect']} with client {form2['client']}")
            reference = text(form2, ws.FORM2_LABEL1)
            check(reference.startswith("Следует  иметь в  виду") and len(reference.split("\r\n")) == 31,
                  f"the reference text has {len(reference.split(chr(13) + chr(10)))} lines")
            check(first_text in (None, reference), "a second opening shows another text")
            first_text = reference
            check(control(form2, ws.FORM2_BUTTON1)["rect"] == [212, 424, 287, 449], "Выход is not in its place")
            main = driver.settled("TForm1")
            check(not main["enabled"], "the main window is enabled under the information window")
            if closer != "close":
                # A real click on the main window's "Выход" must do nothing. The
                # program handles input in order, so once a later real click or
                # key has closed the information window, this click has been
                # handled too. The driver's WM_CLOSE is a posted message: it
                # would overtake a click the program has not yet read, and the
                # click would then land on the enabled window.
                session.click_at(*centre_of(main, ws.BUTTON2))
            if closer == "button":
                session.click_at(*centre_of(form2, ws.FORM2_BUTTON1))
            elif closer == "escape":
                until("the keyboard in the information window",
                      lambda: driver.state("TForm2")["focus"] == ws.FORM2_BUTTON1)
                session.key("Escape")
            else:
                driver.close("TForm2")
            driver.wait_gone("TForm2")
            ended = until("the main window enabled", lambda: "ended" if session.program.poll() is not None else (
                lambda s: "enabled" if s and s["enabled"] else None)(driver.state("TForm1")))
            check(ended != "ended", f"{closer}: the program ended: the click on the disabled main window got through")
            after = driver.settled("TForm1")
            for item in (ws.LABEL4, ws.LABEL6, ws.BUTTON1):
                check(text(after, item) == text(before, item), f"{closer}: control {item} changed")
            check(control(after, ws.RADIO_NO)["checked"] == ws.BST_CHECKED and control(after, ws.BUTTON1)["enabled"],
                  f"{closer}: the answer was lost")
        driver.click("TForm1", ws.BUTTON2)
        check(session.exit_code() == 0, "the program did not end with 0")


def focused(driver):
    return driver.state("TForm1")["focus"]


def wait_focus(driver, control_id, what):
    until(f"the keyboard on {what}", lambda: focused(driver) == control_id, timeout=ws.seconds(10))


def test_keyboard(args):
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        session.start()
        driver = session.driver
        wait_focus(driver, ws.BUTTON1, "Старт")
        # Tab order with the answers hidden: Старт, Выход, ?, back to Старт.
        for key, expected in (("Tab", ws.BUTTON2), ("Tab", ws.BUTTON3), ("Tab", ws.BUTTON1),
                              ("shift+Tab", ws.BUTTON3), ("Tab", ws.BUTTON1)):
            session.key(key)
            wait_focus(driver, expected, f"control {expected} after {key}")
        session.key("Return")
        until("statement 1", lambda: text(driver.state("TForm1"), ws.LABEL6) == question(1))
        wait_focus(driver, ws.RADIO_YES, "the first answer")
        # Arrows move within the group and choose; Tab leaves it for the button.
        session.key("Down")
        until("нет chosen", lambda: control(driver.state("TForm1"), ws.RADIO_NO)["checked"] == ws.BST_CHECKED)
        session.key("Up")
        until("да chosen", lambda: control(driver.state("TForm1"), ws.RADIO_YES)["checked"] == ws.BST_CHECKED)
        session.key("Tab")
        wait_focus(driver, ws.BUTTON1, "Далее")
        session.key("space")
        until("statement 2", lambda: text(driver.state("TForm1"), ws.LABEL6) == question(2))
        wait_focus(driver, ws.RADIO_YES, "the answers after an advance")
        # With nothing checked the group is still a tab stop: round the loop.
        for key, expected in (("Tab", ws.BUTTON2), ("Tab", ws.BUTTON3), ("Tab", ws.RADIO_YES)):
            session.key(key)
            wait_focus(driver, expected, f"control {expected} after {key}")
        # The rest of the pass: Space chooses, Tab, Enter advances.
        for number in range(2, STATEMENT_COUNT + 1):
            until(f"statement {number}", lambda: text(driver.state("TForm1"), ws.LABEL6) == question(number))
            wait_focus(driver, ws.RADIO_YES, f"the answers of statement {number}")
            session.key("space")
            until(f"answer {number}", lambda: control(driver.state("TForm1"), ws.BUTTON1)["enabled"])
            session.key("Tab")
            wait_focus(driver, ws.BUTTON1, "the advance button")
            session.key("Return")
        state = driver.wait_state("TForm1", "the result", lambda s: control(s, ws.BUTTON1)["text"] == "Сначала")
        shares = text(state, ws.LABEL4).split("\r\n")[1:]
        check(len(shares) == 4 and all("на 25%" in line for line in shares), f"all yes does not give 25 each: {shares!r}")
        wait_focus(driver, ws.BUTTON1, "Сначала")
        # "?" by keyboard, Escape closes it, and the keyboard comes back.
        session.key("shift+Tab")
        wait_focus(driver, ws.BUTTON3, "?")
        session.key("Return")
        driver.wait_form("TForm2")
        until("the keyboard in the information window", lambda: driver.state("TForm2")["focus"] == ws.FORM2_BUTTON1)
        session.key("Escape")
        driver.wait_gone("TForm2")
        wait_focus(driver, ws.BUTTON3, "? again")
        session.key("shift+Tab")
        wait_focus(driver, ws.BUTTON2, "Выход")
        session.key("Return")
        check(session.exit_code() == 0, "Enter on Выход did not end the program with 0")


def scaled(figure, dpi):
    """A layout figure at this density, rounded half away from zero as the
    program rounds."""
    return math.floor(figure * dpi / 96 + 0.5)


def scaled_rect(layout, dpi):
    """A layout rectangle (left, top, width, height) as the driver reports it
    at this density: left, top, right, bottom. The program scales the size,
    not the far edges, so right is the scaled left plus the scaled width."""
    left, top, width, height = (scaled(figure, dpi) for figure in layout)
    return [left, top, left + width, top + height]


# The main window's controls in forms/form1.h: left, top, width, height at
# 96 dpi. The answers sit inside the group's frame, one row each.
FORM1_LAYOUT = {
    ws.RADIO_GROUP: (16, 137, 113, 73),
    ws.RADIO_YES: (24, 155, 97, 20),
    ws.RADIO_NO: (24, 179, 97, 20),
    ws.BUTTON1: (212, 152, 75, 25),
    ws.BUTTON2: (212, 184, 75, 25),
    ws.BUTTON3: (272, 4, 20, 20),
}
LABEL_TOP_LEFT = {ws.LABEL1: (16, 16), ws.LABEL4: (16, 72), ws.LABEL6: (160, 56), ws.LABEL3: (16, 56)}
FORM1_CLIENT = (294, 220)
FORM2_CLIENT = (300, 464)
FORM2_BUTTON1_LAYOUT = (212, 424, 75, 25)
FORM2_LABEL1_TOP_LEFT = (18, 8)
LINE_HEIGHT = 13
SW_MINIMIZE, SW_RESTORE = 6, 9
# Bounds of the introduction's widest line in the design font at 96 dpi,
# scaled with the density. Wine's fonts give 245 at 96 dpi and 373 at 144; a
# font left at its 96-dpi pixel size gives 320 at 144, below the scaled bound.
LABEL1_WIDTH_96 = (230, 260)


def check_layout(args, dpi):
    """Starts the program at this density and checks both windows' sizes,
    every control's place and the labels' text against the layout scaled."""
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        if dpi != 96:
            session.set_dpi(dpi)
        state = session.start()
        driver = session.driver
        check(state["title"] == ws.TITLE, f"the main window is titled {state['title']!r}")
        check(state["rect"][:2] == [465, 311], f"the main window is at {state['rect'][:2]}")
        client = [scaled(figure, dpi) for figure in FORM1_CLIENT]
        check(state["client"] == client, f"the main window's client area is {state['client']}, not {client}")
        style = state["style"]
        check(style & ws.WS_THICKFRAME and style & ws.WS_SYSMENU and style & ws.WS_MINIMIZEBOX
              and not style & ws.WS_MAXIMIZEBOX, f"the main window's style is {style:#x}")
        for item, layout in FORM1_LAYOUT.items():
            place = scaled_rect(layout, dpi)
            actual = control(state, item)["rect"]
            check(actual == place, f"control {item} is at {actual}, not {place}")
        for item, top_left in LABEL_TOP_LEFT.items():
            place = [scaled(figure, dpi) for figure in top_left]
            actual = control(state, item)["rect"]
            check(actual[:2] == place, f"label {item} is at {actual}, not {place}")
        check(text(state, ws.LABEL1) == INTRODUCTION, f"Label1 reads {text(state, ws.LABEL1)!r}")
        check(text(state, ws.LABEL3) == "Вы:", f"Label3 reads {text(state, ws.LABEL3)!r}")
        # Label1: three lines at the line pitch, as wide as its widest line in
        # a font of the density.
        left, top, right, bottom = control(state, ws.LABEL1)["rect"]
        low, high = (scaled(figure, dpi) for figure in LABEL1_WIDTH_96)
        check(bottom - top == 3 * scaled(LINE_HEIGHT, dpi) and low <= right - left <= high,
              f"Label1 is {right - left}x{bottom - top}")
        start_pass(driver)
        state = driver.settled("TForm1")
        check(text(state, ws.LABEL1) == INSTRUCTION, f"Label1 reads {text(state, ws.LABEL1)!r}")
        label4 = control(state, ws.LABEL4)
        lines = label4["text"].count("\r\n") + 1
        check(label4["rect"][3] - label4["rect"][1] == scaled(LINE_HEIGHT, dpi) * lines,
              f"Label4 of {lines} lines is {label4['rect']}")
        # Keyboard order: the answers, then Старт/Далее, Выход, ?.
        ids = [c["id"] for c in state["controls"] if c["style"] & ws.WS_TABSTOP]
        check(ids == [ws.RADIO_YES, ws.BUTTON1, ws.BUTTON2, ws.BUTTON3], f"the tab stops are {ids}")
        driver.click("TForm1", ws.BUTTON3)
        form2 = driver.wait_form("TForm2")
        client = [scaled(figure, dpi) for figure in FORM2_CLIENT]
        check(form2["rect"][:2] == [461, 311] and form2["client"] == client,
              f"the information window is at {form2['rect']} with client {form2['client']}, not {client}")
        check(form2["style"] & ws.WS_MAXIMIZEBOX and form2["style"] & ws.WS_MINIMIZEBOX,
              f"the information window's style is {form2['style']:#x}")
        place = [scaled(figure, dpi) for figure in FORM2_LABEL1_TOP_LEFT]
        check(control(form2, ws.FORM2_LABEL1)["rect"][:2] == place,
              f"the reference text is at {control(form2, ws.FORM2_LABEL1)['rect']}, not {place}")
        reference = text(form2, ws.FORM2_LABEL1)
        check(reference.startswith("Следует  иметь в  виду") and len(reference.split("\r\n")) == 31,
              f"the reference text has {len(reference.split(chr(13) + chr(10)))} lines")
        place = scaled_rect(FORM2_BUTTON1_LAYOUT, dpi)
        check(control(form2, ws.FORM2_BUTTON1)["rect"] == place,
              f"Выход is at {control(form2, ws.FORM2_BUTTON1)['rect']}, not {place}")
        driver.close("TForm2")
        driver.wait_gone("TForm2")
        driver.close("TForm1")
        check(session.exit_code() == 0, "the program did not end with 0")
        print(f"at {dpi} dpi: client {state['client']}, Label1 {right - left}x{bottom - top}")


def check_places(state, layout, dpi, what):
    for item, figures in layout.items():
        place = scaled_rect(figures, dpi)
        actual = control(state, item)["rect"]
        check(actual == place, f"{what}: control {item} is at {actual}, not {place}")


def send_dpi_changed(driver, form, dpi, rect):
    answer = driver.ask(f"dpichanged {form} {dpi} {' '.join(str(figure) for figure in rect)}")
    check(answer == "ok", f"dpichanged {form}: {answer}")


# After a move to a monitor of another density, each window takes the
# rectangle Windows suggests, also when the user had resized it, and its
# controls and fonts take the new density.
def test_density_change(args):
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        session.start()
        driver = session.driver
        check(driver.ask("move TForm1 465 311 420 330") == "ok", "the main window could not be resized")
        until("the resized main window", lambda: driver.state("TForm1")["rect"] == [465, 311, 885, 641])
        suggested = [400, 200, 1030, 695]
        send_dpi_changed(driver, "TForm1", 144, suggested)
        state = driver.settled("TForm1")
        check(state["rect"] == suggested, f"the main window is at {state['rect']}, not at the suggested {suggested}")
        check_places(state, FORM1_LAYOUT, 144, "main window at 144 dpi")
        left, top, right, bottom = control(state, ws.LABEL1)["rect"]
        low, high = (scaled(figure, 144) for figure in LABEL1_WIDTH_96)
        check(bottom - top == 3 * scaled(LINE_HEIGHT, 144) and low <= right - left <= high,
              f"Label1 is {right - left}x{bottom - top} at 144 dpi")
        # And back, to the suggested rectangle again.
        suggested = [430, 250, 830, 560]
        send_dpi_changed(driver, "TForm1", 96, suggested)
        state = driver.settled("TForm1")
        check(state["rect"] == suggested, f"the main window is at {state['rect']}, not at the suggested {suggested}")
        check_places(state, FORM1_LAYOUT, 96, "main window back at 96 dpi")
        driver.click("TForm1", ws.BUTTON3)
        driver.wait_form("TForm2")
        suggested = [300, 100, 800, 900]
        send_dpi_changed(driver, "TForm2", 144, suggested)
        form2 = driver.settled("TForm2")
        check(form2["rect"] == suggested, f"the information window is at {form2['rect']}, not at {suggested}")
        check_places(form2, {ws.FORM2_BUTTON1: FORM2_BUTTON1_LAYOUT}, 144, "information window at 144 dpi")
        driver.close("TForm2")
        driver.wait_gone("TForm2")
        driver.close("TForm1")
        check(session.exit_code() == 0, "the program did not end with 0")


# Minimised and restored, the window gives the keyboard back to the control
# that had it; activated while minimised, it moves it nowhere.
def test_minimise(args):
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        session.start()
        driver = session.driver
        wait_focus(driver, ws.BUTTON1, "Старт")
        session.key("Tab")
        wait_focus(driver, ws.BUTTON2, "Выход")
        check(driver.ask(f"show TForm1 {SW_MINIMIZE}") == "ok", "the window could not be minimised")
        until("the minimised window", lambda: driver.state("TForm1")["iconic"])
        # A control given the keyboard while its window is minimised would
        # take key presses the user cannot see. Wine's SetFocus refuses a
        # minimised window, so under Wine the restore below is what shows it.
        check(driver.ask("activate TForm1 1") == "ok", "no activation was sent")
        state = driver.settled("TForm1")
        check(state["focus"] in (0, ws.BUTTON2), f"activated while minimised, control {state['focus']} has the keyboard")
        check(driver.ask(f"show TForm1 {SW_RESTORE}") == "ok", "the window could not be restored")
        until("the restored window", lambda: not driver.state("TForm1")["iconic"])
        wait_focus(driver, ws.BUTTON2, "Выход after the restore")
        driver.close("TForm1")
        check(session.exit_code() == 0, "the program did not end with 0")


PICTURE_SIZE = (300, 225)


def fitted(picture, area):
    """The largest size of the picture's proportions within the area, each
    side rounded down, worked out in exact fractions."""
    scale = min(fractions.Fraction(area[0], picture[0]), fractions.Fraction(area[1], picture[1]))
    return math.floor(picture[0] * scale), math.floor(picture[1] * scale)


def screen_pixels(driver, form, x, y, width, height):
    answer = driver.ask(f"pixels {form} {x} {y} {width} {height}")
    check(answer.startswith("["), f"pixels {form}: {answer}")
    return [colour for row in json.loads(answer) for colour in row]


# The main window's picture keeps its proportions from the top-left corner, in
# the largest size that fits the client area, with the face colour around it:
# in 294 x 220 it is 293 x 220, and in an enlarged window it follows.
def test_picture(args):
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        state = session.start()
        driver = session.driver
        face = driver.ask("face")
        check(state["client"] == list(FORM1_CLIENT), f"the client area is {state['client']}")
        width, height = fitted(PICTURE_SIZE, FORM1_CLIENT)
        check((width, height) == (293, 220), f"the fit is {width}x{height}")
        # The last column of the client area is beside the picture, the one
        # before it is picture; no control lies on either.
        until("the face colour beside the picture",
              lambda: set(screen_pixels(driver, "TForm1", width, 0, 1, height)) == {face})
        beside = screen_pixels(driver, "TForm1", width - 1, 0, 1, height)
        check(any(colour != face for colour in beside), "the picture does not reach its last column")
        # Enlarged: taller than the proportions, the picture takes the width
        # and leaves the bottom rows to the face colour.
        check(driver.ask("move TForm1 465 311 500 400") == "ok", "the window could not be resized")
        state = driver.wait_state("TForm1", "the enlarged window", lambda s: s["client"] != list(FORM1_CLIENT))
        client_width, client_height = state["client"]
        width, height = fitted(PICTURE_SIZE, state["client"])
        check(width == client_width and height < client_height, f"the fit in {state['client']} is {width}x{height}")
        until("the face colour below the picture",
              lambda: set(screen_pixels(driver, "TForm1", 0, height, client_width, client_height - height)) == {face})
        last_row = screen_pixels(driver, "TForm1", 0, height - 1, client_width, 1)
        check(any(colour != face for colour in last_row[-40:]), "the picture does not reach its last row and column")
        driver.close("TForm1")
        check(session.exit_code() == 0, "the program did not end with 0")


HELP_DESCRIPTION = "Справка о темпераментах"
CHOOSE_ANSWER_HINT = "Выберите ответ"
# Roles (ROLE_SYSTEM_…) a screen reader goes by.
ROLE_DIALOG, ROLE_GROUPING, ROLE_STATICTEXT = 0x12, 0x14, 0x29


def accessible(driver, control_id, form="TForm1"):
    """What a screen reader reads of a control (0: the form itself), through
    the system's accessibility objects in the driver's own process."""
    answer = driver.ask(f"accessible {form} {control_id}")
    check(answer.startswith("{"), f"no accessible object for {form} {control_id}: {answer}")
    return json.loads(answer)


def answers_description(statement, number):
    """What a listener hears as the focus enters the answers: the prompt, the
    statement on show and its number; the hint on a pass's first."""
    lines = [f"Вы: {statement}", question(number)] + ([CHOOSE_ANSWER_HINT] if number == 1 else [])
    return "\r\n".join(lines)


def drain(driver):
    """Forgets the events that have come in so far."""
    driver.ask("events")


def events_until(driver, what, condition):
    """The screen reader's events that have come in, from now on, until
    `condition` holds for them."""
    seen = []

    def arrived():
        seen.extend(json.loads(driver.ask("events")))
        return condition(seen)

    until(what, arrived)
    return seen


def is_event(event, name, control_id, form="TForm1"):
    return event["event"] == name and event["id"] == control_id and event["form"] == form and event["object"] == -4


BS_TYPEMASK, BS_GROUPBOX = 0xF, 0x7


def announced_group(driver, state, control_id):
    """The group a screen reader announces as the focus enters the control:
    the nearest visible group box before it in the z-order (the order of the
    state's controls) that is a grouping and whose location holds it."""
    controls = state["controls"]
    index = next(i for i, c in enumerate(controls) if c["id"] == control_id)
    left, top, right, bottom = accessible(driver, control_id)["location"]
    for candidate in reversed(controls[:index]):
        if (candidate["class"] != "Button" or candidate["style"] & BS_TYPEMASK != BS_GROUPBOX
                or not candidate["visible"]):
            continue
        group = accessible(driver, candidate["id"])
        if group["role"] != ROLE_GROUPING or not group["location"]:
            continue
        group_left, group_top, group_right, group_bottom = group["location"]
        if group_left <= left and right <= group_right and group_top <= top and bottom <= group_bottom:
            return candidate["id"]
    return None


def check_statement_heard(driver, state, number, events):
    """The answers' group describes the statement on show; the change was
    announced once, before the focus came to the answer."""
    expected = answers_description(text(state, ws.LABEL4), number)
    group = accessible(driver, ws.RADIO_GROUP)
    check(group["description"] == expected, f"statement {number}: the group is described {group['description']!r}, "
          f"not {expected!r}")
    check(group["role"] == ROLE_GROUPING and group["name"] == " Вариант ответа  ", f"the group is read as {group}")
    for answer in (ws.RADIO_YES, ws.RADIO_NO):
        found = announced_group(driver, state, answer)
        check(found == ws.RADIO_GROUP, f"entering answer {answer}, a screen reader finds the group {found}")
    changes = [i for i, e in enumerate(events) if is_event(e, "description", ws.RADIO_GROUP)]
    focus = next(i for i, e in enumerate(events) if is_event(e, "focus", ws.RADIO_YES))
    check(len(changes) == 1 and changes[0] < focus,
          f"statement {number}: the group's description changed at {changes}, the focus came at {focus}: {events}")


def advance_heard(driver, number):
    """Presses the advance button and waits until the focus is on the answers
    of statement `number`; returns the state and the events on the way."""
    drain(driver)
    driver.click("TForm1", ws.BUTTON1)
    events = events_until(driver, f"the focus on the answers of statement {number}",
                          lambda seen: any(is_event(e, "focus", ws.RADIO_YES) for e in seen))
    state = driver.wait_state("TForm1", f"statement {number}", lambda s: text(s, ws.LABEL6) == question(number))
    return state, events


def choose_heard(driver, number):
    """Chooses "да": the advance button says nothing more, and the change is
    announced."""
    drain(driver)
    driver.click("TForm1", ws.RADIO_YES)
    events_until(driver, f"the button's description cleared at statement {number}",
                 lambda seen: any(is_event(e, "description", ws.BUTTON1) for e in seen))
    button = accessible(driver, ws.BUTTON1)
    check(not button["unavailable"] and button["description"] in (None, ""),
          f"statement {number}: after a choice the button is read as {button}")


# What a screen reader reads, through the system's accessibility objects as
# a screen reader gets them (from another process), and the events that tell
# it of a change, recorded by a hook in another process as a screen reader's.
def test_screen_reader(args):
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        state = session.start()
        driver = session.driver
        check(driver.ask("watch") == "ok", "no hook for the accessibility events")
        # The introduction comes with "Старт", which has the focus.
        start = accessible(driver, ws.BUTTON1)
        check(start["name"] == "Старт" and start["description"] == INTRODUCTION and not start["unavailable"],
              f"Старт is read as {start}")
        check(accessible(driver, ws.BUTTON3)["description"] == HELP_DESCRIPTION, "\"?\" has no description")
        for label in (ws.LABEL1, ws.LABEL3):
            read = accessible(driver, label)
            check(read["role"] == ROLE_STATICTEXT and read["name"] == text(state, label),
                  f"label {label} is read as {read}, not as its text {text(state, label)!r}")
        # Statement 1 with the hint, then two advances: statement 3.
        state, events = advance_heard(driver, 1)
        check_statement_heard(driver, state, 1, events)
        waiting = accessible(driver, ws.BUTTON1)
        check(waiting["name"] == "Далее" and waiting["unavailable"] and waiting["description"] == CHOOSE_ANSWER_HINT,
              f"the disabled button is read as {waiting}")
        for number in (2, 3):
            choose_heard(driver, number - 1)
            state, events = advance_heard(driver, number)
            check_statement_heard(driver, state, number, events)
        # The information window reads as a dialog whose text is the reference.
        driver.click("TForm1", ws.BUTTON3)
        form2 = driver.wait_form("TForm2")
        reference = text(form2, ws.FORM2_LABEL1)
        window, label = accessible(driver, 0, "TForm2"), accessible(driver, ws.FORM2_LABEL1, "TForm2")
        check(reference.startswith("Следует  иметь в  виду"), f"the reference text is {reference[:40]!r}")
        check(window["role"] == ROLE_DIALOG and window["name"] == ws.TITLE and window["description"] == reference,
              f"the information window is read as {window}")
        check(label["role"] == ROLE_STATICTEXT and label["name"] == reference, f"its text is read as {label}")
        driver.close("TForm2")
        driver.wait_gone("TForm2")
        # On to the result: "Сначала" keeps the focus and now describes it.
        for number in range(3, STATEMENT_COUNT):
            choose_heard(driver, number)
            advance_heard(driver, number + 1)
        choose_heard(driver, STATEMENT_COUNT)
        drain(driver)
        driver.click("TForm1", ws.BUTTON1)
        events_until(driver, "the result announced on Сначала",
                     lambda seen: any(is_event(e, "description", ws.BUTTON1) for e in seen))
        state = driver.wait_state("TForm1", "the result", lambda s: control(s, ws.BUTTON1)["text"] == "Сначала")
        result = accessible(driver, ws.BUTTON1)
        check(state["focus"] == ws.BUTTON1, f"control {state['focus']} has the focus on the result")
        check(result["name"] == "Сначала" and result["description"] == text(state, ws.LABEL4)
              and len(result["description"].split("\r\n")) == 5, f"Сначала is read as {result}")
        # "Сначала": statement 1 again, with the hint.
        state, events = advance_heard(driver, 1)
        check_statement_heard(driver, state, 1, events)
        driver.close("TForm1")
        check(session.exit_code() == 0, "the program did not end with 0")
        print("read back: the group's description at statements 1, 2, 3 and after Сначала, the button's, "
              "the information window's; each change announced, the statement's before the focus")


# Ways to end the program, each must give exit code 0: a real click on
# "Выход", a real click on the close box, WM_CLOSE.
def test_exit(args):
    for way in ("Выход", "close box", "WM_CLOSE"):
        with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
            state = session.start()
            if way == "Выход":
                session.click_at(*centre_of(state, ws.BUTTON2))
            elif way == "close box":
                _, top, right, _ = state["rect"]
                caption = state["origin"][1] - top
                session.click_at(right - caption // 2 - 2, top + caption // 2)
            else:
                session.driver.close("TForm1")
            code = session.exit_code()
            check(code == 0, f"{way}: exit code {code}")
            print(f"{way}: exit code 0")


def test_installer(args):
    check(args.setup, "--setup is needed")
    with ws.Session(args.template, args.exe, args.driver, args.arch) as session:
        users = session.prefix / "drive_c" / "users"
        check(session.run([args.setup, "/S"]) == 0, "the silent install failed")
        installed = list(users.glob("*/AppData/Local/Programs/Livandra/livandra.exe"))
        check(len(installed) == 1, f"the program is not installed per user: {installed}")
        home = installed[0].parents[4]
        shortcut = home / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Livandra.lnk"
        check(shortcut.exists(), f"no Start-menu shortcut at {shortcut}")
        key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Livandra"
        check(session.run(["reg", "query", key]) == 0, "no uninstall key")
        # The installed program starts and ends with 0.
        session.exe = str(installed[0])
        session.start()
        session.driver.close("TForm1")
        check(session.exit_code() == 0, "the installed program did not end with 0")
        uninstaller = installed[0].parent / "uninstall.exe"
        check(uninstaller.exists(), "no uninstaller")
        check(session.run([str(uninstaller), "/S"]) == 0, "the silent uninstall failed")
        until("the uninstaller to finish",
              lambda: not installed[0].parent.exists() and not shortcut.exists(), timeout=ws.seconds(60))
        check(session.run(["reg", "query", key]) != 0, "the uninstall key is left behind")
        leftovers = [p for p in users.glob("*/AppData/**/*") if "ivandra" in p.name]
        check(not leftovers, f"left behind: {leftovers}")
        print("installed, started, uninstalled without leftovers")


TESTS = {
    "pass_ru": lambda args: test_pass(args, "ru_RU.UTF-8"),
    "pass_en": lambda args: test_pass(args, "en_US.UTF-8"),
    "notice": test_notice,
    "information_window": test_information_window,
    "keyboard": test_keyboard,
    "layout": lambda args: check_layout(args, 96),
    "layout_144dpi": lambda args: check_layout(args, 144),
    "density_change": test_density_change,
    "minimise": test_minimise,
    "picture": test_picture,
    "screen_reader": test_screen_reader,
    "exit": test_exit,
    "installer": test_installer,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("test", choices=["make-template"] + sorted(TESTS))
    parser.add_argument("--template", required=True)
    parser.add_argument("--arch", required=True, choices=sorted(ws.WINE))
    parser.add_argument("--exe")
    parser.add_argument("--driver")
    parser.add_argument("--setup")
    args = parser.parse_args()
    runnable, reason = ws.can_run(args.arch)
    if not runnable:
        print(f"SKIPPED: the {args.arch} build was not run here: {reason}")
        return 77
    if args.test == "make-template":
        ws.make_template(args.template, args.arch)
        return 0
    check((pathlib.Path(args.template) / "made").exists(), "no template prefix: run make-template first")
    ws.FAILURE_OUTPUT = pathlib.Path(args.template).parent / "failed" / args.test
    shutil.rmtree(ws.FAILURE_OUTPUT, ignore_errors=True)  # from an earlier run
    try:
        TESTS[args.test](args)
    except (ws.TestFailure, subprocess.SubprocessError) as failure:
        print(f"FAILED: {failure}")
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
