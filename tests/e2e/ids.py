"""The names of the program's dialog templates, controls and menu commands, read from the
sources that declare them, so that the cases address a control as the program's code does:

    names = Names(source_dir)
    names.value("IDC_AF_LOW")                      # 1063
    names.control("IDD_AMP_FREQ", "IDC_AF_LOW")    # 1063, and it is a control of that template
    names.control("IDD_DATE_EDITOR", "IDC_AF_LOW") # KeyError: not a control of that template

The numbers come from the `inline constexpr int NAME = number;` lines of resources/templates.h
(IDOK and IDCANCEL from boxes/message_box.h); which template holds which control comes from
the control tables of resources/templates.cpp.  The same number names different controls in
different templates, so a name is only taken for a template whose table lists it.
"""

import os
import re

_DECLARATION = re.compile(r"^inline constexpr int (ID\w*) = (-?\d+);", re.M)
# A control table: `constexpr ControlTemplate kName[] = { ... };`, and the ID of each row.
_TABLE = re.compile(r"constexpr ControlTemplate (k\w+)\[\] = \{(.*?)\n\};", re.S)
_ROW_ID = re.compile(r"^\s*\{(\w+), K::", re.M)
# A dialog template: `{IDD_NAME, "title", cx, cy, kFont, size, style, kTable, menu}`.
_DIALOG = re.compile(r"\{(IDD_\w+), \"(?:[^\"\\]|\\.)*\",[^{}]*?(k\w+),\s*(?:\w+|0)\}", re.S)


class Names:
    def __init__(self, source):
        self.values = {}
        for header in ("resources/templates.h", "boxes/message_box.h"):
            with open(os.path.join(source, header), encoding="utf-8") as f:
                self.values.update((n, int(v)) for n, v in _DECLARATION.findall(f.read()))
        with open(os.path.join(source, "resources/templates.cpp"), encoding="utf-8") as f:
            text = f.read()
        # A row gives its ID by name, or as a bare number for OK and Cancel.
        by_number = {self.values["IDOK"]: "IDOK", self.values["IDCANCEL"]: "IDCANCEL"}
        tables = {}
        for table, body in _TABLE.findall(text):
            ids = set()
            for row in _ROW_ID.findall(body):
                name = by_number[int(row)] if row.isdigit() else row
                if name != "IDC_STATIC":
                    self.value(name)  # declared
                    ids.add(name)
            tables[table] = ids
        self.controls = {dialog: tables[table] for dialog, table in _DIALOG.findall(text)}
        if not self.controls:
            raise ValueError("no dialog templates found in resources/templates.cpp")

    def value(self, name):
        """The number a name stands for."""
        try:
            return self.values[name]
        except KeyError:
            raise KeyError("%s is not declared in resources/templates.h" % name) from None

    def template(self, name):
        """The number of a dialog template."""
        if name not in self.controls:
            raise KeyError("%s is not a dialog template of resources/templates.cpp" % name)
        return self.values[name]

    def control(self, template, name):
        """The ID of control `name` in dialog template `template` (both names)."""
        if name not in self.controls.get(template, ()):
            raise KeyError("%s is not a control of %s" % (name, template))
        return self.values[name]
