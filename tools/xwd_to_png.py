#!/usr/bin/env python3
# Converts an X window dump of a 24-bit screen (xwd -root) into an RGB PNG, so that the real
# checks under Xvfb can grab the screen at any moment without further tools.
#   tools/xwd_to_png.py DUMP.xwd OUT.png
import struct
import sys
import zlib

d = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', d[:100])
hs, w, hgt, bo, bpl, ncol = h[0], h[4], h[5], h[7], h[12], h[19]
off = hs + ncol * 12
rows = []
for y in range(hgt):
    line = d[off + y * bpl: off + y * bpl + w * 4]
    r = bytearray(b'\0')
    for x in range(w):
        px = line[4 * x: 4 * x + 4]
        b, g, rr, a = px if bo == 0 else px[::-1]
        r += bytes((rr, g, b))
    rows.append(bytes(r))


def chunk(t, c):
    return struct.pack('>I', len(c)) + t + c + struct.pack('>I', zlib.crc32(t + c) & 0xffffffff)


png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, hgt, 8, 2, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))
open(sys.argv[2], 'wb').write(png)
