#!/usr/bin/env python3
"""Writes decimal_cases.inc: decimal +, -, * and / of the executor with the
answers of Python's decimal module. The result precision and scale follow
the decimal result rules: (15,2) + (15,2) is (16,2), * is (30,4), / is
(31,16); quotients round half away from zero (ROUND_HALF_UP). A result with
more integer digits than its precision leaves signals overflow, a zero
divisor signals division by zero; both leave a zero result. Run it from
this folder when the cases change; the tests read only the output."""
import random
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 120

ADD, SUB, MUL, DIV = 518, 519, 520, 525
RESULT = {ADD: (16, 2), SUB: (16, 2), MUL: (30, 4), DIV: (31, 16)}
SIGN = {ADD: '+', SUB: '-', MUL: '*', DIV: '/'}

random.seed(30)
values = ['0.00', '0.01', '-0.01', '1.00', '-1.00', '0.50', '-0.50', '2.50', '3.00',
          '9999999999999.99', '-9999999999999.99', '1234567890123.45', '0.07']
for _ in range(12):
    digits = random.randint(1, 15)
    v = Decimal(random.randint(0, 10 ** digits - 1)).scaleb(-2)
    values.append(str(v if random.random() < 0.5 else -v))


def exact(op, a, b):
    if op == ADD:
        return a + b
    if op == SUB:
        return a - b
    if op == MUL:
        return a * b
    return a / b


def row(op, a, pa, sa, b, pb, sb, pr, sr):
    da, db = Decimal(a), Decimal(b)
    zero = format(Decimal(0).quantize(Decimal(1).scaleb(-sr)), 'f')
    if op == DIV and db == 0:
        return (op, a, pa, sa, b, pb, sb, pr, sr, zero, 'EXDECDIV')
    r = exact(op, da, db).quantize(Decimal(1).scaleb(-sr), rounding=ROUND_HALF_UP)
    if abs(r) >= Decimal(10) ** (pr - sr):
        return (op, a, pa, sa, b, pb, sb, pr, sr, zero, 'EXDECOVF')
    if r == 0:
        r = abs(r)
    return (op, a, pa, sa, b, pb, sb, pr, sr, format(r, 'f'), '0')


rows = []
pairs = [(values[i], values[(i * 7 + 3) % len(values)]) for i in range(len(values))]
for op in (ADD, SUB, MUL, DIV):
    pr, sr = RESULT[op]
    for a, b in pairs:
        rows.append(row(op, a, 15, 2, b, 15, 2, pr, sr))
    rows.append(row(op, '9999999999999.99', 15, 2, '0.00', 15, 2, pr, sr))
# Narrow results: overflow, and rounding of the last digit.
for op, a, b in ((ADD, '999.99', '0.01'), (SUB, '-999.99', '0.01'), (MUL, '100.00', '10.00'),
                 (DIV, '100.00', '0.01'), (DIV, '2.00', '3.00'), (DIV, '-2.00', '3.00'),
                 (DIV, '1.00', '8.00'), (MUL, '1.25', '0.10')):
    rows.append(row(op, a, 5, 2, b, 5, 2, 5, 2))

with open('decimal_cases.inc', 'w') as out:
    out.write("// Written by decimal_cases.py with Python's decimal module; do not edit.\n")
    out.write('// id, a, pa, sa, b, pb, sb, pr, sr, result, exception\n')
    out.write('const DecimalCase kDecimalCases[] = {\n')
    for r in rows:
        out.write('    {%d, "%s", %d, %d, "%s", %d, %d, %d, %d, "%s", %s},\n' % r)
    out.write('};\n')
