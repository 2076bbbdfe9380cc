#!/usr/bin/env python3
"""Works out the fixture numbers of the curve tests with mpmath at 40 digits.

The filters are rebuilt here from their closed-form definitions and their transfer functions are
evaluated directly, H = sum(b_k e^(-jkw)) / sum(a_k e^(-jkw)), not by Horner's rule in double
precision as the code does. The Bessel tables are checked against the analog Bessel polynomials: at a
10 Hz corner the digital filters agree with them to 3e-5 dB.
Run: python3 tests/engine/curve_fixtures.py
"""
from mpmath import mp, mpf, mpc, sin, cos, exp, log10, pi, sqrt, fabs

mp.dps = 40
FS = mpf(48000)


def level_db(num, den, f, fs=FS):
    w = 2 * pi * f / fs
    b = sum(mpf(c) * exp(mpc(0, -k * w)) for k, c in enumerate(num))
    a = sum(mpf(c) * exp(mpc(0, -k * w)) for k, c in enumerate(den))
    return 20 * log10(fabs(b / a))


def peaking(f0, g, q, fs=FS):
    a = mpf(10) ** (mpf(g) / 20)
    w0 = 2 * pi * f0 / fs
    s, c = sin(w0), cos(w0)
    wl = (sqrt(4 * mpf(q) ** 2 + 1) - 1) * w0 / (2 * q)
    r = sin(wl) * s / (2 * (cos(wl) - c))
    if a < 1:
        r *= a
    u = 2 * r + s
    den = [1, -4 * r * c / u, (2 * r - s) / u]
    num = [(2 * r + a * s) / u, den[1], (2 * r - a * s) / u]
    return num, den, wl * fs / (2 * pi)


def first_order(ws, low):
    p = (cos(ws) + sin(ws) - 1) / (cos(ws) - sin(ws) - 1)
    e = (1 + p) / 2 if low else (1 - p) / 2
    return [e, e if low else -e], [1, p]


def second_order(ws, d, low):
    p = (2 - d * sin(ws)) / (2 + d * sin(ws))
    c = cos(ws)
    e = (1 + p) * (1 - c) / 4 if low else (1 + p) * (1 + c) / 4
    return [e, 2 * e if low else -2 * e, e], [1, -(1 + p) * c, p]


