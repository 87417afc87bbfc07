#!/usr/bin/python3
"""Draws every image of the editor into images/. Needs the "artwork" packages of packages.txt.

Controls are drawn in the panel's own coordinates (640 x 435, y downwards), so that the numbers here can be read
against the front view's layout. Angles are degrees from the vertical, positive to the right.
"""

import math
from contextlib import contextmanager
from pathlib import Path

import cairo

# ---------------------------------------------------------------------------------------------------------------
# Palette and type


def rgb(code):
    return tuple(byte / 255 for byte in bytes.fromhex(code)) + (1,)


def fade(colour, alpha):
    return colour[:3] + (alpha,)


def mix(a, b, share):
    return tuple(x + (y - x) * share for x, y in zip(a, b))


PANEL_TOP, PANEL_BOTTOM = rgb("1d212a"), rgb("14171d")
BAR = rgb("111319")
WELL = rgb("0a0c10")  # the program name's field has the same colour in the editor
FAN = rgb("040509")
TILE = rgb("272c37")
EDGE = rgb("394050")
GREYED = rgb("565e6f")
LABEL = rgb("a3acbd")
BRIGHT = rgb("eef2f8")
WHITE = rgb("ffffff")
IID = rgb("45d9c0")
ITD = rgb("ffb057")
BLUE = rgb("7fa8ff")
WARNING = rgb("ff6b62")
SOLO = rgb("f5dc5a")
GLOW = rgb("66c4ff")

LIGHT, MEDIUM, BOLD = "Inter Light", "Inter Medium", "Inter Semi Bold"
LEFT, CENTRE, RIGHT = 0, 0.5, 1

# ---------------------------------------------------------------------------------------------------------------
# The fan, as the overlay lays it out

WIDTH, HEIGHT = 640, 435
ORIGIN_X, ORIGIN_Y = 320, 351
INNER, RIM = 122, 298
SPREAD = 60
BASE_LINE = 345.5
FAN_MARGIN = 8  # the fan's window reaches this far past its arms
WEDGE_MARGIN = 17  # and the wedges begin here
# Each switch's rectangle covers a corner of its knob's. Between these radii no wedge lies under the other's clicks.
SWITCH_RADII, KNOB_RADII = (INNER + 1, 202), (229, RIM)
IID_SIDE, ITD_SIDE = -1, 1


def polar(angle, radius):
    return ORIGIN_X + radius * math.sin(math.radians(angle)), ORIGIN_Y - radius * math.cos(math.radians(angle))


def radius_of(hertz):
    return INNER + (RIM - INNER) * math.log(hertz / 20) / math.log(22000 / 20)


def past_arm(pixels, radius):
    """The angle at which a circle crosses the line that runs `pixels` outside the fan's arm."""
    return SPREAD + math.degrees(math.asin(pixels / radius))


def at_base_line(radius):
    return math.degrees(math.acos((ORIGIN_Y - BASE_LINE) / radius))


# ---------------------------------------------------------------------------------------------------------------
# Drawing


class Pen(cairo.Context):
    @contextmanager
    def saved(self):
        self.save()
        yield
        self.restore()

    def colour(self, colour):
        if isinstance(colour, cairo.Pattern):
            self.set_source(colour)
        else:
            self.set_source_rgba(*colour)

    def ink(self, fill=None, line=None, width=1):
        """Fills and outlines the current path."""
        if fill:
            self.colour(fill)
            self.fill_preserve()
        if line:
            self.colour(line)
            self.set_line_width(width)
            self.stroke_preserve()
        self.new_path()

    def path(self, *points):
        self.new_sub_path()
        for point in points:
            self.line_to(*point)
        return self

    def box(self, x, y, width, height, corner=0):
        self.new_sub_path()
        left, top, right, bottom = x + corner, y + corner, x + width - corner, y + height - corner
        for quarter, centre in enumerate([(right, bottom), (left, bottom), (left, top), (right, top)]):
            self.arc(*centre, corner, quarter * math.pi / 2, (quarter + 1) * math.pi / 2)
        self.close_path()
        return self

    def outlined_box(self, x, y, width, height, fill, line, corner=4):
        self.box(x + 0.5, y + 0.5, width - 1, height - 1, corner).ink(fill, line)

    def disc(self, x, y, radius):
        self.new_sub_path()
        self.arc(x, y, radius, 0, math.tau)
        return self

    def sweep(self, radius, start, end, centre=(ORIGIN_X, ORIGIN_Y)):
        arc = self.arc if end >= start else self.arc_negative
        arc(*centre, radius, math.radians(start - 90), math.radians(end - 90))
        return self

    def ray(self, angle, inner, outer):
        return self.path(polar(angle, inner), polar(angle, outer))

    def advance(self, text, size, face, tracking):
        self.select_font_face(face)
        self.set_font_size(size)
        return [self.text_extents(letter).x_advance + tracking for letter in text]

    def text(self, text, x, baseline, colour, size=9, face=BOLD, align=CENTRE, tracking=0):
        """Sets letter by letter on whole pixels, which keeps small type sharp. Answers where the text ends."""
        advances = self.advance(text, size, face, tracking)
        x = math.floor(x - (sum(advances) - tracking) * align)
        self.colour(colour)
        for letter, advance in zip(text, advances):
            self.move_to(x, round(baseline))
            self.show_text(letter)
            x += advance
        self.new_path()
        return x


