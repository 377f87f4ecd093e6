"""Checks a class workbook written by Tallowin in LibreOffice Calc, and files
LibreOffice writes in Tallowin.

Run by run_libreoffice_test.sh with Debian's own python3 (it imports uno),
once LibreOffice listens on the pipe given:

  libreoffice_test.py --pipe NAME --tallowin PATH --book FILE --work DIR

The sheet and chart passwords come from TALLOWIN_SHEET_PASSWORD and
TALLOWIN_CHART_PASSWORD, as for the tallowin command; they are never printed.

Every check is run and every difference reported before the exit status says
whether any failed. LibreOffice is ended by the caller.
"""

import argparse
import datetime
import json
import math
import os
import re
import shutil
import subprocess
import sys

import uno  # (first: it makes the com.sun.star modules importable)
from com.sun.star.lang import IllegalArgumentException
from com.sun.star.sheet.FormulaLanguage import OOXML
from com.sun.star.sheet.FormulaMapGroup import (ARRAY_SEPARATORS, BINARY_OPERATORS, FUNCTIONS, SEPARATORS,
                                                UNARY_OPERATORS)

from objects_check import check_objects_in_libreoffice, check_objects_resaved
from office import connect, open_hidden, save_xlsx, terminate

SHEETS = ["设置", "试卷分", "折算分", "标准分", "学科名次", "整体统计", "成长图", "报表"]
COMPARED_RANGE = "A1:Z60"

# The host's enumerations as LibreOffice names them.
VALIDATION_TYPES = {0: "ANY", 1: "WHOLE", 2: "DECIMAL", 3: "LIST", 4: "DATE", 5: "TIME", 6: "TEXT_LEN", 7: "CUSTOM"}
ALERT_STYLES = {1: "STOP", 2: "WARNING", 3: "INFO"}
OPERATORS = {1: "BETWEEN", 2: "NOT_BETWEEN", 3: "EQUAL", 4: "NOT_EQUAL", 5: "GREATER", 6: "LESS",
             7: "GREATER_EQUAL", 8: "LESS_EQUAL"}

A4_PORTRAIT = (21000, 29700)  # 1/100 mm
SLACK = 2  # LibreOffice keeps lengths in whole 1/100 mm, rounded either way


def cm_points(cm):
    return cm / 2.54 * 72


# Page margins in points: the host's defaults (0.75 inch left and right, 1
# inch top and bottom, 0.5 inch for header and footer), and the Report sheet
# as the tracking comparison sets it (1.5 cm around the table, 1.0 cm for
# the footer).
DEFAULT_MARGINS = {"Left": 54, "Right": 54, "Top": 72, "Bottom": 72, "Header": 36, "Footer": 36}
MARGINS = {name: DEFAULT_MARGINS for name in SHEETS}
MARGINS["报表"] = {"Left": cm_points(1.5), "Right": cm_points(1.5), "Top": cm_points(1.5), "Bottom": cm_points(1.5),
                  "Header": cm_points(1.0), "Footer": cm_points(1.0)}

# Cells the prepared workbook keeps unlocked on its protected sheets (the
# teacher's input and what commands write while the sheet stays protected),
# and some it keeps locked.
LOCKED = {
    "设置": {"B5": False, "D5": False, "F5": False, "H5": False, "J5": False, "B11": False, "K11": False,
             "E11": False, "H2": False, "I2": False, "A1": True, "A11": True, "B2": True},
    "整体统计": {"A1": False, "C2": False, "C3": False, "D23": False, "A3": True, "B23": True},
    "成长图": {"F1": False, "A2": False, "B29": False, "A1": True},
}

# The growth chart as the fixture leaves it (run_libreoffice_test.sh): the
# first student picked, his marks in the two tests typed for him.
PICKED_STUDENT_MARKS = [120, 101]
TEST_NAMES = ["第一次月考", "期中考试"]

# The conversion ratio's cell shows four decimals.
RATIO_CELL, RATIO_FORMAT = "E11", "0.0000"

# What LibreOffice does not keep when it saves our class workbook: the view
# (selection and frozen panes: it saves a hidden document's sheets with a
# view of its own at A1), our own part with the controls and the chart, the
# IME mode of a validation, the font of a footer.
NOT_KEPT_BY_LIBREOFFICE = {"选定区域", "活动单元格", "冻结窗格", "控件和图表", "IMEMode"}
FOOTER_FONT = re.compile(r'&"[^"]*"')


