#!/usr/bin/env python3
"""Writes money_cases.inc: text-to-money rounding on the third fraction digit
and the rounding of cents near halves, with the answers of Python's decimal
module (ROUND_HALF_UP rounds half away from zero). Run it from this folder
when the cases change; the tests read only the output."""
from decimal import Decimal, ROUND_HALF_UP

texts = ['0.125', '0.124', '-0.125', '-0.124', '99.995', '99.994', '1.2349', '1.2350',
         '1.23499999', '0.005', '0.0049', '-0.005', '12.345', '12.344', '7.9999',
         '999999999999.994', '-999999999999.994']

cents = [1234.5, 1234.4999999999, 1234.49999999, 1234.499999994, 1234.499999996, -1234.5,
         -1234.4999999999, -1234.49999999, 0.5, -0.5, 2.5, 0.75, 10000000000000.5,
         99999999999999.4, -99999999999999.4, 12345678.5, 1.00000001, 5e-9]


def rounded(v):
    if abs(v) < 0.5:
        return 0
    return int(Decimal('%.8f' % v).quantize(Decimal(1), rounding=ROUND_HALF_UP))


with open('money_cases.inc', 'w') as out:
    out.write("// Written by money_cases.py with Python's decimal module; do not edit.\n\n")
    out.write('// text, cents\nconst TextCents kTextRounding[] = {\n')
    for t in texts:
        c = Decimal(t).quantize(Decimal('0.01'), rounding=ROUND_HALF_UP) * 100
        out.write('    {"%s", %d},\n' % (t, int(c)))
    out.write('};\n\n// cents, rounded\nconst CentsRounded kCentsRounding[] = {\n')
    for v in cents:
        out.write('    {%r, %d.0},\n' % (v, rounded(v)))
    out.write('};\n')
