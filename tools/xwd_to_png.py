#!/usr/bin/env python3
# Converts an X window dump of a 24-bit screen (xwd -root) into an RGB PNG, so that the real
# checks under Xvfb can grab the screen at any moment without further tools.
#   tools/xwd_to_png.py DUMP.xwd OUT.png
# The dump's own layout is read from its header: its bits per pixel (xwd writes 32, or 24 packed
# when the screen's installed colormap is of the 24-bit DirectColor visual, as it is while a
# window of another program is up), its byte order and its channel masks.
import struct
import sys
import zlib

d = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', d[:100])
hs, w, hgt, bo, bpp, bpl, ncol = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
masks = h[14], h[15], h[16]
if bpp not in (24, 32):
    sys.exit('xwd_to_png.py: %d bits per pixel are not read here' % bpp)
step = bpp // 8


def shift(mask):
    s = 0
    while mask and not mask & 1:
        mask >>= 1
        s += 1
    return s


shifts = [shift(m) for m in masks]
off = hs + ncol * 12
rows = []
for y in range(hgt):
    line = d[off + y * bpl: off + y * bpl + w * step]
    r = bytearray(b'\0')
    for x in range(w):
        px = line[step * x: step * x + step]
        value = int.from_bytes(px, 'little' if bo == 0 else 'big')
        r += bytes(((value & m) >> s) & 0xFF for m, s in zip(masks, shifts))
    rows.append(bytes(r))


def chunk(t, c):
    return struct.pack('>I', len(c)) + t + c + struct.pack('>I', zlib.crc32(t + c) & 0xffffffff)


png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, hgt, 8, 2, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))
open(sys.argv[2], 'wb').write(png)
