#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draw Quillory's sample backgrounds and its transparent pixel GIF.

The icons are SVG drawings of their own in res/icons/.

Run with Debian's python3-pil from any directory:

    /usr/bin/python3 res/make_samples.py

Every picture is drawn here from fixed seeds, so a rerun gives the same bytes
for the same Pillow/libjpeg, and the images carry no third-party artwork.
"""

import math
import random
import struct
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

ROOT = Path(__file__).resolve().parent.parent
SAMPLES = ROOT / "CustomImages"
RESOURCES = ROOT / "resources"


# ---------------------------------------------------------------- helpers

def hexrgb(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def ramp_color(stops, t):
    """Colour at t (0..1) along [(pos, "#rrggbb"), ...]."""
    t = min(1.0, max(0.0, t))
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            f = 0.0 if p1 == p0 else (t - p0) / (p1 - p0)
            # Smoothstep hides the joins between stops.
            f = f * f * (3 - 2 * f)
            return lerp(hexrgb(c0), hexrgb(c1), f)
    return hexrgb(stops[-1][1])


def linear_gradient(size, stops, angle=90):
    """Gradient running along `angle` degrees (0 = left to right, 90 = down)."""
    w, h = size
    a = math.radians(angle)
    span = abs(w * math.cos(a)) + abs(h * math.sin(a))
    d = int(math.ceil(math.hypot(w, h))) + 4
    start = (d - span) / 2
    strip = Image.new("RGB", (1, d))
    strip.putdata([ramp_color(stops, (y - start) / span) for y in range(d)])
    square = strip.resize((d, d), Image.Resampling.NEAREST)
    if angle != 90:
        square = square.rotate(90 - angle, resample=Image.Resampling.BICUBIC)
    x0, y0 = (d - w) // 2, (d - h) // 2
    return square.crop((x0, y0, x0 + w, y0 + h)).convert("RGBA")


def radial_mask(size, center, radius, strength=255, falloff=1.6, squash=1.0):
    """Soft round glow: `strength` at the centre fading to 0 at `radius`."""
    g = Image.radial_gradient("L")          # 0 at the centre, 181 at the edge midpoints
    edge = g.getpixel((0, 128))
    curve = [int(strength * max(0.0, 1 - v / edge) ** falloff + 0.5) for v in range(256)]
    g = g.point(curve)
    rx, ry = int(radius), int(radius * squash)
    g = g.resize((2 * rx, 2 * ry), Image.Resampling.BICUBIC)
    m = Image.new("L", size, 0)
    m.paste(g, (int(center[0]) - rx, int(center[1]) - ry))
    return m


def scale_mask(mask, opacity):
    if opacity >= 1.0:
        return mask
    return mask.point([int(v * opacity + 0.5) for v in range(256)])


def paint(base, mask, fill, opacity=1.0):
    """Composite a colour or an image onto `base` through `mask`."""
    if isinstance(fill, str):
        fill = hexrgb(fill)
    if isinstance(fill, tuple):
        layer = Image.new("RGBA", base.size, fill[:3] + (255,))
    else:
        layer = fill.convert("RGBA")
    layer.putalpha(scale_mask(mask, opacity))
    base.alpha_composite(layer)


class Mask:
    """Shapes drawn in final-pixel coordinates onto an 'L' mask.

    ss > 1 supersamples for clean anti-aliased edges; ss < 1 draws small,
    which is all a heavily blurred shape needs.
    """

    def __init__(self, size, ss=4):
        self.size = size
        self.ss = ss
        self.im = Image.new("L", (max(1, round(size[0] * ss)), max(1, round(size[1] * ss))), 0)
        self.draw = ImageDraw.Draw(self.im)

    def _p(self, pts):
        return [(x * self.ss, y * self.ss) for x, y in pts]

    def _b(self, box):
        # ImageDraw boxes include their far edge; drop it so a box covers
        # exactly its area once reduced.
        x0, y0, x1, y1 = (v * self.ss for v in box)
        trim = 1 if self.ss >= 1 else 0
        return [x0, y0, x1 - trim, y1 - trim]

    def ellipse(self, box, fill=255):
        self.draw.ellipse(self._b(box), fill=fill)
        return self

    def ring(self, box, width, fill=255):
        self.draw.ellipse(self._b(box), outline=fill, width=max(1, round(width * self.ss)))
        return self

    def rounded(self, box, radius, fill=255):
        self.draw.rounded_rectangle(self._b(box), radius=radius * self.ss, fill=fill)
        return self

    def rounded_outline(self, box, radius, width, fill=255):
        self.draw.rounded_rectangle(self._b(box), radius=radius * self.ss, outline=fill,
                                    width=max(1, round(width * self.ss)))
        return self

    def polygon(self, pts, fill=255):
        self.draw.polygon(self._p(pts), fill=fill)
        return self

    def line(self, pts, width, fill=255):
        self.draw.line(self._p(pts), fill=fill, width=max(1, round(width * self.ss)), joint="curve")
        return self

    def result(self, blur=0):
        m = self.im
        if blur:
            m = m.filter(ImageFilter.GaussianBlur(blur * self.ss))
        if m.size != self.size:
            if self.ss > 1 and self.ss == int(self.ss):
                # Box averaging gives exact coverage and never bleeds past the shape,
                # which keeps the card's margin fully transparent.
                m = m.reduce(int(self.ss))
            else:
                m = m.resize(self.size, Image.Resampling.LANCZOS)
        return m


def rotated(points, angle, center):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    cx, cy = center
    return [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in points]


def wave(width, base_y, parts, bottom, step=4):
    """Closed polygon under a sum of sine waves [(amplitude, wavelength, phase)]."""
    pts = []
    for x in range(-step, width + 2 * step, step):
        y = base_y + sum(a * math.sin(2 * math.pi * x / wl + ph) for a, wl, ph in parts)
        pts.append((x, y))
    return pts + [(width + step, bottom), (-step, bottom)]


def leaf(length, width, bend=0.15):
    """Lens-shaped leaf along +x with a slight asymmetric belly."""
    top, bottom = [], []
    for i in range(25):
        t = i / 24
        s = math.sin(math.pi * t) ** 0.85
        curve = bend * length * math.sin(math.pi * t) * 0.3
        top.append((length * t, -width * s - curve))
        bottom.append((length * t, width * 0.8 * s - curve))
    return top + bottom[::-1]


def save_jpeg(im, path):
    im.convert("RGB").save(path, "JPEG", quality=85, optimize=True)


# ----------------------------------------------------------- backgrounds

def sunrise_panorama():
    w, h = 1600, 1000
    im = linear_gradient((w, h), [(0.0, "#2b2a6b"), (0.30, "#7a4a8f"), (0.52, "#e0788a"),
                                  (0.68, "#f7b27a"), (1.0, "#ffe3a3")])
    sun = (1120, 600)
    paint(im, radial_mask((w, h), sun, 620, 170, falloff=2.2), "#fff1c4")
    paint(im, Mask((w, h)).ellipse((sun[0] - 105, sun[1] - 105, sun[0] + 105, sun[1] + 105)).result(),
          "#fff6d8", 0.95)

    rnd = random.Random(11)
    for _ in range(6):
        cx, cy = rnd.uniform(80, w - 80), rnd.uniform(90, 380)
        m = Mask((w, h), ss=0.25)
        for _ in range(5):
            dx, dy = rnd.uniform(-140, 140), rnd.uniform(-20, 20)
            r = rnd.uniform(40, 80)
            m.ellipse((cx + dx - r * 1.8, cy + dy - r * 0.6, cx + dx + r * 1.8, cy + dy + r * 0.6))
        paint(im, m.result(blur=22), "#fff4ee", rnd.uniform(0.25, 0.45))

    hills = [
        (700, [(38, 900, 0.4), (16, 330, 1.3)], "#b0608a", "#8e4f86"),
        (790, [(44, 1150, 2.1), (14, 400, 0.2)], "#6e3f7d", "#573570"),
        (890, [(30, 800, 4.0), (12, 260, 2.7)], "#3c2858", "#2d1f47"),
    ]
    for base_y, parts, top, bottom in hills:
        fill = linear_gradient((w, h), [(0.0, top), (1.0, bottom)], 90)
        paint(im, Mask((w, h), ss=2).polygon(wave(w, base_y, parts, h + 10)).result(), fill)
    return im


def autumn_sale():
    w, h = 600, 400
    im = linear_gradient((w, h), [(0.0, "#f3a44b"), (0.55, "#e0623a"), (1.0, "#a8323a")], 30)
    for i, op in enumerate((0.12, 0.08, 0.10)):
        x = 80 + i * 170
        paint(im, Mask((w, h)).polygon([(x, 0), (x + 90, 0), (x - 180, h), (x - 270, h)]).result(),
              "#fff3d6", op)

    rnd = random.Random(7)
    colours = ["#ffd166", "#f6a830", "#c2452d", "#8c2f2a", "#f28b3a"]
    for _ in range(26):
        x, y = rnd.uniform(-20, w + 20), rnd.uniform(-20, h + 20)
        if 70 < x < 400 and 90 < y < 310:
            continue                         # keep the message panel clear
        size = rnd.uniform(18, 42)
        angle = rnd.uniform(0, 360)
        shape = [(px - size / 2, py) for px, py in leaf(size, size * 0.38)]
        c = rnd.choice(colours)
        paint(im, Mask((w, h)).polygon(rotated(shape, angle, (x, y))).result(), c, rnd.uniform(0.75, 0.95))
        vein = rotated([(-size / 2, 0), (size / 2, -size * 0.05)], angle, (x, y))
        paint(im, Mask((w, h)).line(vein, 1.2).result(), "#5a1e1a", 0.35)

    panel = (70, 90, 400, 310)
    shadow = Mask((w, h), ss=0.5).rounded((panel[0] + 6, panel[1] + 10, panel[2] + 6, panel[3] + 10), 22)
    paint(im, shadow.result(blur=10), "#5a1e1a", 0.35)
    paint(im, Mask((w, h)).rounded(panel, 22).result(), "#fff7ea", 0.94)
    paint(im, Mask((w, h)).rounded_outline((panel[0] + 10, panel[1] + 10, panel[2] - 10, panel[3] - 10),
                                           14, 2).result(), "#e0623a", 0.45)

    # Corner ribbon across the top right.
    band = [(w - 190, 0), (w - 120, 0), (w, 120), (w, 190)]
    paint(im, Mask((w, h), ss=0.5).polygon([(x + 4, y + 6) for x, y in band]).result(blur=5), "#3a0f10", 0.4)
    paint(im, Mask((w, h)).polygon(band).result(), linear_gradient((w, h), [(0, "#ffd166"), (1, "#f2a93b")], 45))
    for off in (9, 61):
        edge = [(w - 190 + off, 0), (w, 190 - off)]
        paint(im, Mask((w, h)).line(edge, 1.5).result(), "#fff7ea", 0.8)
    return im


def ocean_breeze():
    w, h = 500, 350
    im = linear_gradient((w, h), [(0.0, "#bfe9f2"), (0.45, "#5cc2d6"), (1.0, "#1c6e9e")], 90)
    paint(im, radial_mask((w, h), (110, 80), 260, 200, falloff=1.8), "#fffbe6")
    paint(im, Mask((w, h)).ellipse((80, 50, 140, 110)).result(), "#fffbe6", 0.9)

    layers = [
        (235, [(9, 230, 0.3), (4, 90, 1.1)], "#7fd3e0", 0.75),
        (262, [(10, 260, 2.0), (4, 110, 0.5)], "#3aa6c4", 0.85),
        (292, [(8, 210, 4.1), (3, 80, 2.2)], "#1f7fae", 0.92),
        (320, [(6, 300, 1.2), (3, 70, 3.3)], "#155a88", 1.0),
    ]
    for base_y, parts, colour, op in layers:
        poly = wave(w, base_y, parts, h + 10, step=2)
        paint(im, Mask((w, h)).polygon(poly).result(), colour, op)
        paint(im, Mask((w, h)).line(poly[:-2], 1.6).result(), "#ffffff", 0.55)

    rnd = random.Random(3)
    for _ in range(9):
        x, y, r = rnd.uniform(280, 480), rnd.uniform(60, 220), rnd.uniform(5, 16)
        paint(im, Mask((w, h)).ring((x - r, y - r, x + r, y + r), 1.5).result(), "#ffffff", 0.6)
        paint(im, Mask((w, h)).ellipse((x - r * 0.5, y - r * 0.6, x - r * 0.1, y - r * 0.2)).result(),
              "#ffffff", 0.5)
    # Two gulls, just flicks of a pen.
    for gx, gy, s in ((300, 70, 14), (335, 92, 10)):
        paint(im, Mask((w, h)).line([(gx - s, gy), (gx - s * 0.45, gy - s * 0.45), (gx, gy),
                                     (gx + s * 0.45, gy - s * 0.45), (gx + s, gy)], 2.2).result(), "#23546e", 0.8)
    return im


def mint_card():
    """RGBA card: fully transparent margin, soft anti-aliased rounded edge."""
    w, h, margin, radius = 468, 300, 24, 28
    card = (margin, margin, w - margin, h - margin)
    im = linear_gradient((w, h), [(0.0, "#d9f7ea"), (0.5, "#9fe3c9"), (1.0, "#5cc3a4")], 35)
    paint(im, radial_mask((w, h), (120, 70), 240, 190, falloff=1.5), "#ffffff")

    rnd = random.Random(5)
    for _ in range(7):
        x, y, r = rnd.uniform(260, 460), rnd.uniform(40, 280), rnd.uniform(14, 46)
        paint(im, Mask((w, h)).ellipse((x - r, y - r, x + r, y + r)).result(), "#ffffff", rnd.uniform(0.12, 0.3))
    paint(im, Mask((w, h)).ring((300, 120, 500, 320), 10).result(), "#ffffff", 0.22)

    # Ribbon across the top-left corner; the card mask clips it.
    band = [(margin, margin + 70), (margin + 70, margin), (margin + 118, margin), (margin, margin + 118)]
    paint(im, Mask((w, h)).polygon(band).result(), linear_gradient((w, h), [(0, "#ffcf6b"), (1, "#f29a3a")], 45))
    paint(im, Mask((w, h)).line([(margin, margin + 78), (margin + 78, margin)], 1.2).result(), "#fff6e0", 0.8)
    paint(im, Mask((w, h)).line([(margin, margin + 110), (margin + 110, margin)], 1.2).result(), "#fff6e0", 0.8)

    paint(im, Mask((w, h)).rounded_outline((card[0] + 12, card[1] + 12, card[2] - 12, card[3] - 12),
                                           radius - 12, 1.5).result(), "#ffffff", 0.7)
    # Half-pixel inset: the outermost ring of the card is half covered, a soft
    # edge all the way round while the margin stays fully transparent.
    soft = (card[0] + 0.5, card[1] + 0.5, card[2] - 0.5, card[3] - 0.5)
    shape = Mask((w, h), ss=8).rounded(soft, radius).result()
    im.putalpha(shape)
    return im


def lavender_gift():
    w, h = 400, 300
    im = linear_gradient((w, h), [(0.0, "#f3e9ff"), (0.6, "#d9c4f5"), (1.0, "#b79ae8")], 60)
    dots = Mask((w, h))
    for row in range(0, h + 30, 30):
        for col in range(0, w + 30, 30):
            x = col + (15 if (row // 30) % 2 else 0)
            dots.ellipse((x - 4, row - 4, x + 4, row + 4))
    paint(im, dots.result(), "#ffffff", 0.45)

    vx, hy, half = 300, 96, 17
    # Each band gets its own short gradient across its width for a satin sheen.
    satin = [(0, "#5b2a86"), (0.45, "#a673d6"), (1, "#4e2377")]
    sheen_v = linear_gradient((2 * half, h), satin, 0)
    sheen_h = linear_gradient((w, 2 * half), satin, 90)
    band_v = (vx - half, 0, vx + half, h)
    band_h = (0, hy - half, w, hy + half)
    shadow = Mask((w, h), ss=0.5)
    shadow.polygon([(band_v[0] + 4, 0), (band_v[2] + 4, 0), (band_v[2] + 4, h), (band_v[0] + 4, h)])
    shadow.polygon([(0, band_h[1] + 5), (w, band_h[1] + 5), (w, band_h[3] + 5), (0, band_h[3] + 5)])
    paint(im, shadow.result(blur=5), "#4a2370", 0.35)
    for sheen, band in ((sheen_h, band_h), (sheen_v, band_v)):
        layer = Image.new("RGBA", (w, h))
        layer.paste(sheen, band[:2])
        paint(im, Mask((w, h)).rounded(band, 0).result(), layer)

    # Bow: two tails, two loops, a knot.
    for sign in (-1, 1):
        tail = [(vx - sign * 4, hy), (vx + sign * 34, hy + 70), (vx + sign * 22, hy + 64),
                (vx + sign * 16, hy + 80), (vx + sign * 6, hy + 4)]
        paint(im, Mask((w, h)).polygon(tail).result(), "#6d35a0")
    loop_fill = linear_gradient((w, h), [(0, "#a56ad8"), (1, "#5b2a86")], 90)
    for angle in (-160, -20):
        loop = rotated(leaf(66, 24, bend=0), angle, (vx, hy))
        paint(im, Mask((w, h), ss=0.5).polygon([(x + 3, y + 5) for x, y in loop]).result(blur=4), "#3d1b5e", 0.35)
        paint(im, Mask((w, h)).polygon(loop).result(), loop_fill)
        hollow = rotated([(x * 0.55 + 14, y * 0.4) for x, y in leaf(66, 24, bend=0)], angle, (vx, hy))
        paint(im, Mask((w, h)).polygon(hollow).result(), "#4a2370", 0.45)
    paint(im, Mask((w, h)).rounded((vx - 11, hy - 12, vx + 11, hy + 12), 7).result(), "#7c40b3")
    paint(im, Mask((w, h)).ellipse((vx - 6, hy - 9, vx + 2, hy - 3)).result(), "#e6d2fa", 0.45)
    return im


def berry_bubble():
    """Speech-bubble shape; everything outside it is the GIF's transparent colour."""
    w, h = 400, 300
    im = linear_gradient((w, h), [(0.0, "#ef5a8f"), (0.55, "#c2185b"), (1.0, "#7b1fa2")], 40)
    paint(im, radial_mask((w, h), (110, 70), 240, 150, falloff=1.4), "#ffd1e3")
    rnd = random.Random(9)
    for _ in range(18):
        x, y, r = rnd.uniform(20, 380), rnd.uniform(20, 240), rnd.uniform(4, 14)
        paint(im, Mask((w, h)).ellipse((x - r, y - r, x + r, y + r)).result(), "#ffe3ee", rnd.uniform(0.18, 0.35))
    paint(im, Mask((w, h)).rounded_outline((24, 24, 376, 236), 26, 2).result(), "#ffffff", 0.6)

    shape = Mask((w, h))
    shape.rounded((10, 10, 390, 250), 38)
    shape.polygon([(70, 238), (140, 238), (52, 292)])
    inside = shape.result().point(lambda v: 255 if v >= 128 else 0)

    pal = im.convert("RGB").quantize(colors=255, method=Image.Quantize.MEDIANCUT,
                                     dither=Image.Dither.NONE)
    palette = pal.getpalette()[:255 * 3]
    palette += [0] * (255 * 3 - len(palette)) + [255, 255, 255]
    pal.putpalette(palette)
    pal.paste(255, (0, 0, w, h), inside.point(lambda v: 255 - v))
    return pal


