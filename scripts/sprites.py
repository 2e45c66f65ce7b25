#!/usr/bin/env python3
# Draws the UI sprites of content/ui/sprites/ (the tutorial hand, the settings switch faces) from
# shapes, so they can be redrawn after a change here: python3 scripts/sprites.py
import math, os, struct, zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'ui', 'sprites')
def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y*w*4:(y+1)*w*4]) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx-ax, by-ay; t = max(0, min(1, ((px-ax)*dx+(py-ay)*dy)/(dx*dx+dy*dy)))
    return math.hypot(px-ax-t*dx, py-ay-t*dy) - r
def rbox(px, py, cx, cy, hw, hh, r):
    qx, qy = abs(px-cx)-hw+r, abs(py-cy)-hh+r
    return math.hypot(max(qx,0), max(qy,0)) + min(max(qx,qy),0) - r
# A pointing hand, index finger up; y grows downwards (image rows from the top).
W, H = 128, 160
def hand(x, y):
    d = rbox(x, y, 66, 112, 30, 30, 16)                       # palm
    d = min(d, capsule(x, y, 52, 22, 52, 100, 11))             # index finger
    for fx, top in ((74, 74), (90, 80), (104, 88)):            # curled fingers
        d = min(d, capsule(x, y, fx, top, fx, 110, 9.5))
    d = min(d, capsule(x, y, 34, 96, 22, 78, 9))               # thumb
    return d
out = []
for y in range(H):
    for x in range(W):
        d = sum(hand(x + ox, y + oy) for ox, oy in ((-.25,-.25),(.25,-.25),(-.25,.25),(.25,.25))) / 4
        outline, fill = 4.0, 0.0
        a = max(0.0, min(1.0, 0.5 - (d - outline)))            # outline outer edge
        f = max(0.0, min(1.0, 0.5 - (d - fill)))               # white inside
        r = int(0x1D + (255-0x1D)*f); g = int(0x35 + (255-0x35)*f); b = int(0x57 + (255-0x57)*f)
        out += [r, g, b, int(255*a)]
png(os.path.join(ROOT, 'hand.png'), W, H, out)
# Switch faces: a flat fill; the Image's corner radius rounds them.
for name, hexc in (('switch_on', '06D6A0'), ('switch_off', '8D99AE')):
    c = [int(hexc[i:i+2], 16) for i in (0, 2, 4)]
    png(os.path.join(ROOT, name + '.png'), 4, 4, (c + [255]) * 16)
# Coins of the coin burst (content/coins/CoinSpawnerData.json), 96 x 96: a gold coin with a star,
# a blue diamond and a green coin with a dollar bar; dark outline as the HUD numbers have.
def star(x, y, cx, cy, ro, ri):
    a = math.atan2(y-cy, x-cx) + math.pi/2; r = math.hypot(x-cx, y-cy)
    k = (a % (2*math.pi/5)) / (2*math.pi/5); k = abs(k - 0.5) * 2
    return r - (ri + (ro-ri) * k)
def coin(name, face, rim, inner):
    S = 96; out = []
    for y in range(S):
        for x in range(S):
            acc = [0.0, 0.0, 0.0, 0.0]
            for ox, oy in ((-.25,-.25),(.25,-.25),(-.25,.25),(.25,.25)):
                px, py = x + ox + .5, y + oy + .5
                d = math.hypot(px-48, py-48) - 44
                if d > 0: continue
                c = (0x1D, 0x35, 0x57) if d > -4 else rim if d > -10 else face
                if d <= -10 and inner(px, py) < 0: c = (255, 255, 255)
                acc = [acc[0]+c[0], acc[1]+c[1], acc[2]+c[2], acc[3]+1]
            n = acc[3]
            out += [int(acc[0]/n) if n else 0, int(acc[1]/n) if n else 0, int(acc[2]/n) if n else 0, int(255*n/4)]
    png(os.path.join(ROOT, name + '.png'), S, S, out)
coin('coin_star', (0xFF, 0xB7, 0x03), (0xE0, 0x9A, 0x00), lambda x, y: star(x, y, 48, 50, 26, 11))
coin('coin_diamond', (0x4C, 0xC9, 0xF0), (0x2A, 0x9D, 0xC4), lambda x, y: abs(x-48)/18 + abs(y-48)/26 - 1)
coin('coin_dollar', (0x06, 0xD6, 0xA0), (0x04, 0xA8, 0x7E), lambda x, y: min(rbox(x, y, 48, 48, 5, 26, 2), rbox(x, y, 48, 48, 16, 5, 2)))
