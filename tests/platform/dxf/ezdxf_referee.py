"""Outside referee for saved drawings: ezdxf opens each file, audits it and
counts its entities by type. Prints one JSON object per input line.

Input lines: "count PATH" gives {"path", "errors", "counts"}; "describe PATH
HANDLE..." also gives, for each handle, what ezdxf reads for that entity."""

import json
import sys
from collections import Counter

import ezdxf


def load(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    errors = [f"{e.code}: {e.message}" for e in auditor.errors]
    counts = Counter()
    for block in doc.blocks:
        for e in block:
            counts[e.dxftype()] += 1
    return doc, errors, counts


def describe(doc, handle):
    e = doc.entitydb.get(handle)
    if e is None:
        return None
    out = {"type": e.dxftype(), "layer": e.dxf.layer}
    if e.dxftype() == "LWPOLYLINE":
        out["closed"] = bool(e.closed)
        out["points"] = [list(p) for p in e.get_points("xyseb")]
        out["const_width"] = e.dxf.const_width
    elif e.dxftype() == "HATCH":
        out["solid"] = bool(e.dxf.solid_fill)
        out["pattern"] = e.dxf.pattern_name
        loops = []
        for path in e.paths:
            if path.type == ezdxf.entities.BoundaryPathType.POLYLINE:
                loops.append({"flags": path.path_type_flags,
                              "vertices": [list(v) for v in path.vertices]})
            else:
                loops.append({"flags": path.path_type_flags, "edges": len(path.edges)})
        out["loops"] = loops
    elif e.dxftype() == "GROUP":
        out["members"] = [m.dxf.handle for m in e]
        out["anonymous"] = bool(e.dxf.unnamed)
    return out


def main():
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        verb, path, handles = words[0], words[1], words[2:]
        try:
            doc, errors, counts = load(path)
            result = {"path": path, "errors": errors, "counts": dict(counts)}
            if verb == "describe":
                result["entities"] = {h: describe(doc, h) for h in handles}
                groups = {}
                for name, group in doc.groups:
                    groups[name] = [m.dxf.handle for m in group]
                result["groups"] = groups
                result["layers"] = [layer.dxf.name for layer in doc.layers]
        except Exception as exc:  # the referee reports, the test decides
            result = {"path": path, "failure": f"{type(exc).__name__}: {exc}"}
        print(json.dumps(result), flush=True)


if __name__ == "__main__":
    main()