def night_confetti():
    w, h = 480, 320
    im = linear_gradient((w, h), [(0.0, "#1b1f4f"), (0.6, "#35206b"), (1.0, "#5b2472")], 25)
    paint(im, radial_mask((w, h), (240, 165), 230, 120, falloff=1.3, squash=0.75), "#b36ad9")

    rnd = random.Random(21)
    for _ in range(10):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(16, 40)
        paint(im, Mask((w, h), ss=0.5).ellipse((x - r, y - r, x + r, y + r)).result(blur=6),
              rnd.choice(["#f7c6ff", "#9fd8ff", "#ffe6a8"]), rnd.uniform(0.08, 0.18))

    colours = ["#ffd166", "#ff7a8a", "#4fd1c5", "#f9f4ff", "#a78bfa", "#ffa45c"]
    placed = 0
    while placed < 85:
        x, y = rnd.uniform(-10, w + 10), rnd.uniform(-10, h + 10)
        # Thinner in the middle so a message stays readable.
        if ((x - w / 2) / 150) ** 2 + ((y - h / 2) / 90) ** 2 < 1 and rnd.random() < 0.85:
            continue
        placed += 1
        c = rnd.choice(colours)
        kind = rnd.random()
        m = Mask((w, h))
        if kind < 0.5:
            a, b = rnd.uniform(4, 8), rnd.uniform(2, 3.5)
            m.polygon(rotated([(-a, -b), (a, -b), (a, b), (-a, b)], rnd.uniform(0, 180), (x, y)))
        elif kind < 0.8:
            r = rnd.uniform(2, 4.5)
            m.ellipse((x - r, y - r, x + r, y + r))
        else:
            angle, length = rnd.uniform(0, 180), rnd.uniform(16, 26)
            pts = [(t - length / 2, 3 * math.sin(t / length * 2 * math.pi * 1.5)) for t in range(0, int(length) + 1, 2)]
            m.line(rotated(pts, angle, (x, y)), 2)
        paint(im, m.result(), c, rnd.uniform(0.8, 1.0))

    # Sparkles: four-point stars.
    for _ in range(7):
        x, y, s = rnd.uniform(20, w - 20), rnd.uniform(20, h - 20), rnd.uniform(5, 10)
        star = [(x, y - s), (x + s * 0.22, y - s * 0.22), (x + s, y), (x + s * 0.22, y + s * 0.22),
                (x, y + s), (x - s * 0.22, y + s * 0.22), (x - s, y), (x - s * 0.22, y - s * 0.22)]
        paint(im, Mask((w, h)).polygon(star).result(), "#fff8e1", 0.9)
    return im


