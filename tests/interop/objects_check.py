"""The growth chart and the form controls of our class workbook: as
LibreOffice shows them through UNO once it opened our file, and as the
tallowin command reads them back from the file LibreOffice saved.

LibreOffice 7.4 reads the chart, the buttons, the drop-down, the list box
and the scroll bar, with their linked cells and list ranges. When it saves,
it keeps the chart and the buttons (with their names, captions and hidden
state) and drops the drop-down, the list box and the scroll bar; a command
run on such a workbook makes those again from the layout."""

import re

# What each sheet holds, by the names the layout gives its objects.
CONTROLS = {"设置": ["Drop Down 12", "btnAddTestOK", "btnOneKey"], "成长图": ["List Box 4", "Scroll Bar 1"]}
CHART_SHEET, CHART_NAME = "成长图", "图表 2"
# What survives LibreOffice's saving.
KEPT_ON_SAVING = {"设置": ["btnAddTestOK", "btnOneKey"], "成长图": ["图表 2"]}

ADDRESS = re.compile(r"^(?:(?:'((?:[^']|'')+)'|([^!]+))!)?\$?([A-Z]+)\$?(\d+)(?::\$?([A-Z]+)\$?(\d+))?$")


def column_number(letters):
    number = 0
    for letter in letters:
        number = number * 26 + ord(letter) - ord("A") + 1
    return number - 1


def parse_address(text, home):
    """'试卷分!$B$3:$B$10' as (sheet, first column, first row, last column,
    last row) from 0; a bare address is of the sheet `home`."""
    match = ADDRESS.match(text)
    if not match:
        raise ValueError(f"not an address: {text!r}")
    quoted, plain, col1, row1, col2, row2 = match.groups()
    sheet = quoted.replace("''", "'") if quoted else plain or home
    first = (column_number(col1), int(row1) - 1)
    last = (column_number(col2), int(row2) - 1) if col2 else first
    return sheet, first[0], first[1], last[0], last[1]


def objects_by_sheet(inspected):
    return {sheet["工作表"]: {item["名称"]: item for item in sheet["控件和图表"]} for sheet in inspected["工作表"]}


def controls_of(sheet):
    shapes = {}
    page = sheet.DrawPage
    for i in range(page.getCount()):
        shape = page.getByIndex(i)
        if shape.getShapeType() == "com.sun.star.drawing.ControlShape":
            shapes[shape.Control.Name] = shape.Control
    return shapes


def sheet_index(doc, name):
    return doc.Sheets.getByName(name).getRangeAddress().Sheet


def check_bound_cell(checks, doc, where, model, ours, home):
    binding = model.getValueBinding()
    checks.expect(binding is not None, f"{where}: no linked cell in LibreOffice")
    if binding is None:
        return
    cell = binding.getPropertyValue("BoundCell")
    sheet, col, row, _, _ = parse_address(ours, home)
    checks.expect((cell.Sheet, cell.Column, cell.Row) == (sheet_index(doc, sheet), col, row),
                  f"{where}: linked to {(cell.Sheet, cell.Column, cell.Row)} in LibreOffice, ours {ours}")


def check_list_range(checks, doc, where, model, ours, home):
    source = model.getListEntrySource()
    checks.expect(source is not None, f"{where}: no list range in LibreOffice")
    if source is None:
        return
    cells = source.getPropertyValue("CellRange")
    sheet, col1, row1, col2, row2 = parse_address(ours, home)
    theirs = (cells.Sheet, cells.StartColumn, cells.StartRow, cells.EndColumn, cells.EndRow)
    checks.expect(theirs == (sheet_index(doc, sheet), col1, row1, col2, row2),
                  f"{where}: list range {theirs} in LibreOffice, ours {ours}")


def check_controls(checks, doc, ours):
    for sheet_name, names in CONTROLS.items():
        theirs = controls_of(doc.Sheets.getByName(sheet_name))
        for name in names:
            where = f"{sheet_name} control {name}"
            model = theirs.get(name)
            checks.expect(model is not None, f"{where}: not in LibreOffice (it has {sorted(theirs)})")
            if model is None:
                continue
            mine = ours[sheet_name][name]
            checks.expect(bool(model.EnableVisible) == mine["Visible"],
                          f"{where}: visible {model.EnableVisible} in LibreOffice, ours {mine['Visible']}")
            if "Caption" in mine:
                checks.expect(model.Label == mine["Caption"], f"{where}: label {model.Label!r}, ours {mine['Caption']!r}")
            if mine.get("LinkedCell"):
                check_bound_cell(checks, doc, where, model, mine["LinkedCell"], sheet_name)
            if mine.get("ListFillRange"):
                check_list_range(checks, doc, where, model, mine["ListFillRange"], sheet_name)
            if "Min" in mine:
                checks.expect((model.ScrollValueMin, model.ScrollValueMax) == (mine["Min"], mine["Max"]),
                              f"{where}: {model.ScrollValueMin}..{model.ScrollValueMax}, ours {mine['Min']}..{mine['Max']}")


def chart_sequences(doc):
    """The growth chart's categories and values as LibreOffice draws them:
    (range, data) by role."""
    charts = doc.Sheets.getByName(CHART_SHEET).getCharts()
    if charts.getCount() != 1:
        return None
    model = charts.getByIndex(0).getEmbeddedObject()
    sequences = {}
    for sequence in model.getDataSequences():
        values = sequence.Values
        sequences[values.Role] = (values.SourceRangeRepresentation, tuple(values.getData()))
    return sequences


def check_chart(checks, doc, picked_marks, test_names):
    page = doc.Sheets.getByName(CHART_SHEET).DrawPage
    names = [page.getByIndex(i).Name for i in range(page.getCount())]
    checks.expect(CHART_NAME in names, f"{CHART_SHEET}: no shape {CHART_NAME} in LibreOffice ({names})")
    sequences = chart_sequences(doc)
    checks.expect(sequences is not None, f"{CHART_SHEET}: LibreOffice sees no single chart")
    if sequences is None:
        return
    values = sequences.get("values-y", ("", ()))[1]
    categories = sequences.get("categories", ("", ()))[1]
    checks.expect(values == tuple(float(m) for m in picked_marks),
                  f"growth chart: LibreOffice draws {values}, the picked student's marks are {picked_marks}")
    checks.expect(categories == tuple(test_names),
                  f"growth chart: LibreOffice labels {categories}, the tests are {test_names}")


def check_objects_in_libreoffice(checks, doc, inspected, picked_marks, test_names):
    """Our file as LibreOffice opened it: the controls with their linked cells
    and list ranges, the chart with the picked student's marks."""
    check_controls(checks, doc, objects_by_sheet(inspected))
    check_chart(checks, doc, picked_marks, test_names)


def check_objects_resaved(checks, ours, back):
    """The objects the file LibreOffice saved still holds read back as ours."""
    mine, theirs = objects_by_sheet(ours), objects_by_sheet(back)
    for sheet_name, names in KEPT_ON_SAVING.items():
        for name in names:
            where = f"re-saved {sheet_name} {name}"
            checks.expect(name in theirs[sheet_name], f"{where}: not read back ({sorted(theirs[sheet_name])})")
            if name in theirs[sheet_name]:
                checks.expect(theirs[sheet_name][name] == mine[sheet_name][name],
                              f"{where}: {mine[sheet_name][name]!r} became {theirs[sheet_name][name]!r}")
