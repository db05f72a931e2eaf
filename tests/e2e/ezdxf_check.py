"""Outside referee for a saved drawing: ezdxf opens it, audits it and counts
what model space holds. Prints one line:
  ok ERRORS LWPOLYLINE HATCH GROUPS   or   failure TEXT
"""

import sys

import ezdxf


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the referee says why it could not read the file
        print("failure", str(error).replace("\n", " "))
        return
    auditor = doc.audit()
    msp = doc.modelspace()
    polylines = len(msp.query("LWPOLYLINE"))
    hatches = len(msp.query("HATCH"))
    print("ok", len(auditor.errors), polylines, hatches, len(doc.groups))


if __name__ == "__main__":
    main(sys.argv[1])
