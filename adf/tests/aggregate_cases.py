#!/usr/bin/env python3
"""Writes aggregate_cases.inc: sum, avg, min and max over decimal(p, s)
columns with the answers of Python's decimal module (the sum exact at
precision 31, the average at scale s + 1 rounded half away from zero), and
float and integer averages from Python float arithmetic with the running
mean the aggregates keep (mean += (x - mean) / (n + 1)). Run it from this
folder when the cases change; the tests read only the output."""
import random
import struct
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 80
rng = random.Random(2108)

AVG, MAX, MIN, SUM = 533, 535, 536, 537


def column_value(p, s, digits):
    """A random decimal(p, s) value of at most `digits` digits."""
    n = rng.randrange(10 ** digits)
    if rng.random() < 0.4:
        n = -n
    return Decimal(n).scaleb(-s)


def text(d, s):
    return format(d.quantize(Decimal(1).scaleb(-s)), 'f')


# (precision, scale, digits a random value may use); the last columns keep
# room for the sum at precision 31 and the average at scale s + 1.
columns = [(1, 0, 1), (5, 2, 5), (9, 9, 9), (12, 0, 12), (15, 7, 15), (24, 3, 24),
           (31, 10, 26)]
groups = []
for p, s, digits in columns:
    for size in (1, 2, 3, 7, 10):
        groups.append((p, s, [column_value(p, s, digits) for _ in range(size)]))
# Averages that end on a half at scale s + 1, both signs, and a zero sum.
groups.append((5, 2, [Decimal('0.01'), Decimal(0), Decimal(0), Decimal(0)]))
groups.append((5, 2, [Decimal('-0.01'), Decimal(0), Decimal(0), Decimal(0)]))
groups.append((5, 2, [Decimal('1.50'), Decimal('-1.50')]))
groups.append((3, 0, [Decimal(1), Decimal(2), Decimal(2)]))

lines = ["// Written by aggregate_cases.py with Python's decimal module and Python",
         "// float arithmetic; do not edit.", "",
         "// instance, precision, scale, values, result precision, result scale, result",
         "const DecimalCase kDecimalCases[] = {"]
for p, s, values in groups:
    shown = ', '.join('"%s"' % text(v, s) for v in values)
    total = sum(values)
    s1 = min(s + 1, 31)
    mean = (total / len(values)).quantize(Decimal(1).scaleb(-s1), rounding=ROUND_HALF_UP)
    for fid, rp, rs, want in ((SUM, 31, s, total), (AVG, 31, s1, mean),
                              (MIN, p, s, min(values)), (MAX, p, s, max(values))):
        lines.append('    {%d, %d, %d, {%s}, %d, %d, "%s"},' % (fid, p, s, shown, rp, rs,
                                                               text(want, rs)))
lines.append("};")
lines.append("")


def running_mean(values):
    mean = 0.0
    for n, x in enumerate(values):
        mean += (x - mean) / (n + 1)
    return mean


def float4(x):
    return struct.unpack('f', struct.pack('f', x))[0]


lines.append("// instance, value length, values, mean")
lines.append("const MeanCase kMeanCases[] = {")
float_groups = [[1.0, 2.0, 4.0], [0.1, 0.2, 0.3], [1.5e308, 1.5e308, 1.7e308], [-2.5],
                [rng.uniform(-1e6, 1e6) for _ in range(25)],
                [rng.uniform(-1, 1) * 10 ** rng.randint(-30, 30) for _ in range(12)]]
for values in float_groups:
    for length in (8, 4):
        taken = values if length == 8 else [float4(v) for v in values]
        if length == 4 and any(abs(v) > 3.4e38 for v in values):
            continue
        lines.append('    {87, %d, {%s}, %r},' % (length, ', '.join(repr(v) for v in taken),
                                                  running_mean(taken)))
limits = {1: 127, 2: 32767, 4: 2147483647}
integer_groups = [(4, [1, 2, 4]), (4, [2147483647, 2147483647, 2147483647]),
                  (4, [-2147483648, 2147483647, -2147483648]), (1, [127, -128, 127, 5]),
                  (2, [rng.randint(-32768, 32767) for _ in range(9)]),
                  (4, [rng.randint(-limits[4] - 1, limits[4]) for _ in range(30)])]
for length, values in integer_groups:
    lines.append('    {88, %d, {%s}, %r},' % (length, ', '.join('%d.0' % v for v in values),
                                              running_mean([float(v) for v in values])))
lines.append("};")

with open('aggregate_cases.inc', 'w') as out:
    out.write('\n'.join(lines) + '\n')
