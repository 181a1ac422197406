#!/usr/bin/env python3
"""Writes date_python_tables.h: calendar cases from datetime, calendar and
time.gmtime, and New York local times from zoneinfo, for the date tests.
Run it from this folder; the tests read the header, not this script."""
import calendar
import datetime
import random
import time
import zoneinfo

MONTHS = "jan feb mar apr may jun jul aug sep oct nov dec".split()
rng = random.Random(1998)


def add_months(d, n):
    total = d.year * 12 + d.month - 1 + n
    y, m = divmod(total, 12)
    m += 1
    return datetime.date(y, m, min(d.day, calendar.monthrange(y, m)[1]))


def random_date():
    start = datetime.date(1583, 1, 1).toordinal()
    end = datetime.date(2381, 12, 31).toordinal()
    return datetime.date.fromordinal(rng.randint(start, end))


lines = ["// Made by make_date_tables.py with Python's datetime, calendar, time",
         "// and zoneinfo modules; do not edit.", "#ifndef ADF_TESTS_DATE_PYTHON_TABLES_H",
         "#define ADF_TESTS_DATE_PYTHON_TABLES_H", "", "#include <cstdint>", "",
         "namespace python_tables {", ""]

lines.append("// y, m, d, months added, y, m, d")
lines.append("struct MonthCase { int16_t y, m, d, n, ry, rm, rd; };")
lines.append("constexpr MonthCase kMonthCases[] = {")
starts = [datetime.date(y, m, d) for y in (1900, 1999, 2000, 2001, 2004, 2100)
          for m, d in ((1, 29), (1, 30), (1, 31), (3, 31), (5, 31), (8, 31), (12, 31))]
starts += [random_date() for _ in range(40)]
for d in starts:
    for n in (1, -1, 11, -13, 25):
        r = add_months(d, n)
        if 1582 <= r.year <= 2382:
            lines.append(f"    {{{d.year}, {d.month}, {d.day}, {n}, {r.year}, {r.month}, {r.day}}},")
lines.append("};")
lines.append("")

lines.append("// a and b: y, m, d; a - b in days; dow of a; Monday of a's week;")
lines.append("// first day of a's quarter; week and quarter numbers of a")
lines.append("struct DayCase { int16_t y, m, d, by, bm, bd; int32_t days; const char *dow;")
lines.append("                 int16_t wy, wm, wd, qm; int16_t week, quarter; };")
lines.append("constexpr DayCase kDayCases[] = {")
fixed = [datetime.date(1582, 1, 1), datetime.date(1998, 1, 1), datetime.date(2000, 12, 31),
         datetime.date(2001, 1, 1), datetime.date(2382, 12, 31), datetime.date(1600, 12, 31)]
for a in fixed + [random_date() for _ in range(80)]:
    b = random_date()
    monday = a - datetime.timedelta(days=a.weekday())
    if monday.year < 1582:
        continue
    first_monday_week = (a.timetuple().tm_yday + 7 - (a.weekday() + 1)) // 7
    q = (a.month - 1) // 3 + 1
    lines.append(f"    {{{a.year}, {a.month}, {a.day}, {b.year}, {b.month}, {b.day}, "
                 f"{(a - b).days}, \"{calendar.day_abbr[a.weekday()]}\", {monday.year}, "
                 f"{monday.month}, {monday.day}, {3 * (q - 1) + 1}, {first_monday_week}, {q}}},")
lines.append("};")
lines.append("")

lines.append("// seconds; gmt_timestamp; _date and _time in Greenwich time (us format)")
lines.append("struct SecondsCase { int32_t seconds; const char *gmt, *date, *time; };")
lines.append("constexpr SecondsCase kSecondsCases[] = {")
for s in [1, 59, 86399, 86400, 951782400, 2147483647] + [rng.randint(1, 2**31 - 1) for _ in range(30)]:
    g = time.gmtime(s)
    gmt = time.strftime("%Y_%m_%d %H:%M:%S GMT  ", g)
    date = f"{g.tm_mday:2d}-{MONTHS[g.tm_mon - 1]}-{g.tm_year % 100:02d}"
    lines.append(f"    {{{s}, \"{gmt}\", \"{date}\", \"{g.tm_hour:02d}:{g.tm_min:02d}\"}},")
lines.append("};")
lines.append("")

lines.append("// Greenwich instants around the New York changes of 1998 and 2021: the")
lines.append("// local text (us format) and the local hour")
lines.append("struct ZoneCase { int16_t y, m, d; int32_t ms; const char *text; int16_t hour; };")
lines.append("constexpr ZoneCase kNewYorkCases[] = {")
ny = zoneinfo.ZoneInfo("America/New_York")
for change in (datetime.datetime(1998, 4, 5, 7, 0), datetime.datetime(1998, 10, 25, 6, 0),
               datetime.datetime(2021, 3, 14, 7, 0), datetime.datetime(2021, 11, 7, 6, 0)):
    for minutes in range(-90, 91, 30):
        u = (change + datetime.timedelta(minutes=minutes)).replace(tzinfo=datetime.timezone.utc)
        loc = u.astimezone(ny)
        text = f"{loc.day:02d}-{MONTHS[loc.month - 1]}-{loc.year:04d} {loc:%H:%M:%S}"
        ms = (u.hour * 3600 + u.minute * 60 + u.second) * 1000
        lines.append(f"    {{{u.year}, {u.month}, {u.day}, {ms}, \"{text}\", {loc.hour}}},")
lines.append("};")
lines.append("")
lines.append("}  // namespace python_tables")
lines.append("")
lines.append("#endif")
with open("date_python_tables.h", "w") as out:
    out.write("\n".join(lines) + "\n")