class Checks:
    """Collects differences so that one run reports all of them."""

    def __init__(self):
        self.failures = []
        self.passed = 0

    def expect(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failures.append(what)
            print("FAIL: " + what, flush=True)

    def finish(self):
        print(f"{self.passed} checks passed, {len(self.failures)} failed", flush=True)
        return 1 if self.failures else 0


class Tallowin:
    """The tallowin command, run with an argument vector."""

    def __init__(self, program):
        self.program = program

    def run(self, *args, env=None):
        done = subprocess.run([self.program, *args], capture_output=True, text=True, timeout=60,
                              env={**os.environ, **(env or {})})
        if done.returncode != 0:
            raise RuntimeError(f"tallowin {args[0]} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def json_lines(self, *args):
        return [json.loads(line) for line in self.run(*args).splitlines() if line.strip()]

    def ranges(self, book, sheets, cell_range, formulas=False):
        args = ["get", book, *[f"{sheet}!{cell_range}" for sheet in sheets], "--json"]
        if formulas:
            args.append("--formulas")
        return dict(zip(sheets, self.json_lines(*args)))

    def inspect(self, book):
        return self.json_lines("inspect", book, "--json")[0]


def cell_name(row, col):
    letters = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return f"{letters}{row + 1}"


def same_number(a, b):
    return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-9)


def same_read_value(a, b):
    """Two cells as the tallowin command reads them, numbers to rounding."""
    if isinstance(a, (int, float)) and not isinstance(a, bool) and isinstance(b, (int, float)):
        return same_number(a, b)
    return a == b


def lo_cell_value(sheet, row, col, data, formulas):
    """A cell of LibreOffice as the host's JSON writes it. Its data array
    gives an error as None and both an empty cell and an empty text as ''."""
    value = data[row][col]
    if value is None:
        error = sheet.getCellByPosition(col, row)
        return {"error": error.getString()} if error.getError() != 0 else None
    if value == "":
        return "" if formulas[row][col].startswith("=") else None
    return value


def compare_value(checks, where, ours, theirs):
    if isinstance(ours, bool):
        # LibreOffice keeps a logical value as 1 or 0 formatted as a boolean.
        checks.expect(isinstance(theirs, float) and theirs == (1.0 if ours else 0.0),
                      f"{where}: ours {ours!r}, LibreOffice {theirs!r}")
    elif isinstance(ours, (int, float)):
        checks.expect(isinstance(theirs, float) and same_number(float(ours), theirs),
                      f"{where}: ours {ours!r}, LibreOffice {theirs!r}")
    else:
        checks.expect(ours == theirs, f"{where}: ours {ours!r}, LibreOffice {theirs!r}")


def check_values(checks, doc, values, formulas):
    """Every cell of the compared range, after LibreOffice recalculated."""
    formula_cells = 0
    for name in SHEETS:
        sheet = doc.Sheets.getByName(name)
        cells = sheet.getCellRangeByName(COMPARED_RANGE)
        data = cells.getDataArray()
        their_formulas = cells.getFormulaArray()
        for row, our_row in enumerate(values[name]):
            for col, ours in enumerate(our_row):
                where = f"{name}!{cell_name(row, col)}"
                compare_value(checks, where, ours, lo_cell_value(sheet, row, col, data, their_formulas))
                our_formula = formulas[name][row][col]
                is_formula = isinstance(our_formula, str) and our_formula.startswith("=")
                if is_formula:
                    formula_cells += 1
                    checks.expect(their_formulas[row][col].startswith("="),
                                  f"{where}: our formula {our_formula} is not a formula in LibreOffice")
    checks.expect(formula_cells >= 10, f"only {formula_cells} formulas compared")


def check_formulas_are_live(checks, doc):
    """The formulas compute in LibreOffice, not only show what we saved: a
    changed mark reaches the sum and the shared formula below it."""
    raw = doc.Sheets.getByName("试卷分").getCellRangeByName("C3")
    total = doc.Sheets.getByName("报表").getCellRangeByName("A15")
    doubled = doc.Sheets.getByName("报表").getCellRangeByName("A18")
    mark, before = raw.getValue(), total.getValue()
    raw.setValue(mark + 10)
    doc.calculateAll()
    checks.expect(same_number(total.getValue(), before + 10), f"报表!A15 is {total.getValue()} after 试卷分!C3 changed")
    checks.expect(same_number(doubled.getValue(), (mark + 10) * 2), f"报表!A18 is {doubled.getValue()}")
    raw.setValue(mark)
    doc.calculateAll()


def check_validations(checks, doc, inspected):
    for sheet_info in inspected["工作表"]:
        sheet = doc.Sheets.getByName(sheet_info["工作表"])
        for rule in sheet_info["数据有效性"]:
            area = rule["区域"]
            first = area.split(",")[0].split(":")[0]
            where = f"{sheet_info['工作表']}!{area}"
            validation = sheet.getCellRangeByName(first).Validation
            checks.expect(validation.Type.value == VALIDATION_TYPES[rule["Type"]],
                          f"{where}: type {validation.Type.value}, ours {rule['Type']}")
            checks.expect(validation.ErrorAlertStyle.value == ALERT_STYLES[rule["AlertStyle"]],
                          f"{where}: alert style {validation.ErrorAlertStyle.value}, ours {rule['AlertStyle']}")
            checks.expect(validation.ErrorTitle == rule["ErrorTitle"], f"{where}: error title {validation.ErrorTitle!r}")
            checks.expect(validation.ErrorMessage == rule["ErrorMessage"],
                          f"{where}: error message {validation.ErrorMessage!r}")
            checks.expect(validation.ShowErrorMessage == rule["ShowError"], f"{where}: show error")
            checks.expect(validation.IgnoreBlankCells == rule["IgnoreBlank"], f"{where}: ignore blank")
            if rule["Type"] == 3:
                entries = ";".join(f'"{entry}"' for entry in rule["Formula1"].split(","))
                checks.expect(validation.getFormula1() == entries, f"{where}: list {validation.getFormula1()!r}")
            else:
                checks.expect(validation.getOperator().value == OPERATORS[rule["Operator"]],
                              f"{where}: operator {validation.getOperator().value}")
                for n, (theirs, ours) in enumerate([(validation.getFormula1(), rule["Formula1"]),
                                                    (validation.getFormula2(), rule["Formula2"])], 1):
                    checks.expect(same_number(float(theirs), float(ours)), f"{where}: formula{n} {theirs!r}, ours {ours!r}")
            # The last cell of the area carries the rule too, the cell below it not.
            last = area.split(",")[-1].split(":")[-1]
            checks.expect(sheet.getCellRangeByName(last).Validation.Type.value == validation.Type.value,
                          f"{where}: {last} has no rule")
            below = sheet.getCellRangeByName(last).getCellAddress()
            outside = sheet.getCellByPosition(below.Column, below.Row + 1).Validation
            checks.expect(outside.Type.value == "ANY", f"{where}: the cell below the area has a rule")


def check_protection(checks, doc, inspected, passwords):
    for sheet_info in inspected["工作表"]:
        name = sheet_info["工作表"]
        sheet = doc.Sheets.getByName(name)
        protected = sheet_info["保护"]["保护"]
        checks.expect(sheet.isProtected() == protected, f"{name}: protected in LibreOffice {sheet.isProtected()}")
        if not protected:
            continue
        try:
            sheet.unprotect(passwords[name] + "x")
            checks.expect(False, f"{name}: a wrong password unprotects it")
        except IllegalArgumentException:
            checks.expect(sheet.isProtected(), f"{name}: unprotected after a wrong password")
        try:
            sheet.unprotect(passwords[name])
        except IllegalArgumentException:
            pass
        checks.expect(not sheet.isProtected(), f"{name}: our password does not unprotect it")
    for name, cells in LOCKED.items():
        sheet = doc.Sheets.getByName(name)
        for cell, locked in cells.items():
            checks.expect(sheet.getCellRangeByName(cell).CellProtection.IsLocked == locked,
                          f"{name}!{cell}: locked should be {locked}")


def row_numbers(spans):
    """['4', '6:7'] as {4, 6, 7}."""
    rows = set()
    for span in spans:
        first, _, last = span.partition(":")
        rows.update(range(int(first), int(last or first) + 1))
    return rows


def check_view(checks, doc, inspected):
    """Frozen panes and hidden rows of each sheet."""
    view = doc.getCurrentController()
    for sheet_info in inspected["工作表"]:
        name = sheet_info["工作表"]
        sheet = doc.Sheets.getByName(name)
        view.setActiveSheet(sheet)
        frozen = sheet_info["冻结窗格"]
        checks.expect(view.hasFrozenPanes() == (frozen != "无"), f"{name}: frozen panes {view.hasFrozenPanes()}")
        if frozen != "无":
            corner = sheet.getCellRangeByName(frozen).getCellAddress()
            checks.expect((view.getSplitColumn(), view.getSplitRow()) == (corner.Column, corner.Row),
                          f"{name}: frozen at column {view.getSplitColumn()} row {view.getSplitRow()}, ours {frozen}")
        hidden = row_numbers(sheet_info["隐藏的行"])
        rows = sheet.getRows()
        shown = [row for row in range(1, 61) if rows.getByIndex(row - 1).IsVisible == (row in hidden)]
        checks.expect(not shown, f"{name}: rows {shown} hidden or shown unlike ours {sorted(hidden)}")


def check_number_format(checks, doc):
    cell = doc.Sheets.getByName("设置").getCellRangeByName(RATIO_CELL)
    text = doc.NumberFormats.getByKey(cell.NumberFormat).FormatString
    checks.expect(text == RATIO_FORMAT, f"设置!{RATIO_CELL}: number format {text!r}, ours {RATIO_FORMAT!r}")


def column_span(text):
    """'$A:$B' as the first and last column index, from 0."""
    first, last = (part.strip("$") for part in text.split(":"))
    index = lambda letters: sum((ord(c) - 64) * 26 ** i for i, c in enumerate(reversed(letters))) - 1
    return index(first), index(last)


def row_span(text):
    first, last = (int(part.strip("$")) - 1 for part in text.split(":"))
    return first, last


def points_to_hundredths_mm(points):
    return points * 2540 / 72


def check_margins(checks, name, style, points):
    """LibreOffice's page style against our margins. It counts a header or
    footer inside the margin: the margin is then the header's or footer's
    distance from the edge, and its height makes up the rest."""
    def near(value, ours):
        return abs(value - points_to_hundredths_mm(ours)) <= SLACK

    for side in ("Left", "Right"):
        value = style.getPropertyValue(side + "Margin")
        checks.expect(near(value, points[side]), f"{name}: {side}Margin {value}, ours {points[side]:.2f} pt")
    for side, part in (("Top", "Header"), ("Bottom", "Footer")):
        value = style.getPropertyValue(side + "Margin")
        if style.getPropertyValue(part + "IsOn"):
            height = style.getPropertyValue(part + "Height")
            checks.expect(near(value, points[part]), f"{name}: {part} margin {value}, ours {points[part]:.2f} pt")
            checks.expect(near(value + height, points[side]),
                          f"{name}: {side}Margin {value} + {height}, ours {points[side]:.2f} pt")
        else:
            checks.expect(near(value, points[side]), f"{name}: {side}Margin {value}, ours {points[side]:.2f} pt")


def check_page_setup(checks, doc, inspected):
    styles = doc.StyleFamilies.getByName("PageStyles")
    for sheet_info in inspected["工作表"]:
        name = sheet_info["工作表"]
        page = sheet_info["页面设置"]
        sheet = doc.Sheets.getByName(name)
        style = styles.getByName(sheet.PageStyle)
        landscape = page["Orientation"] == 2
        expected_size = tuple(reversed(A4_PORTRAIT)) if landscape else A4_PORTRAIT
        if page["PaperSize"] == 9:
            checks.expect(abs(style.Size.Width - expected_size[0]) <= SLACK
                          and abs(style.Size.Height - expected_size[1]) <= SLACK,
                          f"{name}: paper {style.Size.Width}x{style.Size.Height}, ours A4")
        checks.expect(style.IsLandscape == landscape, f"{name}: landscape {style.IsLandscape}")
        checks.expect(style.CenterHorizontally == page["CenterHorizontally"], f"{name}: centred")
        if page["Zoom"] is False:
            checks.expect(style.ScaleToPagesX >= 1 or style.ScaleToPages >= 1, f"{name}: not fitted to pages")
        else:
            checks.expect(style.PageScale == page["Zoom"], f"{name}: scale {style.PageScale}, ours {page['Zoom']}")

        checks.expect(sheet.getPrintTitleRows() == bool(page["PrintTitleRows"]), f"{name}: print title rows")
        if page["PrintTitleRows"]:
            rows = sheet.getTitleRows()
            checks.expect((rows.StartRow, rows.EndRow) == row_span(page["PrintTitleRows"]),
                          f"{name}: title rows {rows.StartRow}..{rows.EndRow}, ours {page['PrintTitleRows']}")
        checks.expect(sheet.getPrintTitleColumns() == bool(page["PrintTitleColumns"]), f"{name}: print title columns")
        if page["PrintTitleColumns"]:
            cols = sheet.getTitleColumns()
            checks.expect((cols.StartColumn, cols.EndColumn) == column_span(page["PrintTitleColumns"]),
                          f"{name}: title columns {cols.StartColumn}..{cols.EndColumn}")
        areas = sheet.getPrintAreas()
        if page["PrintArea"]:
            first, last = page["PrintArea"].replace("$", "").split(":")
            a, b = sheet.getCellRangeByName(first).getCellAddress(), sheet.getCellRangeByName(last).getCellAddress()
            checks.expect([(r.StartColumn, r.StartRow, r.EndColumn, r.EndRow) for r in areas]
                          == [(a.Column, a.Row, b.Column, b.Row)], f"{name}: print area")
        else:
            checks.expect(len(areas) == 0, f"{name}: a print area we did not set")

        check_margins(checks, name, style, MARGINS[name])

    footer = styles.getByName(doc.Sheets.getByName("报表").PageStyle)
    checks.expect(footer.FooterIsOn, "报表: no footer")
    footer = footer.RightPageFooterContent
    checks.expect(footer.LeftText.String == "Tallowin", f"报表: left footer {footer.LeftText.String!r}")
    checks.expect(footer.RightText.String.startswith("页码: "), f"报表: right footer {footer.RightText.String!r}")


def check_names(checks, doc, inspected):
    names = doc.NamedRanges
    for name in inspected["名称"]:
        checks.expect(names.hasByName(name["名称"]), f"name {name['名称']} is missing")
        if names.hasByName(name["名称"]):
            checks.expect("OFFSET(" in names.getByName(name["名称"]).getContent(), f"name {name['名称']}: content")


def check_class_workbook(checks, desktop, tallowin, book, passwords):
    values = tallowin.ranges(book, SHEETS, COMPARED_RANGE)
    formulas = tallowin.ranges(book, SHEETS, COMPARED_RANGE, formulas=True)
    inspected = tallowin.inspect(book)
    doc = open_hidden(desktop, book)
    try:
        doc.calculateAll()
        check_values(checks, doc, values, formulas)
        check_objects_in_libreoffice(checks, doc, inspected, PICKED_STUDENT_MARKS, TEST_NAMES)
        check_formulas_are_live(checks, doc)
        check_validations(checks, doc, inspected)
        check_page_setup(checks, doc, inspected)
        check_names(checks, doc, inspected)
        check_number_format(checks, doc)
        check_view(checks, doc, inspected)
        check_protection(checks, doc, inspected, passwords)  # last: it unprotects
    finally:
        doc.close(True)


def check_class_workbook_resaved(checks, desktop, tallowin, book, work):
    """Our class workbook saved again by LibreOffice reads back the same."""
    resaved = os.path.join(work, "LibreOffice 另存.xlsx")
    doc = open_hidden(desktop, book)
    try:
        doc.calculateAll()
        save_xlsx(doc, resaved)
    finally:
        doc.close(True)
    before = tallowin.ranges(book, SHEETS, COMPARED_RANGE)
    after = tallowin.ranges(resaved, SHEETS, COMPARED_RANGE)
    for name in SHEETS:
        for row, (ours, back) in enumerate(zip(before[name], after[name])):
            for col, (a, b) in enumerate(zip(ours, back)):
                checks.expect(same_read_value(a, b), f"re-saved {name}!{cell_name(row, col)}: {a!r} became {b!r}")
    inspected, inspected_back = tallowin.inspect(book), tallowin.inspect(resaved)
    compare_tree(checks, "re-saved", as_kept_by_libreoffice(inspected), as_kept_by_libreoffice(inspected_back))
    check_objects_resaved(checks, inspected, inspected_back)
    check_our_password_on(checks, tallowin, resaved, work)


def as_kept_by_libreoffice(tree):
    """What the tallowin command inspects, less what LibreOffice drops."""
    if isinstance(tree, list):
        return [as_kept_by_libreoffice(item) for item in tree]
    if not isinstance(tree, dict):
        return tree
    kept = {key: as_kept_by_libreoffice(value) for key, value in tree.items() if key not in NOT_KEPT_BY_LIBREOFFICE}
    for footer in ("LeftFooter", "RightFooter"):
        if footer in kept:  # LibreOffice drops a section's font and its trailing spaces
            kept[footer] = FOOTER_FONT.sub("", kept[footer]).rstrip()
    if kept.get("Type") == 3:
        kept.pop("Formula2", None)  # LibreOffice writes 0 as a list's second formula
    return kept


def compare_tree(checks, where, ours, back):
    if isinstance(ours, dict) and isinstance(back, dict):
        for key in sorted(ours.keys() | back.keys()):
            compare_tree(checks, f"{where}/{key}", ours.get(key), back.get(key))
    elif isinstance(ours, list) and isinstance(back, list) and len(ours) == len(back):
        for index, (a, b) in enumerate(zip(ours, back)):
            compare_tree(checks, f"{where}[{index}]", a, b)
    else:
        checks.expect(ours == back, f"{where}: {ours!r} became {back!r}")


def check_our_password_on(checks, tallowin, resaved, work):
    """The protection LibreOffice wrote back: our password lifts it for a
    command that writes to a protected sheet, a wrong one does not."""
    right = os.environ["TALLOWIN_SHEET_PASSWORD"]
    copy = os.path.join(work, "再次分析.xlsx")
    transcript = os.path.join(work, "再次分析.jsonl")
    for password, lifts in ((right, True), (right + "x", False)):
        shutil.copyfile(resaved, copy)
        tallowin.run("run", copy, "btnWholeAnalyse_Click", "--transcript", transcript,
                     env={"TALLOWIN_SHEET_PASSWORD": password})
        with open(transcript, encoding="utf-8") as lines:
            prompts = [json.loads(line) for line in lines if line.strip()]
        # The host's box for a macro that ends with an error: 1004, a refused password.
        refused = any(p.get("prompt", "").startswith("运行时错误 1004") for p in prompts)
        checks.expect(refused != lifts, "re-saved 整体统计: " + ("our password is refused" if lifts else
                                                              "a wrong password is taken"))


def excel_serial(day):
    return float((day - datetime.date(1899, 12, 30)).days)


def check_workbook_from_libreoffice(checks, desktop, tallowin, work):
    """A sheet LibreOffice fills and saves itself: values, texts, formulas and a
    date, on the Report sheet of a new prepared workbook (the tallowin command
    opens class workbooks only)."""
    blank = os.path.join(work, "新班级.xlsx")
    path = os.path.join(work, "LibreOffice 填写.xlsx")
    tallowin.run("new", blank, "--force")
    doc = open_hidden(desktop, blank)
    try:
        sheet = doc.Sheets.getByName("报表")
        rows = [("学号", "姓名", "分数", "日期"),
                (1, "王子涵", 120, excel_serial(datetime.date(2026, 9, 1))),
                (2, "李欣怡", 98.5, None),
                (3, "张梓轩", -3.25, None),
                (4, "刘浩然", 0.1, None)]
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                cell = sheet.getCellByPosition(c, r)
                if isinstance(value, str):
                    cell.setString(value)
                elif value is not None:
                    cell.setValue(value)
        formulas = {"C6": "=SUM(C2:C5)", "C7": "=AVERAGE(C2:C5)", "C8": "=ROUND(C3*1.5;1)",
                    "B6": '=B2&"的成绩"', "D3": "=D2+30", "E2": "=C2>100",
                    "E3": "=COUNTIF(C2:C5;\">=98.5\")"}
        for name, formula in formulas.items():
            sheet.getCellRangeByName(name).setFormula(formula)
        dates = doc.NumberFormats.getStandardFormat(2, doc.CharLocale)  # NumberFormat.DATE
        sheet.getCellRangeByName("D2:D3").NumberFormat = dates
        doc.calculateAll()
        save_xlsx(doc, path)
    finally:
        doc.close(True)

    # Worked by hand, not by either program.
    expected = {"A2": 1, "B3": "李欣怡", "C3": 98.5, "C4": -3.25, "C6": 215.35, "C7": 53.8375, "C8": 147.8,
                "B6": "王子涵的成绩", "D2": excel_serial(datetime.date(2026, 9, 1)),
                "D3": excel_serial(datetime.date(2026, 10, 1)), "E2": True, "E3": 2, "A1": "学号", "D5": None}
    got = tallowin.ranges(path, ["报表"], "A1:E8")["报表"]
    got_formulas = tallowin.ranges(path, ["报表"], "A1:E8", formulas=True)["报表"]
    for name, value in expected.items():
        col, row = ord(name[0]) - ord("A"), int(name[1:]) - 1
        ours = got[row][col]
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            checks.expect(ours == value, f"LibreOffice's 报表!{name}: read {ours!r}, expected {value!r}")
        else:
            checks.expect(isinstance(ours, (int, float)) and same_number(ours, value),
                          f"LibreOffice's 报表!{name}: read {ours!r}, expected {value!r}")
    for name in formulas:
        col, row = ord(name[0]) - ord("A"), int(name[1:]) - 1
        text = got_formulas[row][col]
        checks.expect(isinstance(text, str) and text.startswith("="),
                      f"LibreOffice's 报表!{name}: read {text!r}, not a formula")


# Formulas of many shapes typed as neighbours on the Report sheet of a new
# workbook: a row of different ones, a column where they change from cell
# to cell, runs filled down (which the file keeps as shared formulas) and a
# block filled down and right. Values for them to read in B20:E29 and on the
# raw-score sheet.
NEIGHBOURS_RANGE = "A1:H12"
ROW_OF_DIFFERENT = ["=B20*2", "=C20+2", "=$B$20*2", "=B$20+$C21", "=SUM(B20:C20)", '=B20&"分"', "=试卷分!C3*2",
                    '=IF(B20>5,"高","低")']
COLUMN_OF_CHANGING = ["=B{r}*2", "=B{r}+2", "=B{r}*2", "=$B$20*2", "=$B$20*2", "=$B{r}+C$20", "=SUM($B$20:B{r})",
                      "=SUM($B$20:B{r})", "=RANK(B{r},$B$20:$B$29)", "=AVERAGE(B{r}:D{r})"]
FILLED_DOWN = {"C": "=B{r}*2", "D": "=RANK(C{r},$C$20:$C$27)", "E": "=SUM($B$20:B{r})"}


def neighbouring_formulas():
    """The cells typed, name to what is typed, in the order typed."""
    cells = {}
    for r in range(20, 30):
        for c in "BCDE":
            cells[f"{c}{r}"] = str((r * 7 + "BCDE".index(c) * 3) % 11 + 1)
    for c, formula in zip("ABCDEFGH", ROW_OF_DIFFERENT):
        cells[f"{c}1"] = formula
    for i, formula in enumerate(COLUMN_OF_CHANGING):
        cells[f"A{i + 3}"] = formula.format(r=i + 20)
    for c, formula in FILLED_DOWN.items():
        for r in range(3, 11):
            cells[f"{c}{r}"] = formula.format(r=r + 17)
    for r in range(3, 6):
        for c in "FGH":
            cells[f"{c}{r}"] = f"={chr(ord(c) + 1)}{r + 17}+1"
    return cells


def ooxml_printer(doc):
    """Prints a LibreOffice cell's formula as the file format writes it
    ("SUM(B20:C20)", "试卷分!C3*2"), to compare with ours."""
    parser = doc.createInstance("com.sun.star.sheet.FormulaParser")
    mapper = doc.createInstance("com.sun.star.sheet.FormulaOpCodeMapper")
    parser.FormulaConvention = 3  # AddressConvention.XL_OOX
    groups = FUNCTIONS | SEPARATORS | ARRAY_SEPARATORS | UNARY_OPERATORS | BINARY_OPERATORS
    mapping = mapper.getAvailableMappings(OOXML, groups)
    uno.invoke(parser, "setPropertyValue",
               ("OpCodeMap", uno.Any("[]com.sun.star.sheet.FormulaOpCodeMapEntry", mapping)))
    return lambda cell: "=" + parser.printFormula(cell.getTokens(), cell.getCellAddress())


def compare_formulas_with_libreoffice(checks, where, doc, ours, our_values):
    sheet = doc.Sheets.getByName("报表")
    cells = sheet.getCellRangeByName(NEIGHBOURS_RANGE)
    data, their_formulas = cells.getDataArray(), cells.getFormulaArray()
    printed = ooxml_printer(doc)
    compared = 0
    for row, our_row in enumerate(ours):
        for col, our_formula in enumerate(our_row):
            if not (isinstance(our_formula, str) and our_formula.startswith("=")):
                continue
            compared += 1
            name = cell_name(row, col)
            theirs = printed(sheet.getCellByPosition(col, row))
            checks.expect(theirs == our_formula, f"{where} 报表!{name}: ours {our_formula}, LibreOffice {theirs}")
            compare_value(checks, f"{where} 报表!{name}", our_values[row][col],
                          lo_cell_value(sheet, row, col, data, their_formulas))
    checks.expect(compared >= 40, f"{where}: only {compared} formulas compared")


def check_neighbouring_formulas(checks, desktop, tallowin, work):
    """Neighbouring formulas keep their own formula in LibreOffice, and come
    back unchanged from the file LibreOffice saves of them."""
    book = os.path.join(work, "邻近公式.xlsx")
    resaved = os.path.join(work, "邻近公式 另存.xlsx")
    tallowin.run("new", book, "--force")
    cells = neighbouring_formulas()
    tallowin.run("set", book, *[f"试卷分!C{r}={r * 10}" for r in range(3, 11)])
    tallowin.run("set", book, *[f"报表!{name}={typed}" for name, typed in cells.items()])
    ours = tallowin.ranges(book, ["报表"], NEIGHBOURS_RANGE, formulas=True)["报表"]
    values = tallowin.ranges(book, ["报表"], NEIGHBOURS_RANGE)["报表"]
    for name, typed in cells.items():
        col, row = ord(name[0]) - ord("A"), int(name[1:]) - 1
        if row < 12 and typed.startswith("="):
            checks.expect(ours[row][col] == typed, f"报表!{name}: typed {typed}, read {ours[row][col]}")
    doc = open_hidden(desktop, book)
    try:
        doc.calculateAll()
        compare_formulas_with_libreoffice(checks, "ours", doc, ours, values)
        save_xlsx(doc, resaved)
    finally:
        doc.close(True)
    back = tallowin.ranges(resaved, ["报表"], NEIGHBOURS_RANGE, formulas=True)["报表"]
    back_values = tallowin.ranges(resaved, ["报表"], NEIGHBOURS_RANGE)["报表"]
    for row, (our_row, back_row) in enumerate(zip(ours, back)):
        for col, (a, b) in enumerate(zip(our_row, back_row)):
            where = f"re-saved 报表!{cell_name(row, col)}"
            checks.expect(a == b, f"{where}: formula {a!r} became {b!r}")
            checks.expect(same_read_value(values[row][col], back_values[row][col]),
                          f"{where}: {values[row][col]!r} became {back_values[row][col]!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pipe", required=True)
    parser.add_argument("--tallowin", required=True)
    parser.add_argument("--book", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    sheet_password = os.environ["TALLOWIN_SHEET_PASSWORD"]
    chart_password = os.environ["TALLOWIN_CHART_PASSWORD"]
    passwords = {name: sheet_password for name in SHEETS}
    passwords["成长图"] = chart_password

    checks = Checks()
    tallowin = Tallowin(args.tallowin)
    desktop = connect(args.pipe)
    try:
        check_class_workbook(checks, desktop, tallowin, args.book, passwords)
        check_class_workbook_resaved(checks, desktop, tallowin, args.book, args.work)
        check_workbook_from_libreoffice(checks, desktop, tallowin, args.work)
        check_neighbouring_formulas(checks, desktop, tallowin, args.work)
    finally:
        terminate(desktop)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
