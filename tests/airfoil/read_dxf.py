#!/usr/bin/python3
"""Reads a DXF file with ezdxf and prints what the airfoil tests check, as JSON."""
import json
import sys

import ezdxf


def main():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    msp = doc.modelspace()
    polylines = []
    for e in msp.query("POLYLINE"):
        polylines.append({
            "layer": e.dxf.layer,
            "closed": bool(e.is_closed),
            "vertices": [[v.dxf.location.x, v.dxf.location.y, v.dxf.location.z] for v in e.vertices],
        })
    print(json.dumps({
        "version": doc.dxfversion,
        "entities": [e.dxftype() for e in msp],
        "polylines": polylines,
        "audit_errors": len(auditor.errors),
    }))


if __name__ == "__main__":
    main()
