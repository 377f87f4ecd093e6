"""Times LibreOffice loading and saving a workbook as .xlsx through UNO.

  libreoffice_roundtrip.py --pipe NAME --book FILE --out FILE [--runs N]

Prints the median of the runs in milliseconds and the sizes of the file
read and the file written. Run by bench/libreoffice_roundtrip.sh with
Debian's own python3, once LibreOffice listens on the pipe.
"""

import argparse
import os
import statistics
import sys
import time

# The UNO helpers of the interop test.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "interop"))
from office import connect, open_hidden, save_xlsx, terminate  # noqa: E402


def load_and_save(desktop, book, out):
    """One load and save, in seconds; closing the document is not counted."""
    started = time.perf_counter()
    doc = open_hidden(desktop, book)
    save_xlsx(doc, out)
    elapsed = time.perf_counter() - started
    doc.close(True)
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pipe", required=True)
    parser.add_argument("--book", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    book, out = args.book, args.out

    desktop = connect(args.pipe)
    try:
        load_and_save(desktop, book, out)  # warm-up: the first load brings the filters in
        times = [load_and_save(desktop, book, out) for _ in range(args.runs)]
    finally:
        terminate(desktop)
    print(f"libreoffice_load_save_ms {statistics.median(times) * 1000:.1f}")
    print(f"libreoffice_runs_ms {' '.join(f'{t * 1000:.1f}' for t in times)}")
    print(f"file_KiB {os.path.getsize(book) / 1024:.1f}")
    print(f"libreoffice_file_KiB {os.path.getsize(out) / 1024:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