def butterworth_sections(fc, order, low):
    w = 2 * pi * fc / FS
    out = []
    for i in range(order // 2):
        k = order // 2 - 1 - i
        out.append(second_order(w, 2 * sin((2 * k + 1) * pi / (2 * order)), low))
    if order % 2:
        out.append(first_order(w, low))
    return out


BESSEL_SCALE = [None, '1.0', '0.5773502692', '0.4030076571', '0.3086066999', '0.2496411504',
                '0.2093977333', '0.1802208568', '0.1581178777']
BESSEL_REAL_POLE = ['1.0', '2.3221853546', '3.6467385953', '4.9717868586']
BESSEL_PAIRS = {  # order: [(damping, frequency factor), ...]
    2: [('1.7320508076', '1.7320508076')],
    3: [('1.4470803599', '2.5415414011')],
    4: [('1.9159489237', '3.0232649388'), ('1.2414059301', '3.3893657927')],
    5: [('1.7745107195', '3.7778936609'), ('1.0911344114', '4.2610228013')],
    6: [('1.9595631418', '4.3360270513'), ('1.6361402521', '4.5664891522'), ('0.9772172032', '5.1491771521')],
    7: [('1.8784433114', '5.0662061498'), ('1.5132682086', '5.3792700335'), ('0.8878963849', '6.0495276805')],
    8: [('1.9763194659', '5.6548408694'), ('1.7869614419', '5.8253532155'), ('1.4067624418', '6.2104149036'),
        ('0.8158806765', '6.9593116508')],
}


def bessel_sections(fc, order, low):
    w = 2 * pi * fc / FS
    f = (lambda x, k: x * mpf(k)) if low else (lambda x, k: x / mpf(k))
    ws = f(w, BESSEL_SCALE[order])
    out = [second_order(f(ws, k), mpf(d), low) for d, k in BESSEL_PAIRS.get(order, [])]
    if order % 2:
        out.append(first_order(f(ws, BESSEL_REAL_POLE[order // 2]), low))
    return out


def analog_bessel(order, x):
    """Level of the delay-normalised analog Bessel low-pass at prototype frequency x (rad/s)."""
    from math import factorial
    coef = [factorial(2 * order - k) // (2 ** (order - k) * factorial(k) * factorial(order - k))
            for k in range(order + 1)]
    s = mpc(0, x)
    return 20 * log10(fabs(coef[0] / sum(c * s ** k for k, c in enumerate(coef))))


def total(sections, f):
    return sum(level_db(n, d, f) for n, d in sections)


def show(label, value):
    print(f"{label:55s} {mp.nstr(value, 17)}")


grid = [mpf(24000) ** (mpf(i) / 511) for i in range(1, 512)]
show("grid[0]", grid[0])
show("grid[151]", grid[151])
show("grid[349]", grid[349])
show("grid[500]", grid[500])

num, den, _ = peaking(1000, 6, 2)
for f in (707, 1414, 250, 4000):
    show(f"  level at {f} Hz", level_db(num, den, f))
num, den, _ = peaking(1000, -6, 2)
show("peaking -6 dB Q2 1 kHz: level at 707 Hz", level_db(num, den, 707))
num, den, _ = peaking(63, 12, 0.5)
show("peaking +12 dB Q0.5 63 Hz: level at 20 Hz", level_db(num, den, 20))
num, den, _ = peaking(12500, -9.5, 9)
show("peaking -9.5 dB Q9 12.5 kHz: level at 12000 Hz", level_db(num, den, 12000))

# A band's Q is a float: 5.8f is 5.80000019073486328125.
num, den, _ = peaking(1000, 6, mpf('5.80000019073486328125'))
show("peaking +6 dB Q5.8f 1 kHz: level at grid[349]", level_db(num, den, grid[349]))
show("  level at grid[300]", level_db(num, den, grid[300]))

show("bessel 2 corner (-20 log10 sqrt 3)", -20 * log10(mpf('1.7320508076')))
for order in range(1, 9):
    show(f"bessel {order} low-pass 1 kHz at 1 kHz", total(bessel_sections(1000, order, True), 1000))
    show(f"bessel {order} low-pass 1 kHz at 2 kHz", total(bessel_sections(1000, order, True), 2000))
    show(f"bessel {order} high-pass 1 kHz at 1 kHz", total(bessel_sections(1000, order, False), 1000))
    show(f"bessel {order} high-pass 1 kHz at 500 Hz", total(bessel_sections(1000, order, False), 500))
# At a low corner the digital design follows the analog Bessel filter (corner at x = 1/D[order]); the
# differences are the frequency warping of the digital sections, far below any table digit.
for order in range(1, 9):
    x = 1 / mpf(BESSEL_SCALE[order])
    show(f"bessel {order} corner 10 Hz, digital - analog: low-pass at 20 Hz",
         total(bessel_sections(10, order, True), 20) - analog_bessel(order, 2 * x))
    show(f"bessel {order} corner 10 Hz, digital - analog: high-pass at 5 Hz",
         total(bessel_sections(10, order, False), 5) - analog_bessel(order, 2 * x))
show("bessel 3 low-pass 1 kHz at 3 kHz", total(bessel_sections(1000, 3, True), 3000))

hp3 = butterworth_sections(1000, 3, False)
show("butterworth 3 high-pass 1 kHz at 5 Hz: 2nd-order section", level_db(*hp3[0], 5))
show("                                       1st-order section", level_db(*hp3[1], 5))
hp4 = butterworth_sections(1000, 4, False)
show("butterworth 4 high-pass 1 kHz at 50 Hz: section 0", level_db(*hp4[0], 50))
show("                                        section 1", level_db(*hp4[1], 50))
show("                                        whole", total(hp4, 50))

show("clamp: 22000 Hz corner as designed (Hz)", mpf('0.4583333333') * FS)
show("clamp: cos(2 pi 0.4583333333)", cos(2 * pi * mpf('0.4583333333')))
# Bessel order 8 at 20 kHz: the overall scale D[8] is not clamped, each section's factor is.
show("bessel 8 low-pass 20 kHz: section 3 f/fs before clamping", mpf(20000) / FS * mpf('0.1581178777') * mpf('6.9593116508'))
ratio = mpf(20000) / FS / mpf('0.1581178777') / mpf('6.9593116508')
show("bessel 8 high-pass 20 kHz: section 3 f/fs", ratio)
show("  its cosine", cos(2 * pi * ratio))

# CalcPeakingLattice(g, f0, x): 1/x octaves.
for g, f0, x in ((6, 1000, 1), (-6, 1000, 1), (3, 100, 3)):
    n = 1 / mpf(x)
    q = mpf(2) ** (n / 2) / (mpf(2) ** n - 1)
    a = mpf(10) ** (mpf(g) / 20)
    w0 = 2 * pi * f0 / FS
    wl = (sqrt(4 * q * q + 1) - 1) * w0 / (2 * q)
    r = sin(wl) * sin(w0) / (2 * (cos(wl) - cos(w0)))
    if g < 0:
        r *= a
    show(f"lattice g={g} f0={f0} x={x}: out[0]", (2 * r - sin(w0)) / (2 * r + sin(w0)))
    show("  out[1]", cos(w0))
    show("  out[2]", a)
