#!/usr/bin/env python3
"""Writes packed_cases.inc: packed-decimal conversions and arithmetic with the
answers of Python's decimal module (ROUND_HALF_UP rounds half away from
zero). Run it from this folder when the cases change; the tests read only
the output."""
from decimal import Decimal, Context, ROUND_HALF_UP, ROUND_DOWN

CTX = Context(prec=200, rounding=ROUND_HALF_UP)


def fits(value, p, s):
    return abs(value) < Decimal(10) ** (p - s)


def text(value, s):
    q = value.quantize(Decimal(1).scaleb(-s), context=CTX)
    if q == 0:
        q = abs(q)
    return format(q, 'f')


def answer(value, p, s):
    q = value.quantize(Decimal(1).scaleb(-s), context=CTX)
    return text(value, s) if fits(q, p, s) else None


def shape(t):
    """The precision and scale a literal needs."""
    digits = t.lstrip('-')
    whole, _, frac = digits.partition('.')
    return max(len(whole.lstrip('0')) + len(frac), 1), len(frac)


rows = []


def row(op, a, b, p, s):
    pa, sa = shape(a)
    pb, sb = shape(b) if b is not None else (0, 0)
    A = Decimal(a)
    if op == 'pkpk':
        v = A
    elif op == 'add':
        v = CTX.add(A, Decimal(b))
    elif op == 'sub':
        v = CTX.subtract(A, Decimal(b))
    elif op == 'mul':
        v = CTX.multiply(A, Decimal(b))
    elif op == 'div':
        v = CTX.divide(A, Decimal(b))
    res = answer(v, p, s)
    rows.append((op, a, pa, sa, b or '', pb, sb, p, s, res))


for a, targets in [
    ('12.345', [(4, 2), (5, 1), (3, 0), (2, 0), (31, 30)]),
    ('-12.345', [(4, 2), (5, 1), (3, 0)]),
    ('0.005', [(3, 2), (1, 0)]),
    ('-0.004', [(3, 2)]),
    ('99.995', [(4, 2), (5, 2)]),
    ('1234567890123456789012345678901', [(31, 0), (30, 0)]),
    ('0.1234567890123456789012345678901', [(31, 31), (5, 4), (2, 0)]),
]:
    for p, s in targets:
        row('pkpk', a, None, p, s)

for a, b, p, s in [
    ('12.34', '0.006', 6, 2), ('12.34', '-12.34', 5, 2), ('-0.005', '0.001', 3, 2),
    ('9999999999999999999999999999999', '1', 31, 0),
    ('1234567890123456789012345678901', '0.1234567890123456789012345678901', 31, 0),
    ('1234567890123456789012345678901', '-0.5', 31, 0),
    ('999.99', '0.01', 5, 2), ('999.99', '0.01', 6, 2),
]:
    row('add', a, b, p, s)

for a, b, p, s in [
    ('12.34', '12.345', 6, 2), ('-5', '5', 3, 0), ('0.001', '0.0015', 5, 3),
    ('-9999999999999999999999999999999', '1', 31, 0),
]:
    row('sub', a, b, p, s)

for a, b, p, s in [
    ('1234567890123456789012345678.90', '-98765.43', 31, 2),
    ('1234567890123.45', '-98765.43', 22, 4), ('1234567890123.45', '-98765.43', 22, 3),
    ('1234567890123.45', '-98765.43', 17, 0), ('0.5', '0.5', 2, 1), ('-0.05', '0.5', 2, 1),
    ('9999999999999999.999999999999999', '9999999999999999.999999999999999', 31, 0),
    ('3.141592653589793238462643383279', '2.718281828459045235360287471352', 31, 30),
    ('1000000000000000', '10000000000000000', 31, 0),
]:
    row('mul', a, b, p, s)

for a, b, p, s in [
    ('10.00', '3.00', 31, 27), ('10.00', '3.00', 5, 2), ('-2', '3', 5, 4), ('2', '-3', 1, 0),
    ('1', '8', 4, 2), ('-1', '8', 4, 2), ('1', '0.0000000000000000000000000000003', 31, 0),
    ('1', '0.0000000000000000000000000000001', 31, 1),
    ('1234567890123456789012345678901', '1234567890123456789012345678901', 31, 30),
    ('1234567890123456789012345678901', '0.1234567890123456789012345678901', 31, 0),
    ('9999999999999999999999999999999', '9999999999999999999.9', 31, 20),
    ('12345.67', '-98765432109876543210.123', 31, 25),
    ('0.0000000001', '7', 3, 2),
]:
    row('div', a, b, p, s)

ints = [(12, 3, 0), (-12, 3, 1), (-2147483648, 10, 0), (2147483647, 10, 0), (2147483647, 9, 0),
        (5, 1, 1), (5, 2, 1), (0, 1, 0)]
floats = [(12.345, 4, 2), (-12.345, 4, 2), (0.1 + 0.2, 5, 4), (1234.4999999999, 4, 0),
          (2.5, 1, 0), (-2.5, 1, 0), (1e-20, 5, 2), (1e30, 31, 0), (1e31, 31, 0), (-0.0, 3, 1),
          (123456789.123456789, 20, 9), (0.000125, 5, 5), (1.0e12, 15, 2)]

with open('packed_cases.inc', 'w') as out:
    out.write("// Written by packed_cases.py with Python's decimal module; do not edit.\n")
    out.write('// Expected texts have the scale\'s digits; nullptr: does not fit.\n\n')
    out.write('// op, a, (pa, sa), b, (pb, sb), result (p, s), expected\n')
    out.write('const PackedCase kPackedCases[] = {\n')
    for op, a, pa, sa, b, pb, sb, p, s, res in rows:
        expected = '"%s"' % res if res is not None else 'nullptr'
        out.write('    {"%s", "%s", %d, %d, "%s", %d, %d, %d, %d, %s},\n'
                  % (op, a, pa, sa, b, pb, sb, p, s, expected))
    out.write('};\n\n// value, (p, s), expected\nconst IntegerCase kIntegerCases[] = {\n')
    for v, p, s in ints:
        res = answer(Decimal(v), p, s)
        literal = 'INT32_MIN' if v == -2 ** 31 else str(v)
        out.write('    {%s, %d, %d, %s},\n' % (literal, p, s, '"%s"' % res if res else 'nullptr'))
    out.write('};\n\n// value (its 15 significant digits), (p, s), expected\n')
    out.write('const DoubleCase kDoubleCases[] = {\n')
    for v, p, s in floats:
        res = answer(Decimal('%.14e' % v), p, s)
        out.write('    {%r, %d, %d, %s},\n' % (v, p, s, '"%s"' % res if res else 'nullptr'))
    out.write('};\n')
