#!/usr/bin/env python3
"""Independent figures of the real files in ../shared/realdata, for the real-data tests.

NMEA logs: the checksum-valid RMC fixes with status "A"; duration from the first fix's time to the last's,
top speed from their speed field (knots), distance as the sum of great-circle steps between consecutive fixes.
Delimited exports: the duration of the time column over the rows that have one, top speed of the speed column,
distance from the export's own distance column (RaceChrono) where it has one, else from its speed column
integrated over its times (RaceCapture, whose times are clock times hhmmss.sss).

Usage: figures.py <realdata folder>
"""
import csv
import math
import sys
from datetime import datetime, timezone
from pathlib import Path

FT_PER_M = 1 / 0.3048
MPH_PER_KNOT = 1852.0 / 1609.344
MPH_PER_MPS = 3600 / 1609.344
FT_PER_S_PER_MPH = 5280 / 3600


def checksum_ok(line):
    if not line.startswith("$") or "*" not in line:
        return False
    body, _, given = line[1:].partition("*")
    value = 0
    for ch in body:
        value ^= ord(ch)
    return given[:2].upper() == f"{value:02X}"


def degrees(text, hemisphere):
    whole = int(float(text) / 100)
    value = whole + (float(text) - whole * 100) / 60
    return -value if hemisphere in "SW" else value


def rmc_fixes(path):
    fixes = []
    for raw in path.read_bytes().decode("latin-1").splitlines():
        line = raw.strip()
        if not checksum_ok(line) or line[3:6] != "RMC":
            continue
        f = line.split("*")[0].split(",")
        if len(f) < 10 or f[2] != "A" or not f[1] or not f[9] or not f[3] or not f[5] or not f[7] or not f[8]:
            continue
        hh, mm, ss = int(f[1][0:2]), int(f[1][2:4]), float(f[1][4:])
        day = datetime.strptime(f[9], "%d%m%y").replace(tzinfo=timezone.utc)
        t = day.timestamp() + hh * 3600 + mm * 60 + ss
        fixes.append((t, degrees(f[3], f[4]), degrees(f[5], f[6]), float(f[7])))
    return fixes


def great_circle_feet(a, b):
    r = 6371008.8
    la1, lo1, la2, lo2 = map(math.radians, (a[1], a[2], b[1], b[2]))
    h = math.sin((la2 - la1) / 2) ** 2 + math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2
    return 2 * r * math.asin(math.sqrt(h)) * FT_PER_M


def nmea(path):
    fixes = rmc_fixes(path)
    if len(fixes) < 2:
        return f"{path.name}: {len(fixes)} valid RMC fixes"
    duration = fixes[-1][0] - fixes[0][0]
    top = max(f[3] for f in fixes) * MPH_PER_KNOT
    distance = sum(great_circle_feet(a, b) for a, b in zip(fixes, fixes[1:]))
    return f"{path.name}: fixes {len(fixes)} duration {duration:.2f} s top {top:.3f} mph distance {distance:.0f} ft"


def racechrono(path):
    rows = list(csv.reader(path.read_text(encoding="latin-1").splitlines()))[12:]
    t = [float(r[3]) for r in rows]
    g_lat = [float(r[17]) for r in rows]
    g_long = [float(r[19]) for r in rows]
    rpm = [float(r[23]) for r in rows if r[23]]
    speed = [float(r[14]) * MPH_PER_MPS for r in rows]
    dist = (float(rows[-1][4]) - float(rows[0][4])) * FT_PER_M
    return (f"{path.name}: rows {len(rows)} duration {t[-1] - t[0]:.2f} s top {max(speed):.3f} mph "
            f"distance {dist:.0f} ft lat {min(g_lat):.4f}..{max(g_lat):.4f} long {min(g_long):.4f}..{max(g_long):.4f} "
            f"rpm {max(rpm):.0f}")


def racecapture(path):
    lines = path.read_text(encoding="latin-1").splitlines()[1:]
    rows = [l.split(",") for l in lines]
    timed = [r for r in rows if len(r) > 8 and r[8].strip()]
    clock = [float(r[8]) for r in timed]
    seconds = [int(c // 10000) * 3600 + int(c // 100 % 100) * 60 + c % 100 for c in clock]
    speed = [float(r[7]) for r in timed if r[7].strip()]
    # Its Distance column counts each lap from 0 in steps of 0.01 mile, so the distance is the Speed column
    # (mph) integrated over the clock times, trapezium by trapezium.
    moving = [(t, float(r[7])) for t, r in zip(seconds, timed) if r[7].strip()]
    feet = sum((b[0] - a[0]) * (a[1] + b[1]) / 2 * FT_PER_S_PER_MPH for a, b in zip(moving, moving[1:]))
    return (f"{path.name}: timed rows {len(timed)} clock {clock[0]}..{clock[-1]} = {seconds[-1] - seconds[0]:.1f} s "
            f"(as plain numbers {clock[-1] - clock[0]:.1f}) top {max(speed):.2f} mph distance {feet:.0f} ft")


def main(folder):
    root = Path(folder)
    for path in sorted((root / "nmea").iterdir()):
        print(nmea(path))
    print(racechrono(root / "csv" / "racechrono_v3_tianma_lap9_obd.csv"))
    print(racecapture(root / "csv" / "racecapture_predictive_time_test_lap.log"))


if __name__ == "__main__":
    main(sys.argv[1])