def gradient(pattern, *colours):
    for index, colour in enumerate(colours):
        pattern.add_color_stop_rgba(index / (len(colours) - 1), *colour)
    return pattern


def downwards(top, bottom, *colours):
    return gradient(cairo.LinearGradient(0, top, 0, bottom), *colours)


def outwards(inner, outer, *colours, centre=(ORIGIN_X, ORIGIN_Y)):
    return gradient(cairo.RadialGradient(*centre, inner, *centre, outer), *colours)


def save(name, place, frames, draw):
    """Writes a filmstrip: draw(pen, frame) for each of `frames`, cut to the rectangle `place` of the panel."""
    x, y, width, height = place
    frames = list(frames)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height * len(frames))
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_SLIGHT)
    options.set_hint_metrics(cairo.HINT_METRICS_ON)
    for index, frame in enumerate(frames):
        pen = Pen(surface)
        pen.set_font_options(options)
        pen.set_line_cap(cairo.LINE_CAP_ROUND)
        pen.set_line_join(cairo.LINE_JOIN_ROUND)
        pen.translate(-x, index * height - y)
        pen.box(*place).clip()
        draw(pen, frame)
    surface.write_to_png(Path(__file__).parent / "images" / f"{name}.png")


def save_still(name, place, draw):
    save(name, place, [None], lambda pen, _: draw(pen))


def steps(count):
    return [index / (count - 1) for index in range(count)]


OFF_ON = (False, True)

# ---------------------------------------------------------------------------------------------------------------
# The panel


def fan_window(pen):
    inner, outer = past_arm(FAN_MARGIN, INNER), past_arm(FAN_MARGIN, RIM)
    pen.sweep(RIM, -outer, outer).sweep(INNER, inner, -inner).close_path()
    return pen


def emblem(pen, x, y, size):
    """Three blades of a fan in a square of `size`."""
    centre = (x + size / 2, y + size * 0.82)
    for angle, colour in [(-29, IID), (0, BLUE), (29, ITD)]:
        pen.sweep(size * 0.7, angle - 11.5, angle + 11.5, centre)
        pen.sweep(size * 0.2, angle + 7, angle - 7, centre).ink(colour)


