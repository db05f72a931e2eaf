"""Outside referee for saved drawings: ezdxf opens each file, audits it and
says what it reads. One command per input line, answered by lines of words
ending with "end":

  count PATH             file PATH / failure TEXT / error TEXT... / count TYPE N...
  describe PATH H...     as count, then for each handle what ezdxf reads for
                         that entity, the groups and the layers
  bbox PATH              as count, then "bbox HANDLE x0 y0 z0 x1 y1 z1" for
                         every entity of every block that has extents
  extents PATH           as count, then "extents x0 y0 x1 y1" of model space,
                         text aside (its size depends on fonts)
  points PATH            as count, then "points HANDLE x y z ..." for every
                         model space entity: the points in world coordinates
                         that fix where it lies (ends, centres, vertices)
  pointsmoved PATH M...  as points, after ezdxf moved every model space entity
                         by the 16 numbers of M (row by row, translation in
                         the last row, as ezdxf has matrices)
  splines PATH           as count, then for every SPLINE of every block and
                         every spline edge of a hatch "spline HANDLE DEGREE
                         knots K... weights W... points X Y [Z]..." (a hatch
                         edge's HANDLE is the hatch's, then /LOOP/EDGE)
"""

import sys
from collections import Counter

import ezdxf
from ezdxf import bbox
from ezdxf.math import Matrix44


def out(*words):
    print(" ".join(str(w) for w in words))


def describe(doc, handle):
    e = doc.entitydb.get(handle)
    if e is None:
        out("missing", handle)
        return
    out("entity", handle, e.dxftype(), e.dxf.layer)
    if e.dxftype() == "LWPOLYLINE":
        out("closed", int(e.closed), "width", e.dxf.const_width)
        for x, y, s, w, b in e.get_points("xyseb"):
            out("vertex", repr(x), repr(y), repr(s), repr(w), repr(b))
    elif e.dxftype() == "HATCH":
        out("solid", int(e.dxf.solid_fill), e.dxf.pattern_name, "style", e.dxf.hatch_style)
        for path in e.paths:
            if path.type == ezdxf.entities.BoundaryPathType.POLYLINE:
                out("loop", path.path_type_flags, len(path.vertices))
                for v in path.vertices:
                    x, y, b = (list(v) + [0.0])[:3]
                    out("loopvertex", repr(x), repr(y), repr(b))
            else:
                out("edgeloop", path.path_type_flags, len(path.edges))


def points(e):
    t = e.dxftype()
    ocs = e.ocs()
    if t == "LINE":
        return [e.dxf.start, e.dxf.end]
    if t == "POINT":
        return [e.dxf.location]
    if t == "CIRCLE":
        return [ocs.to_wcs(e.dxf.center), (e.dxf.radius, 0, 0), e.dxf.extrusion]
    if t == "ARC":
        return [e.start_point, e.end_point, ocs.to_wcs(e.dxf.center)]
    if t == "ELLIPSE":
        return [e.start_point, e.end_point, e.dxf.center]
    if t == "LWPOLYLINE":
        return list(e.vertices_in_wcs())
    if t == "POLYLINE":
        return [ocs.to_wcs(v) for v in e.points()] if e.is_2d_polyline else list(e.points())
    if t in ("INSERT", "TEXT"):
        return [ocs.to_wcs(e.dxf.insert)]
    if t == "HATCH":
        z = e.dxf.elevation.z
        firsts = []
        for path in e.paths:
            if path.type == ezdxf.entities.BoundaryPathType.POLYLINE:
                x, y = path.vertices[0][0], path.vertices[0][1]
            else:
                edge = path.edges[0]
                if hasattr(edge, "ccw"):
                    # ezdxf describes a clockwise arc by its counter-clockwise
                    # twin: where it starts is that twin's end.
                    x, y = edge.start_point if edge.ccw else edge.end_point
                else:
                    x, y = edge.start
            firsts.append(ocs.to_wcs((x, y, z)))
        return firsts
    return []


def spline_words(name, degree, knots, weights, points):
    out("spline", name, degree, "knots", *[repr(float(k)) for k in knots],
        "weights", *[repr(float(w)) for w in weights],
        "points", *[repr(float(c)) for p in points for c in p])


def splines(doc):
    for block in doc.blocks:
        for e in block:
            if e.dxftype() == "SPLINE":
                spline_words(e.dxf.handle, e.dxf.degree, e.knots, e.weights, e.control_points)
            elif e.dxftype() == "HATCH":
                for i, path in enumerate(e.paths):
                    for j, edge in enumerate(getattr(path, "edges", [])):
                        if edge.type == ezdxf.entities.EdgeType.SPLINE:
                            spline_words("%s/%d/%d" % (e.dxf.handle, i, j), edge.degree, edge.knot_values,
                                         edge.weights, [(p[0], p[1]) for p in edge.control_points])


def main():
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        verb, path = words[0], words[1]
        out("file", path)
        try:
            doc = ezdxf.readfile(path)
            auditor = doc.audit()
            for e in auditor.errors:
                out("error", e.code, e.message.replace("\n", " "))
            counts = Counter(e.dxftype() for block in doc.blocks for e in block)
            for t, n in sorted(counts.items()):
                out("count", t, n)
            if verb == "describe":
                for h in words[2:]:
                    describe(doc, h)
                for name, group in doc.groups:
                    out("group", name, int(group.dxf.unnamed), *[m.dxf.handle for m in group])
                for layer in doc.layers:
                    out("layer", layer.dxf.name)
            elif verb == "splines":
                splines(doc)
            elif verb == "extents":
                drawn = [e for e in doc.modelspace() if e.dxftype() not in ("TEXT", "MTEXT")]
                box = bbox.extents(drawn)
                out("extents", *[repr(v) for v in (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)])
            elif verb in ("points", "pointsmoved"):
                msp = doc.modelspace()
                if verb == "pointsmoved":
                    m = Matrix44([float(v) for v in words[2:18]])
                    for e in msp:
                        try:
                            e.transform(m)
                        except Exception as exc:
                            out("unmoved", e.dxf.handle, type(exc).__name__)
                for e in msp:
                    out("points", e.dxf.handle, *[repr(float(c)) for p in points(e) for c in p])
            elif verb in ("bbox", "bboxmoved"):
                if verb == "bboxmoved":
                    m = Matrix44([float(v) for v in words[2:18]])
                    for e in doc.modelspace():
                        try:
                            e.transform(m)
                        except Exception as exc:
                            out("unmoved", e.dxf.handle, type(exc).__name__)
                for block in doc.blocks:
                    for e in block:
                        try:
                            box = bbox.extents([e])
                        except Exception:
                            continue
                        if box.has_data:
                            out("bbox", e.dxf.handle, *[repr(v) for v in (*box.extmin, *box.extmax)])
        except Exception as exc:  # the referee reports, the test decides
            out("failure", type(exc).__name__, str(exc).replace("\n", " "))
        out("end")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
