"""Talking to the private LibreOffice that office.sh starts, through UNO:
connecting to its pipe, opening a file hidden and saving as .xlsx. Shared by
the interop test and bench/libreoffice_roundtrip.py."""

import os
import sys
import time

import uno
from com.sun.star.beans import PropertyValue

CALC_XLSX_FILTER = "Calc MS Excel 2007 XML"
CONNECT_SECONDS = 30


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe, seconds=CONNECT_SECONDS):
    """The office's desktop, once the pipe takes a connection."""
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + seconds
    while True:
        try:
            context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        except Exception:  # the pipe is not up yet: NoConnectException
            if time.monotonic() > deadline:
                raise
            time.sleep(0.2)


def terminate(desktop):
    try:
        desktop.terminate()
    except Exception:  # the bridge goes down with the office: DisposedException
        pass


def file_url(path):
    return uno.systemPathToFileUrl(os.path.abspath(path))


def open_hidden(desktop, path):
    return desktop.loadComponentFromURL(file_url(path), "_blank", 0, (prop("Hidden", True),))


def save_xlsx(doc, path):
    doc.storeToURL(file_url(path), (prop("FilterName", CALC_XLSX_FILTER), prop("Overwrite", True)))


if __name__ == "__main__":
    # office.py PIPE: whether the office takes connections on the pipe yet
    # (exit 0), for office.sh to wait on.
    try:
        connect(sys.argv[1], seconds=0)
    except Exception:  # NoConnectException
        sys.exit(1)