def wordmark(pen, x, baseline, size):
    end = pen.text("TARVELLINE", x, baseline, BRIGHT, size, LIGHT, LEFT, tracking=size // 6)
    pen.text("3", end + 1, baseline, BLUE, size, BOLD, LEFT)


def stage_caption(pen, side, text, colour):
    """Runs along the gap between a stage's two wedges."""
    radius = (SWITCH_RADII[1] + KNOB_RADII[0]) / 2 - 3
    advances = pen.advance(text, 9, BOLD, tracking=1.5)
    along = math.radians(side * 76.5) * radius - sum(advances) / 2
    for letter, advance in zip(text, advances):
        angle = (along + advance / 2) / radius
        with pen.saved():
            pen.translate(*polar(math.degrees(angle), radius))
            pen.rotate(angle)
            pen.move_to(-advance / 2, 0)
            pen.text_path(letter)
            pen.ink(colour)
        along += advance


def panel(pen):
    pen.box(0, 0, WIDTH, HEIGHT).ink(downwards(0, HEIGHT, PANEL_TOP, PANEL_BOTTOM))
    pen.box(0, 0, WIDTH, 32).ink(BAR)
    pen.box(0, 32, WIDTH, 1).ink(fade(EDGE, 0.6))
    pen.outlined_box(249, 5, 228, 22, WELL, TILE)

    fan_window(pen).ink(line=EDGE, width=2)
    for angle in range(-SPREAD, SPREAD + 1, 5):
        pen.ray(angle, RIM + 3, RIM + (7 if angle % 15 == 0 and angle != 0 else 4)).ink(line=fade(GREYED, 0.7))
    for letter, angle in [("L", -56), ("C", 0), ("R", 56)]:
        x, y = polar(angle, RIM + 12)
        pen.text(letter, x, y + 4, LABEL, 10)
    stage_caption(pen, IID_SIDE, "IID · LEVEL", IID)
    stage_caption(pen, ITD_SIDE, "ITD · TIME", ITD)

    pen.text("DYNAMICS", 41.5, 133, LABEL, 8)  # beside its switch, the IID arm's handle would pass over it
    pen.text("IN", 544, 53, LABEL, align=LEFT)
    pen.text("OUT", 595, 53, LABEL, align=LEFT)


def fan_scale(pen):
    fan_window(pen).ink(outwards(INNER, RIM, mix(FAN, BLUE, 0.035), FAN))
    for angle in range(-SPREAD, SPREAD + 1, 30):
        pen.ray(angle, INNER + 1, RIM - 1).ink(line=fade(BLUE, 0.08))
    for hertz, label in [(100, "100"), (1000, "1k"), (10000, "10k")]:
        pen.sweep(radius_of(hertz), -SPREAD, SPREAD).ink(line=fade(BLUE, 0.17))
        pen.text(label, ORIGIN_X + 8, ORIGIN_Y - radius_of(hertz) - 3, mix(GREYED, LABEL, 0.4), 9, MEDIUM, LEFT)


def footer(pen):
    pen.outlined_box(20, 355, 220, 26, WELL, TILE)
    for left, colour in [(276, IID), (352, ITD)]:
        pen.box(left + 1, 367, 11, 2, 1).ink(fade(colour, 0.45))

    emblem(pen, 430, 352, 32)
    wordmark(pen, 468, 370, 16)
    pen.text("VEXMO AUDIO", 469, 381, mix(GREYED, LABEL, 0.4), 8, MEDIUM, LEFT, tracking=2)

    pen.text("BALANCE", 21, 393, LABEL, 8, align=LEFT, tracking=1)
    pen.box(21, 397, 598, 4, 2).ink(WELL)
    for share in steps(9):
        pen.box(26 + round(share * 585), 397, 2, 4).ink(LABEL if share == 0.5 else EDGE)
    pen.outlined_box(43, 405, 554, 24, FAN, TILE)
    pen.text("SOLO LEFT", 50, 420, GREYED, 8, align=LEFT, tracking=1)
    pen.text("SOLO RIGHT", 590, 420, GREYED, 8, align=RIGHT, tracking=1)


def draw_panel():
    def background(pen):
        panel(pen)
        fan_scale(pen)
        footer(pen)

    def layer(pen):
        panel(pen)
        pen.set_operator(cairo.OPERATOR_CLEAR)
        fan_window(pen).fill()

    def back_title(pen):
        pen.box(0, 0, 288, 42, 6).ink(BAR)
        emblem(pen, 26, 4, 40)
        wordmark(pen, 78, 29, 22)

    save_still("Background", (0, 0, WIDTH, HEIGHT), background)
    save_still("PanelLayer", (0, 0, WIDTH, 349), layer)
    save_still("Emblem", (0, 0, 32, 32), lambda pen: emblem(pen, 0, 0, 32))
    save_still("BackTitle", (0, 0, 288, 48), back_title)


# ---------------------------------------------------------------------------------------------------------------
# Buttons and small knobs

BUTTON_HEIGHT = 22


def tile(pen, place, lit=None, greyed=False):
    """The face of a control, lit in a colour or not. Answers the colour for its label."""
    _, y, _, height = place
    if greyed:
        pen.outlined_box(*place, fade(WELL, 0.25), fade(EDGE, 0.5))
        return GREYED
    if lit:
        pen.outlined_box(*place, downwards(y, y + height, mix(TILE, lit, 0.3), mix(TILE, lit, 0.2)), lit)
        return mix(lit, WHITE, 0.55)
    pen.outlined_box(*place, downwards(y, y + height, mix(TILE, EDGE, 0.25), TILE), EDGE)
    return LABEL


def labelled_tile(pen, place, label, lit=None, greyed=False, size=9):
    x, y, width, height = place
    pen.text(label, x + width / 2, y + height // 2 + size * 0.38, tile(pen, place, lit, greyed), size)


def switch(name, place, label, colour=BLUE, face=None, greyed=False, size=9):
    """`face` is the part of `place` that the switch fills, where that is not all of it."""
    save(name, place, OFF_ON, lambda pen, on: labelled_tile(pen, face or place, label, on and colour, greyed, size))


def bar_knob(pen, place, label, share, greyed=False, colour=BLUE):
    """A tile that shows its value as a bar under the label."""
    x, y, width, _ = place
    pen.text(label, x + width / 2, y + 12, tile(pen, place, greyed=greyed))
    pen.box(x + 4, y + 15, width - 8, 3, 1.5).ink(WELL)
    pen.box(x + 4, y + 15, 3 + (width - 11) * share, 3, 1.5).ink(GREYED if greyed else colour)


# One cycle of each dynamics shape, as (phase, level) points.
SHAPES = {
    "Sine": [(phase, math.sin(phase * math.tau)) for phase in steps(33)],
    "Triangle": [(0, 0), (0.25, 1), (0.75, -1), (1, 0)],
    "Square": [(0, 0), (0, -1), (0.5, -1), (0.5, 1), (1, 1), (1, 0)],
    "RND1": [(0, -0.6), (0.2, 1), (0.4, -0.2), (0.6, 0.5), (0.8, -1), (1, 0.3)],
    "RND2": [(0, 0), (0.25, 0), (0.25, 1), (0.5, 1), (0.5, -1), (0.75, -1), (0.75, 0.34), (1, 0.34)],
}


def draw_top_bar():
    switch("Bypass", (19, 5, 50, 22), "BYPASS", WARNING)
    for label, x in [("Undo", 127), ("Redo", 178)]:
        switch(f"{label}On", (x, 5, 44, 22), label.upper())
        switch(f"{label}Off", (x, 5, 44, 22), label.upper(), greyed=True)
    switch("CopyAToB", (577, 5, 44, 22), "A → B", size=10)
    switch("CopyBToA", (577, 5, 44, 22), "B → A", size=10)

    def a_or_b(pen, on_b):
        tile(pen, (526, 5, 44, 22))
        for letter, x, chosen in [("A", 528, not on_b), ("B", 548, on_b)]:
            pen.box(x, 7, 20, 18, 3).ink(chosen and BLUE)
            pen.text(letter, x + 10, 20, BAR if chosen else LABEL, 10)

    def chevron(tip, tail):
        def draw(pen, down):
            pen.path((tail, 11.5), (tip, 16), (tail, 20.5)).ink(line=BLUE if down else LABEL, width=1.7)

        return draw

    def preset_list(pen, shown):
        for y in (11, 15, 19):
            pen.box(498, y, 2, 2).box(502, y, 8, 2).ink(BLUE if shown else LABEL)

    save("ABSwitch", (526, 5, 44, 22), OFF_ON, a_or_b)
    save("PreviousProgram", (232, 8, 13, 14), OFF_ON, chevron(236.5, 241))
    save("NextProgram", (480, 8, 13, 14), OFF_ON, chevron(488.5, 484))
    save("PresetList", (495, 7, 16, 16), OFF_ON, preset_list)


def draw_dynamics():
    def shape(pen, points, greyed):
        pen.text("SHAPE", 41.5, 80, tile(pen, (20, 70, 43, BUTTON_HEIGHT), greyed=greyed), 8)
        curve = [(29.5 + 24 * phase, 85.5 - 3 * level) for phase, level in points]
        pen.path(*curve).ink(line=GREYED if greyed else BLUE, width=1.2)

    place = (20, 100, 43, 22)
    save("Dynamics", place, [("OFF", None), ("ON", BLUE)], lambda pen, state: labelled_tile(pen, place, *state))
    switch("TempoSync", (20, 40, 43, 22), "SYNC")
    for state, greyed in [("On", False), ("Off", True)]:
        save(f"Speed{state}", (70, 38, 44, 25), steps(101),
             lambda pen, share: bar_knob(pen, (70, 40, 44, BUTTON_HEIGHT), "SPEED", share, greyed))
        save(f"Depth{state}", (70, 69, 44, 24), steps(101),
             lambda pen, share: bar_knob(pen, (70, 70, 44, BUTTON_HEIGHT), "DEPTH", share, greyed))
        save(f"Shape{state}", (20, 69, 43, 24), SHAPES.values(), lambda pen, points: shape(pen, points, greyed))


# The frames of the phase knob: the shift, or None for inversion, which lies at both ends of its travel.
PHASE_SHIFTS = [None] + [step / 100 for step in range(100)] + [None]
BALANCES = [f"L{-step}" if step < 0 else f"R{step}" if step > 0 else "0" for step in range(-100, 101)]


def draw_output():
    def meter(pen, level):
        """Three lamps, from the bottom: signal, loud and nearly full. Each brightens over its own span."""
        pen.outlined_box(0, 0, 12, 12, WELL, EDGE, corner=2)
        for top, colour, (low, high) in [(8, BLUE, (0, 0.6)), (5, SOLO, (0.6, 0.9)), (2, WARNING, (0.9, 1))]:
            lit = min(max((level - low) / (high - low), 0), 1)
            pen.box(2, top, 8, 2).ink(mix(fade(colour, 0.16), colour, lit))

    def auto_level(pen, state):
        label, lit = state
        labelled_tile(pen, (526, 70, 44, 22), label, lit, size=11 if label.isdigit() else 9)

    def phase(pen, shift):
        face = (577, 100, 43, BUTTON_HEIGHT)
        if shift is None:
            labelled_tile(pen, face, "Ø INV", WARNING)
        else:
            bar_knob(pen, face, "PHASE", shift / 0.99)

    def balance_handle(pen):
        pen.box(1, 1, 12, 10, 3).ink(downwards(1, 11, BRIGHT, LABEL))
        pen.box(6, 3, 2, 6, 1).ink(TILE)

    def balance_position(pen, text):
        # Small and low, so that the cursor shows above it.
        half = (sum(pen.advance(text, 9, MEDIUM, 0)) + 9) // 2
        pen.box(319 - half, 413, 2 * half, 12, 3).ink(fade(TILE, 0.92))
        pen.text(text, 319, 422, BRIGHT, 9, MEDIUM)

    countdown = [(str(seconds), SOLO) for seconds in (1, 2, 3)]
    save("LevelMeter", (0, 0, 12, 12), steps(30), meter)
    save("AutoLevel", (526, 70, 44, 22), [("AUTO", None), ("AUTO", BLUE)] + countdown, auto_level)
    switch("Mono", (577, 70, 43, 22), "MONO")
    save("Phase", (577, 100, 43, 23), PHASE_SHIFTS, phase)
    switch("SoloLeft", (20, 405, 20, 24), "L", SOLO, size=11)
    switch("SoloRight", (601, 405, 20, 24), "R", SOLO, size=11)
    save_still("BalanceHandle", (0, 0, 14, 12), balance_handle)
    save("BalancePosition", (289, 407, 61, 18), BALANCES, balance_position)


# ---------------------------------------------------------------------------------------------------------------
# The widening stages


def wedge(pen, side, radii):
    """The piece of a ring between the fan's arm and the base line."""
    inner, outer = radii[0] + 0.5, radii[1] - 0.5
    pen.sweep(outer, side * past_arm(WEDGE_MARGIN, outer), side * at_base_line(outer))
    pen.sweep(inner, side * at_base_line(inner), side * past_arm(WEDGE_MARGIN, inner)).close_path()
    return pen


def wedge_switch(side, label, colour, icon):
    def draw(pen, on):
        face = outwards(*SWITCH_RADII, *(mix(TILE, colour, share) for share in (0.14, 0.32))) if on else TILE
        wedge(pen, side, SWITCH_RADII).ink(face, colour if on else EDGE)
        ink = mix(colour, WHITE, 0.55) if on else LABEL
        x = ORIGIN_X + side * 160
        icon(pen, x - side * 2, 311, colour if on else GREYED)
        pen.text(label, x, 337, ink, 10, tracking=1)

    return draw


def crossed_arrows(pen, x, y, colour):
    for direction in (-1, 1):
        tip, level = x + 10 * direction, y + 4.5 * -direction
        pen.path((x - 10 * direction, level), (tip, level))
        pen.path((tip - 4 * direction, level - 3.5), (tip, level), (tip - 4 * direction, level + 3.5))
    pen.ink(line=colour, width=1.6)


def ripples(pen, x, y, colour):
    for radius in (6, 11, 16):
        pen.sweep(radius, -48, 48, (x, y + 9)).ink(line=colour, width=1.6)


def wedge_knob(pen, side, label, value, colour, segments):
    """`segments` are (start, end, lit), from 0 above the label to 1 at the fan's arm."""
    wedge(pen, side, KNOB_RADII).ink(TILE, EDGE)
    inner, outer = KNOB_RADII[0] + 6, KNOB_RADII[1] - 6

    def angle(share, radius):
        top, bottom = past_arm(WEDGE_MARGIN + 6, radius), math.degrees(math.acos(36 / radius))
        return side * (bottom + (top - bottom) * share)

    for start, end, lit in segments:
        pen.sweep(outer, angle(start, outer), angle(end, outer)).sweep(inner, angle(end, inner), angle(start, inner))
        pen.ink(outwards(inner, outer, mix(TILE, colour, 0.4), mix(TILE, colour, 0.9)) if lit else fade(WELL, 0.6))
    x = ORIGIN_X + side * 262.5
    pen.text(value, x, 329, mix(colour, WHITE, 0.55), 11, MEDIUM)
    pen.text(label, x, 340, LABEL, 9)


def resolution(pen, bands):
    segments = [(band / 9.8, (band + 0.8) / 9.8, band < bands) for band in range(10)]
    wedge_knob(pen, IID_SIDE, "RESOLUTION", str(bands), IID, segments)


def acuity(pen, share):
    segments = [(0, 1, False), (0, 0.02 + 0.98 * share, True)]
    wedge_knob(pen, ITD_SIDE, "ACUITY", f"{share * 100:.0f}%", ITD, segments)


def linear_width(pen, percent):
    """The arc opens to both sides like the image itself: closed is mono, half open leaves it as it is."""
    body, track, travel = 67, 59, 78
    edge = at_base_line(body - 0.5)
    pen.sweep(body - 0.5, -edge, edge).close_path()
    pen.ink(downwards(ORIGIN_Y - body, BASE_LINE, mix(TILE, EDGE, 0.25), TILE), EDGE)
    for share in steps(9):
        unity = share in (0.25, 0.75)
        pen.ray((2 * share - 1) * travel, body + 3, body + (8 if unity else 5)).ink(line=LABEL if unity else GREYED)
    pen.sweep(track, -travel, travel).ink(line=fade(WELL, 0.7), width=6)
    opening = max(travel * percent / 200, 0.1)
    pen.sweep(track, -opening, opening).ink(line=BLUE, width=4)
    pen.text(f"{percent}%", ORIGIN_X, 316, BRIGHT, 13, MEDIUM)
    pen.text("WIDTH", ORIGIN_X, 327, LABEL, tracking=1)


def draw_stages():
    save("Resolution", (20, 214, 112, 133), range(1, 11), resolution)
    save("Acuity", (509, 216, 111, 131), steps(101), acuity)
    save("IidInvert", (110, 262, 99, 84), OFF_ON, wedge_switch(IID_SIDE, "INVERT", IID, crossed_arrows))
    save("ItdFill", (431, 262, 99, 84), OFF_ON, wedge_switch(ITD_SIDE, "FILL", ITD, ripples))
    save("LinearWidth", (243, 272, 156, 81), range(201), linear_width)
    switch("Analysis", (289, 331, 62, 16), "ANALYSIS", face=(290, 331, 60, 13), size=8)
    switch("IidEnable", (244, 353, 32, 28), "IID", IID, face=(244, 355, 32, 26), size=11)
    switch("ItdEnable", (363, 353, 34, 30), "ITD", ITD, face=(364, 355, 32, 26), size=11)
    switch("Link", (289, 354, 62, 28), "LINK", face=(289, 357, 62, 22))


def draw_fan_textures():
    def spot(pen):
        """A core in a halo. It fades to nothing well inside its square, which the display then need not fill."""
        def strength(share):
            return (0.4 * math.exp(-((share / 0.35) ** 2)) + 0.6) * (1 - share**2) ** 2

        pen.disc(32, 32, 14).ink(outwards(0, 14, *(fade(GLOW, strength(share)) for share in steps(33)), centre=(32, 32)))

    def round_handle(pen):
        pen.disc(8, 8, 7).ink(fade(WHITE, 0.25))
        pen.disc(8, 8, 4.5).ink(WHITE)

    def arrow_handle(pen):
        pen.path((8, 1.5), (13, 13), (8, 10.5), (3, 13), (8, 1.5)).ink(WHITE, WHITE, 1.5)

    def line_profile(pen):
        """Shown 6 pixels wide, this is a line of 2 with a smooth edge."""
        pen.box(0, 0, 16, 16).ink(downwards(4, 12, fade(WHITE, 0), WHITE, WHITE, fade(WHITE, 0)))

    save_still("Spot", (0, 0, 64, 64), spot)
    for name, draw in [("RoundHandle", round_handle), ("ArrowHandle", arrow_handle), ("LineProfile", line_profile)]:
        save_still(name, (0, 0, 16, 16), draw)


# ---------------------------------------------------------------------------------------------------------------
# The read-out

READOUT_NAMES = """IID Algorithm, IID Focus Lower, IID Focus Upper, IID Invert, IID Low Bound, IID Resolution,
IID High Bound, IID Width, ITD Algorithm, ITD Fill, ITD Low Bound, ITD High Bound, ITD Width, Visual Analysis,
Dynamics Depth, Dynamics Shape, Dynamics Speed, Tempo Sync, Input Trim, Input Trim Auto, Output Trim, Linear Width,
Link II/TD Range, Output to Mono, Dynamics, Phase Shift, Solo Left, Solo Right, Output Balance, ITD Acuity, Bypass,
Input Level, Output Level""".split(",")

# name: (width, the text of each frame)
READOUT_VALUES = {
    "Bands": (23, [str(bands) for bands in range(1, 11)]),
    "Shape": (51, list(SHAPES)),
    "Frequency": (70, [f"{hertz} Hz" for hertz in range(20, 1001, 10)]
                  + [f"{tenths / 10:.1f} kHz" for tenths in range(11, 221)]),
    "OnOff": (27, ["Off", "On"]),
    "Balance": (47, BALANCES),
    "Percent": (48, [f"{percent}%" for percent in range(101)]),
    "Phase": (48, ["Invert" if shift is None else f"{shift:.2f}" for shift in PHASE_SHIFTS]),
    "LinearWidth": (50, [f"{percent}%" for percent in range(201)]),
    "Peak": (73, ["0.0 dB"] + [f"−{tenths / 10:.1f} dB" for tenths in range(1, 101)]
             + [f"−{decibels} dB" for decibels in range(11, 61)]),
}


def draw_readout():
    baseline = 372
    save("ReadoutNames", (24, 360, 144, 19), READOUT_NAMES,
         lambda pen, name: pen.text(f"{name.strip()}:", 167, baseline, LABEL, 12, MEDIUM, RIGHT))
    for name, (width, texts) in READOUT_VALUES.items():
        save(f"Readout{name}", (175, 360, width, 17), texts,
             lambda pen, text: pen.text(text, 176, baseline, BRIGHT, 12, MEDIUM, LEFT))


if __name__ == "__main__":
    draw_panel()
    draw_top_bar()
    draw_dynamics()
    draw_output()
    draw_stages()
    draw_fan_textures()
    draw_readout()