# ------------------------------------------------------------ small files

def transparent_pixel_gif():
    """The classic 1 x 1 transparent GIF89a, assembled byte by byte."""
    header = b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0)   # 2-entry global palette
    palette = bytes((0, 0, 0, 255, 255, 255))
    gce = b"\x21\xf9\x04" + struct.pack("<BHB", 0x01, 0, 0) + b"\x00"   # transparent index 0
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0)
    # LZW, min code size 2: clear (4), index 0, end (5) packed LSB first.
    data = b"\x02" + b"\x02\x44\x01" + b"\x00"
    return header + palette + gce + image + data + b"\x3b"


# ------------------------------------------------------------------- main

def main():
    SAMPLES.mkdir(parents=True, exist_ok=True)
    RESOURCES.mkdir(parents=True, exist_ok=True)

    save_jpeg(sunrise_panorama(), SAMPLES / "Sunrise_Panorama.jpg")
    save_jpeg(autumn_sale(), SAMPLES / "Autumn_Sale.JPG")
    save_jpeg(ocean_breeze(), SAMPLES / "Ocean_Breeze.Jpeg")
    save_jpeg(night_confetti(), SAMPLES / "Night_Confetti.jpeg")
    mint_card().save(SAMPLES / "Mint_Card.png", optimize=True)
    lavender_gift().convert("RGB").save(SAMPLES / "Lavender_Gift.bmp")
    berry_bubble().save(SAMPLES / "Berry_Bubble.GIF", transparency=255, optimize=False)

    (RESOURCES / "trans.gif").write_bytes(transparent_pixel_gif())


if __name__ == "__main__":
    main()
