#!/usr/bin/python3
"""Writes the DWG fixtures of the DWG reader's suite, byte by byte from the public description of
the DWG format (R13, R14, R2000 and R2004), and their DXF twin. No program on Debian writes DWG files,
so this script composes them: one drawing is built through ezdxf (Debian's python3-ezdxf, 0.18)
and saved as the DXF twin; then the same drawing, walked object by object out of ezdxf's
database with ezdxf's handles, is written as DWG of AC1012, AC1014, AC1015 and AC1018 (and
once more as AC1018 with the file header's security flags set, protected_r2004.dwg):

    /usr/bin/python3 tools/make_dwg_fixtures.py tests/fixtures/dwg

The drawing: layers with a colour, a line type, a line weight, off, frozen, locked and not
plotted; the line type DASHDOT2 and a line type with a text; a text style "Notes"; a dimension
style "Mech" (the header's current one); a block "Door" based at (1, 2); a group "Doors"; an
xrecord "ZANDOR_DATA" in the named-object dictionary; the header's units (millimetres), extents
and dimension variables; the drawing's properties (title, author, comments ...) in the xrecord
DWGPROPS. The entities of the blocks (BLOCK, ENDBLK) are written with the common
entity data only.

Two more drawings hold entities, each saved as its DXF twin and as DWG: entities.dxf with
entities_r13.dwg, entities_r14.dwg, entities_r2000.dwg and entities_r2004.dwg (one entity of each kind the reader
follows, in model space, paper space and a block: lines, points, circles, arcs, ellipses, rays,
construction lines, lightweight, 2D and 3D polylines, a polyface mesh with an invisible edge, a
3 x 4 polygon mesh, 3D faces, solids, traces, texts, a multi-line text, splines of both kinds,
inserts with two attributes and a multiple insert), walls.dxf with walls_r2000.dwg and
walls_r2004.dwg (a line, a circle and a text on "Walls", the import road's drawing), and
annotations.dxf with annotations_r13.dwg, annotations_r14.dwg and annotations_r2000.dwg (the
seven dimension kinds with their "*D" blocks, a pattern hatch whose path has an edge of each
type, a solid hatch, a leader, a feature control frame, a multiline, an image, a wipeout, a
shape, a paper-space viewport, a 3D solid and a region with their SAT text). Each entity is written with the
common entity data (mode, reactors, line-type flags, the links to the previous and next entity,
relative where R14 and R2000 allow it, colour, line-type scale, line weight, layer) and its
kind's fields; blocks name their first and last entity, inserts and polylines their first and
last attribute or vertex and their sequence end (R2004: blocks, inserts and polylines list
what they own; the extension dictionary's flag, the entity colour and the colour layout of
R2004; the header variables and class fields R2004 adds). R2004 files hold these in the paged
container: the data pages (the compression as literal runs only, the page checksums, each
page header XOR-ed with its address's mask), the section map and the page map, the file
header's block XOR-ed with the sequence of seed 1 with its CRC32, and the summary section
with the drawing's properties. ezdxf stamps $TDUPDATE, $VERSIONGUID and its own metadata when it saves, so
each run gives new bytes; the DWG files take the stamps of the same run. The files are
committed, so the suite needs neither ezdxf nor this script; run it again only to change them
(and copy the DWG files to tests/fixtures/fuzz/dwg_reader_fuzz/, the fuzz target's seeds;
only the files of the drawings that change need to be copied).

The drawings of R2010, R2013 and R2018 (walls_, entities_ and strings_r2010/r2013/r2018.dwg,
solids_r2013/r2018.dwg) follow the description's object layout of R2007 and later in R2004's
paged container: each object opens (R2010 on) with the size in bits of its handle stream and the
bit-coded type; its texts are UTF-16 in the strings stream that closes its data (the texts, their
size in bits, a flag bit); the header variables and classes are framed alike with their size in
bits; R2013 adds the high size word of the sections, the data-store flag of the objects and
REQUIREDVERSIONS, and the data store (AcDb:AcDsPrototype_1b) of the solids' SAB; the per-version
additions of the header variables, the table records and the entities are written where the
functions of the R2010 part say. strings.dxf holds a layer "Wände", a text "Ø 20 ±0,1" and a
multi-line text with a paragraph break; solids.dxf a line, a circle, the block 2 x 3 x 4 and the
sphere of radius 1 (SAT text of tests/fixtures/dxf/acis; the DWG files hold the ASM SAB beside it).

The drawings of R2007 (handmade_, walls_, entities_, strings_ and annotations_r2007.dwg) have
the same object layout (the type as a BS, the size in bits of data and strings as an RL) in
R2007's own container (r2007_container): the file header's data compressed, repeated and
Reed-Solomon coded at 0x80, the data pages compressed and coded in (255, 251) blocks, the section
map and page map coded in (255, 239) blocks with their data three times, CRC64 checksums, the
drawing's properties in UTF-16. With the clock and the GUIDs of ezdxf held still (a wrapper that
fixes datetime.now and uuid4 before the script runs) two runs give the same bytes, and the files
of the other versions are those the script wrote before R2007 was added.

The records drawing (records.dxf, saved by ezdxf as R2004, with records_r2000.dwg and
records_r2004.dwg): layers of a true colour with a colour-book name (group 430, which ezdxf 0.18
does not write, is added to the twin by add_colour_names), of a true colour alone and of a
transparency (the extended data of AcCmTransparency), a view "Front" that the paper-space layout
plots, two viewports that layout lists (R2004), a metric $MEASUREMENT; R2000 holds the template
with the measurement and the auxiliary header at locators 4 and 5, R2004 the sections beside the
drawing's (the auxiliary header, the application, the file dependencies, the revision history,
the objects' free space, the template and a section of an unknown name). Only these three files
came from the run that added them; the layouts' viewport lists of R2004 and later came with it,
so the other files of those versions, written before, list none.

Three more drawings follow the same road: fills.dxf (an R2007 DXF, where ezdxf writes them)
with fills_r2004/r2007/r2018.dwg (multi-line texts with background masks, hatches with gradients),
viewports.dxf with viewports_r13/r14/r2000.dwg (a paper-space viewport whose view R13 and R14
keep as the extended data "MVIEW" of ACAD, and leaders whose arrow size and gap R13 and R14 keep
in their data), and tables.dxf with tables_r2004/r2007.dwg (a table, the class ACAD_TABLE, as the
insert of its block "*T1"; ezdxf keeps no cells, so the twin has none). Only those drawings set
the writer's switches (mview, tables), so the files of the others keep their bytes. To write some
drawings only:

    make_dwg_fixtures.py --only fills,viewports,tables tests/fixtures/dwg

oles.dxf with oles_r14/r2000/r2004.dwg holds an OLE frame whose corners its bytes carry.

Every field is written with the bit code the description gives for it, in its order; the
comments name the fields. The code is the DWG reader's second, independent statement of the
layouts: the reader's suite checks the one against the other and against the DXF twin.

    make_dwg_fixtures.py --check-r2004 FILE
reads an R2004 file the program wrote with a decompressor and container reader of its own
(every opcode form, every checksum and CRC) and prints its sections, properties and the errors
found as "ZDRESULT {json}": the writer's suite checks its files with it.
"""
import io
import math
import os
import struct
import sys
import zlib

import ezdxf

R13, R14, R2000, R2004 = "AC1012", "AC1014", "AC1015", "AC1018"
# R2010, R2013 and R2018 keep R2004's paged container with the object layout of R2007 and later.
R2007, R2010, R2013, R2018 = "AC1021", "AC1024", "AC1027", "AC1032"
ORDER = [R13, R14, R2000, R2004, R2007, R2010, R2013, R2018]


def since(version, first):
    """Whether version is first or a later one."""
    return ORDER.index(version) >= ORDER.index(first)

# ---- the bit codes -----------------------------------------------------------------------------


class Bits:
    """A run of bits, the first one the highest of its byte."""

    def __init__(self, version):
        self.version = version
        self.bits = []
        # R2007 and later: where the texts go (the strings stream) and, for the header
        # variables, where the handles go.
        self.strings = None
        self.handles = None

    def r2000(self):
        # R2000 and later.
        return since(self.version, R2000)

    def r2004(self):
        return since(self.version, R2004)

    def r2007(self):
        return since(self.version, R2007)

    def raw(self, value, n):
        for i in range(n - 1, -1, -1):
            self.bits.append((value >> i) & 1)

    def B(self, v):
        self.raw(1 if v else 0, 1)

    def BB(self, v):
        self.raw(v, 2)

    def RC(self, v):
        self.raw(v & 0xFF, 8)

    def RS(self, v):
        for b in struct.pack("<h" if v < 0 else "<H", v):
            self.RC(b)

    def RL(self, v):
        for b in struct.pack("<i" if v < 0 else "<I", v):
            self.RC(b)

    def RD(self, v):
        for b in struct.pack("<d", v):
            self.RC(b)

    def BS(self, v):
        # 10: 0, 11: 256, 01: one unsigned byte, 00: the short.
        if v == 0:
            self.BB(2)
        elif v == 256:
            self.BB(3)
        elif 0 < v < 256:
            self.BB(1)
            self.RC(v)
        else:
            self.BB(0)
            self.RS(v)

    def BL(self, v):
        # 10: 0, 01: one unsigned byte, 00: the long.
        if v == 0:
            self.BB(2)
        elif 0 < v < 256:
            self.BB(1)
            self.RC(v)
        else:
            self.BB(0)
            self.RL(v)

    def BD(self, v):
        # 01: 1.0, 10: 0.0, 00: the double.
        if v == 1.0:
            self.BB(1)
        elif v == 0.0 and math.copysign(1, v) > 0:
            self.BB(2)
        else:
            self.BB(0)
            self.RD(v)

    def DD(self, v, default):
        # 00: the default; 01: its four low bytes changed; 10: bytes 4 and 5, then the four low
        # bytes, changed; 11: the double.
        v, default = float(v), float(default)
        a, b = struct.pack("<d", v), struct.pack("<d", default)
        if a == b:
            self.BB(0)
        elif a[4:] == b[4:]:
            self.BB(1)
            for x in a[0:4]:
                self.RC(x)
        elif a[6:] == b[6:]:
            self.BB(2)
            for x in a[4:6]:
                self.RC(x)
            for x in a[0:4]:
                self.RC(x)
        else:
            self.BB(3)
            self.RD(v)

    def BT(self, v):
        # R2000: 1 for a thickness of 0, else 0 and the double; R13, R14: the double.
        v = float(v)
        if self.r2000():
            zero = v == 0.0 and math.copysign(1, v) > 0
            self.B(zero)
            if zero:
                return
        self.BD(v)

    def BE(self, p):
        # R2000: 1 for the extrusion (0, 0, 1), else 0 and three doubles; R13, R14: the three.
        p = tuple(float(c) for c in p)
        if self.r2000():
            self.B(p == (0.0, 0.0, 1.0))
            if p == (0.0, 0.0, 1.0):
                return
        self.BD3(p)

    def BD3(self, p):
        for c in (list(p) + [0.0, 0.0, 0.0])[:3]:
            self.BD(float(c))

    def BD2(self, p):
        self.BD(float(p[0]))
        self.BD(float(p[1]))

    def RD2(self, p):
        self.RD(float(p[0]))
        self.RD(float(p[1]))

    def H(self, code, handle, here=False):
        # The code and the number of bytes in one byte, then the bytes, the highest first; in
        # the handles' stream where the data has one, unless here (a handle value of the data).
        if self.handles is not None and not here:
            self.handles.H(code, handle)
            return
        h = handle if isinstance(handle, int) else int(handle or "0", 16)
        data = []
        while h:
            data.insert(0, h & 0xFF)
            h >>= 8
        self.RC((code << 4) | len(data))
        for b in data:
            self.RC(b)

    def TV(self, text):
        # A bit-short count, then the bytes in the drawing's code page (ANSI_1252); R2007 and
        # later write the text as TU in the strings stream.
        if self.r2007():
            if self.strings is None:
                self.strings = Bits(self.version)
            self.strings.TU(text)
            return
        data = (text or "").encode("cp1252")
        self.BS(len(data))
        for b in data:
            self.RC(b)

    def CMC(self, index):
        if not self.r2004():
            self.BS(index)
            return
        # R2004: the index 0, the colour word (0xC0 by layer, 0xC1 by block, 0xC3 an index),
        # no names.
        self.BS(0)
        word = 0xC0000000 if index == 256 else 0xC1000000 if index == 0 else 0xC3000000 | index
        self.BL(word - (1 << 32) if word >= 1 << 31 else word)
        self.RC(0)

    def CMC_true(self, rgb, name="", book=""):
        """R2004: a true colour (0xC2 and its red, green and blue) with the colour's name and its
        book's when given (flags 1 and 2)."""
        self.BS(0)
        word = 0xC2000000 | rgb
        self.BL(word - (1 << 32))
        self.RC((1 if name else 0) | (2 if book else 0))
        if name:
            self.TV(name)
        if book:
            self.TV(book)

    def full_color(self, index, true=None):
        # R2004: a colour in its full form: the index 0, the colour word (0xC0 by layer, 0xC1
        # by block, 0xC2 a true colour, 0xC3 an index), no names.
        self.BS(0)
        if true is not None:
            word = 0xC2000000 | (true & 0xFFFFFF)
        else:
            word = 0xC0000000 if index == 256 else 0xC1000000 if index == 0 else 0xC3000000 | index
        self.BL(word - (1 << 32) if word >= 1 << 31 else word)
        self.RC(0)

    def MC(self, v):
        # Seven bits a byte, lowest first; the last byte holds six and the sign (0x40).
        neg = v < 0
        u = -v if neg else v
        while u >= 0x40:
            self.RC(0x80 | (u & 0x7F))
            u >>= 7
        self.RC(u | (0x40 if neg else 0))

    def MS(self, v):
        # Fifteen bits a word, lowest first; the high bit says another word follows.
        while v >= 0x8000:
            self.RS(0x8000 | (v & 0x7FFF))
            v >>= 15
        self.RS(v)

    def extend(self, other):
        self.bits.extend(other.bits)
        if other.strings is not None and other.strings is not self.strings:
            # R2007 and later: the texts of the part join this run's strings stream.
            if self.strings is None:
                self.strings = Bits(self.version)
            self.strings.extend(other.strings)

    # ---- the codes of R2007 and later ----

    def TU(self, text):
        # A bit-short count of UTF-16 units, then the units (little-endian words).
        units = (text or "").encode("utf-16-le")
        self.BS(len(units) // 2)
        for b in units:
            self.RC(b)

    def OT(self, t):
        # R2010 and later: the object type in two bits and a byte (0: the type; 1: the type -
        # 0x1F0) or a word (2).
        if t < 0x100:
            self.BB(0)
            self.RC(t)
        elif 0x1F0 <= t < 0x2F0:
            self.BB(1)
            self.RC(t - 0x1F0)
        else:
            self.BB(2)
            self.RS(t)

    def UMC(self, v):
        # Seven bits a byte, lowest first, the high bit: another byte follows (no sign bit).
        while v >= 0x80:
            self.RC(0x80 | (v & 0x7F))
            v >>= 7
        self.RC(v)

    def BLL(self, v):
        # Three bits give the number of bytes, then the bytes, lowest first.
        data = []
        while v:
            data.append(v & 0xFF)
            v >>= 8
        self.raw(len(data), 3)
        for b in data:
            self.RC(b)

    def string_stream(self, strings):
        """Closes the data with a strings stream: its bits, its size in bits (a high word
        first when it needs more than 15 bits), and the flag; a lone zero bit for none."""
        n = strings.pos()
        if n == 0:
            self.B(0)
            return
        self.extend(strings)
        if n >= 0x8000:
            self.RS(n >> 15)
            self.RS(0x8000 | (n & 0x7FFF))
        else:
            self.RS(n)
        self.B(1)

    def pos(self):
        return len(self.bits)

    def bytes(self):
        out = bytearray()
        for i in range(0, len(self.bits), 8):
            chunk = self.bits[i:i + 8] + [0] * (8 - len(self.bits[i:i + 8]))
            v = 0
            for b in chunk:
                v = (v << 1) | b
            out.append(v)
        return bytes(out)


def crc16(data, seed):
    """The description's 16-bit CRC (the reflected polynomial 0xA001)."""
    crc = seed
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


# ---- the paged container of R2004 -----------------------------------------------------------


def r2004_literal(data):
    """The R2004 compression of the bytes as literal runs only: the run's length (0x01 to 0x0F
    for 4 to 18 bytes; 0x00, a zero byte for each further 255 and the rest for more), the
    bytes, the end opcode 0x11."""
    n = len(data)
    assert n == 0 or n >= 4
    out = bytearray()
    if n:
        if n <= 18:
            out.append(n - 3)
        else:
            out.append(0)
            rest = n - 18
            while rest > 255:
                out.append(0)
                rest -= 255
            out.append(rest)
        out += data
    out.append(0x11)
    return bytes(out)


def page_checksum(seed, data):
    a, b = seed & 0xFFFF, seed >> 16
    for k in range(0, len(data), 0x15B0):
        for v in data[k:k + 0x15B0]:
            a += v
            b += a
        a %= 0xFFF1
        b %= 0xFFF1
    return (b << 16) | a


def header_mask():
    seed, out = 1, bytearray()
    for _ in range(0x6C):
        seed = (seed * 0x343FD + 0x269EC3) & 0xFFFFFFFF
        out.append((seed >> 16) & 0xFF)
    return bytes(out)


def align32(b):
    return b + bytes((-len(b)) % 32)


def system_page(kind, data):
    packed = r2004_literal(data)
    head = struct.pack("<IIIII", kind, len(data), len(packed), 2, 0)
    total = page_checksum(page_checksum(0, head), packed)
    return align32(struct.pack("<IIIII", kind, len(data), len(packed), 2, total) + packed)


def paged_container(version, sections, security=0, code_page=30, page_size=0x7400):
    """An R2004 file of the named sections [(name, bytes)]: the data pages from 0x100 (each
    its header XOR-ed with 0x4164536B ^ its address, the compressed data), the section map,
    the page map, the file header with its encrypted block, and its copy at the end."""
    pages = []
    count = len(sections) + 1
    smap = struct.pack("<IIIII", count, 2, 0x7400, 0, count)
    smap += struct.pack("<QIIIIII", 0, 0, 0x7400, 1, 2, 0, 0) + bytes(64)  # the empty section 0
    address = 0x100
    for si, (name, data) in enumerate(sections):
        sid = count - 1 - si
        entries = []
        compressed = len(data) == 0 or len(data) >= 4
        start = 0
        while start < len(data):
            # A last page of 1 to 3 bytes takes 4 from the page before (a compressed stream
            # cannot hold fewer than 4 alone).
            n = min(page_size, len(data) - start)
            if compressed and 0 < len(data) - start - n < 4:
                n -= 4
            chunk = data[start:start + n]
            body = r2004_literal(chunk) if compressed else chunk
            data_sum = page_checksum(0, body)
            head = struct.pack("<IIIIIIII", 0x4163043B, sid, len(body), len(chunk), start, 0, data_sum, 0)
            head_sum = page_checksum(data_sum, head)
            words = struct.unpack("<8I", struct.pack("<IIIIIIII", 0x4163043B, sid, len(body), len(chunk), start,
                                                     head_sum, data_sum, 0))
            mask = 0x4164536B ^ address
            page = align32(b"".join(struct.pack("<I", w ^ mask) for w in words) + body)
            entries.append((len(pages) + 1, len(body), start))
            pages.append(page)
            address += len(page)
            start += n
        smap += struct.pack("<QIIIIII", len(data), len(entries), page_size, 1, 2 if compressed else 1, sid, 0)
        smap += name.encode().ljust(64, b"\0")
        for number, size, start in entries:
            smap += struct.pack("<IIQ", number, size, start)
    section_map_id = len(pages) + 1
    pages.append(system_page(0x4163003B, smap))
    address += len(pages[-1])
    page_map_id = section_map_id + 1
    own = len(system_page(0x41630E3B, bytes(8 * page_map_id)))
    pmap = b"".join(struct.pack("<II", k + 1, len(p)) for k, p in enumerate(pages)) + struct.pack("<II", page_map_id, own)
    page_map_at = address
    pages.append(system_page(0x41630E3B, pmap))
    address += len(pages[-1])
    block = bytearray(b"AcFssFcAJMB\0")
    block += struct.pack("<IIIIIIIIQQIIIIIIQIII", 0, 0x6C, 4, 0, 0, 0, 1, page_map_id, address, address, 0, page_map_id,
                         0x20, 0x80, 0x40, page_map_id, page_map_at - 0x100, section_map_id, page_map_id + 1, 0)
    assert len(block) == 0x68
    block += struct.pack("<I", zlib.crc32(bytes(block) + bytes(4)))
    mask = header_mask()
    head = bytearray(0x100)
    head[0:6] = version.encode()
    head[0x0B] = 0
    head[0x0C] = 3
    head[0x11] = 0x19
    head[0x13:0x15] = struct.pack("<H", code_page)
    head[0x18:0x1C] = struct.pack("<I", security)
    head[0x28:0x2C] = struct.pack("<I", 0x80)
    head[0x80:0xEC] = bytes(b ^ m for b, m in zip(block, mask))
    head[0xEC:0x100] = mask[:0x14]
    out = bytes(head) + b"".join(pages)
    return out + bytes(head)


# ---- R2007: its coded container -------------------------------------------------------------
# The file header's data (34 64-bit words) compressed, framed as a record (CRC64 of the rest, a
# key, CRC64 of the data, its size, 0) repeated over the 3 x 239 data bytes of three (255, 239)
# Reed-Solomon blocks interleaved at 0x80 (byte k of block b at 0x80 + 3k + b); the pages from
# 0x480: the data pages compressed, padded to 8 and coded in (255, 251) blocks, interleaved; the
# section map and the page map (system pages) with their data repeated 3 times and coded in
# (255, 239) blocks. CRC64 is ECMA-182 (not reflected, seed 0); GF(256) is that of
# x^8 + x^4 + x^3 + x^2 + 1, the generator's roots a^0 .. a^(checks - 1).

def crc64(data, seed=0):
    c = seed
    for b in data:
        c ^= b << 56
        for _ in range(8):
            c = ((c << 1) ^ 0x42F0E1EBA9EA3693) if c & (1 << 63) else c << 1
            c &= 0xFFFFFFFFFFFFFFFF
    return c


def gf_tables(poly):
    exp, log = [0] * 512, [0] * 256
    x = 1
    for i in range(255):
        exp[i] = x
        log[x] = i
        x <<= 1
        if x & 0x100:
            x ^= poly
    for i in range(255, 512):
        exp[i] = exp[i - 255]
    return exp, log


# The system pages' code (16 check bytes) over x^8 + x^6 + x^5 + x^3 + 1, the data pages' (4)
# over x^8 + x^4 + x^3 + x^2 + 1; the generators' roots a^1 .. a^checks.
GF = {16: gf_tables(0x169), 4: gf_tables(0x11D)}


def gf_mul(a, b, checks):
    exp, log = GF[checks]
    return exp[log[a] + log[b]] if a and b else 0


def rs_generator(checks):
    exp, _ = GF[checks]
    g = [1]
    for i in range(checks):
        nxt = [0] * (len(g) + 1)
        for j, c in enumerate(g):
            nxt[j] ^= c
            nxt[j + 1] ^= gf_mul(c, exp[i + 1], checks)
        g = nxt
    return g


RS_GEN = {16: rs_generator(16), 4: rs_generator(4)}


def rs_block(data, checks):
    """The 255-byte code word as the file holds it: the 255 - checks data bytes in order, then
    the check bytes lowest coefficient first (the data taken from its last byte as the
    highest coefficient)."""
    g = RS_GEN[checks]
    r = [0] * checks
    for d in reversed(bytes(data)):
        fb = d ^ r[0]
        r = [r[j + 1] ^ gf_mul(fb, g[j + 1], checks) for j in range(checks - 1)] + [gf_mul(fb, g[checks], checks)]
    return bytes(data) + bytes(reversed(r))


def rs_interleaved(data, checks):
    k = 255 - checks
    blocks = max(1, (len(data) + k - 1) // k)
    data = bytes(data).ljust(blocks * k, b"\0")
    coded = [rs_block(data[b * k:(b + 1) * k], checks) for b in range(blocks)]
    return bytes(coded[b][j] for j in range(255) for b in range(blocks))


# The order of a literal run's bytes: output byte j of a piece of n bytes (runs are taken 32 bytes
# at a time) is its stored byte LITERAL_ORDER[n - 1][j].
LITERAL_ORDER = [
    [0],
    [1, 0],
    [2, 1, 0],
    [0, 1, 2, 3],
    [4, 0, 1, 2, 3],
    [5, 1, 2, 3, 4, 0],
    [6, 5, 1, 2, 3, 4, 0],
    [0, 1, 2, 3, 4, 5, 6, 7],
    [8, 0, 1, 2, 3, 4, 5, 6, 7],
    [9, 1, 2, 3, 4, 5, 6, 7, 8, 0],
    [10, 9, 1, 2, 3, 4, 5, 6, 7, 8, 0],
    [8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7],
    [12, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7],
    [13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0],
    [14, 13, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 0],
    [8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [9, 10, 11, 12, 13, 14, 15, 16, 8, 0, 1, 2, 3, 4, 5, 6, 7],
    [17, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 0],
    [18, 17, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [22, 21, 20, 16, 17, 18, 19, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [26, 25, 17, 18, 19, 20, 21, 22, 23, 24, 16, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [29, 28, 24, 25, 26, 27, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
    [30, 26, 27, 28, 29, 18, 19, 20, 21, 22, 23, 24, 25, 10, 11, 12, 13, 14, 15, 16, 17, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0],
    [24, 25, 26, 27, 28, 29, 30, 31, 16, 17, 18, 19, 20, 21, 22, 23, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7],
]


def literal_bytes(chunk):
    """The stored form of literal bytes."""
    out = bytearray()
    for at in range(0, len(chunk), 32):
        piece = chunk[at:at + 32]
        stored = bytearray(len(piece))
        for j, src in enumerate(LITERAL_ORDER[len(piece) - 1]):
            stored[src] = piece[j]
        out += stored
    return bytes(out)


def r2007_compress(data, matches=True):
    """The R2007 compression: a literal run opens (0x20 0 0 n for 1 to 7 bytes, else n - 8, 0x0F
    and a byte, 0xFF and words past 23 + 255), then matches, each closing on a byte whose low
    three bits count the literal bytes after it (longer runs take their own length opcode):
    length 3 to 14 within 512 bytes as (length << 4 | distance - 1 & 15) and (distance - 1 >> 4)
    << 3; longer ones within 65535 as 0x20 | length & 7, the distance (16 bits), length & 0xF8 (to
    255)."""
    out = bytearray()
    n = len(data)
    if n == 0:
        return b""
    last = {}
    pos, lit = 0, 0
    after_match, low_at, started = False, 0, False

    def literal(a, b):
        nonlocal after_match, started
        m = b - a
        if m == 0:
            return
        if not started:
            started = True
            if m < 8:
                out.extend((0x20, 0, 0, m))
            else:
                length(m)
        elif after_match and m < 8:
            out[low_at] |= m
        else:
            length(m)
        out.extend(literal_bytes(data[a:b]))
        after_match = False

    def length(m):
        if m < 0x17:
            out.append(m - 8)
            return
        out.append(0x0F)
        rest = m - 0x17
        if rest < 0xFF:
            out.append(rest)
            return
        out.append(0xFF)
        rest -= 0xFF
        while True:
            w = min(rest, 0xFFFF)
            out.extend(struct.pack("<H", w))
            rest -= w
            if w != 0xFFFF:
                break

    while pos < n:
        best, dist = 0, 0
        if matches and pos > 0 and pos + 3 <= n:
            cand = last.get(data[pos:pos + 3])
            if cand is not None and pos - cand <= 0xFFFF:
                m = 0
                while pos + m < n and m < 255 and data[cand + m] == data[pos + m]:
                    m += 1
                best, dist = m, pos - cand
        if best >= 3:
            literal(lit, pos)
            if best <= 14 and dist <= 512:
                out.extend(((best << 4) | ((dist - 1) & 15), ((dist - 1) >> 4) << 3))
            else:
                out.extend((0x20 | (best & 7), dist & 0xFF, dist >> 8, best & 0xF8))
            low_at = len(out) - 1
            after_match = True
            for k in range(best):
                if pos + k + 3 <= n:
                    last[data[pos + k:pos + k + 3]] = pos + k
            pos += best
            lit = pos
        else:
            if pos + 3 <= n:
                last[data[pos:pos + 3]] = pos
            pos += 1
    literal(lit, n)
    return bytes(out)


def align8(b):
    return bytes(b) + bytes(-len(b) % 8)


def r2007_system_page(data, matches):
    # Always compressed (the page map in literal runs only, so that its size is known first).
    packed = r2007_compress(data, matches)
    coded = align8(rs_interleaved(align8(packed) * 3, 16))
    return coded, len(packed), crc64(packed), crc64(data)


def r2007_container(sections, code_page=30, page_size=0x7400):
    """An R2007 file of the named sections [(name, bytes)]."""
    pages, ids = [], []
    smap = bytearray()
    for name, data in sections:
        count = (len(data) + page_size - 1) // page_size
        uname = name.encode("utf-16-le") + b"\0\0"
        name_hash = crc64(name.encode()) & 0xFFFFFFFF
        smap += struct.pack("<8Q", len(data), page_size, 0, name_hash, len(uname), 0, 2, count) + uname
        for i in range(count):
            chunk = data[i * page_size:(i + 1) * page_size]
            packed = r2007_compress(chunk)
            if len(packed) >= len(chunk):
                packed = bytes(chunk)
            coded = align8(rs_interleaved(align8(packed), 4))
            pages.append(coded)
            ids.append(len(pages))
            smap += struct.pack("<7Q", i * page_size, len(packed), len(pages), len(chunk), len(packed), crc64(packed),
                                crc64(chunk))
    coded, s_comp, s_crc_comp, s_crc = r2007_system_page(bytes(smap), True)
    pages.append(coded)
    section_map_id = len(pages)
    page_map_id = section_map_id + 1
    map_size = page_map_id * 16
    own = len(align8(rs_interleaved(align8(r2007_compress(bytes(map_size), False)) * 3, 16)))
    pmap = b"".join(struct.pack("<Qq", len(p), k + 1) for k, p in enumerate(pages)) + struct.pack("<Qq", own, page_map_id)
    page_map_offset = sum(len(p) for p in pages)
    coded, p_comp, p_crc_comp, p_crc = r2007_system_page(pmap, False)
    assert len(coded) == own
    pages.append(coded)
    body = b"".join(pages)
    words = [0x70, 0x480 + len(body), p_crc_comp, 3, 0, 0, 0, page_map_offset, page_map_id, 0, p_comp, len(pmap),
             page_map_id, page_map_id, 0x20, 0x40, p_crc, 0xF800, 4, 1, len(sections) + 1, s_crc, s_comp, 0,
             section_map_id, len(smap), s_crc_comp, 3, 0, 0x60100, 0, 0, 0]
    assert len(words) == 33
    head_data = struct.pack("<33Q", *words)
    head_data += struct.pack("<Q", crc64(head_data))
    packed = r2007_compress(head_data)
    record = struct.pack("<QQQiI", 0, 0, crc64(packed), len(packed), 0) + packed
    record = align8(struct.pack("<Q", crc64(record[8:])) + record[8:])
    blocks = (record * (717 // len(record))).ljust(717, b"\0")
    head = bytearray(0x480)
    head[0:6] = R2007.encode()
    head[0x0C] = 3
    head[0x11] = 0x1B
    head[0x13:0x15] = struct.pack("<H", code_page)
    head[0x28:0x2C] = struct.pack("<I", 0x80)
    head[0x80:0x80 + 765] = rs_interleaved(blocks, 16)
    return bytes(head) + body


def summary_section(doc, unicode=False):
    """The drawing's properties (R2004): the eight texts (a 16-bit length with the closing
    zero, the bytes; R2007: the length in UTF-16 units and the units), the editing time and the
    two dates, no custom properties, two zeros."""
    props = {}
    try:
        rec = doc.rootdict.get("DWGPROPS")
    except Exception:
        rec = None
    if rec is not None:
        for code, value in rec.tags:
            props.setdefault(code, value)
    out = bytearray()
    for code in (2, 3, 4, 7, 6, 8, 9):      # title, subject, author, keywords, comments, saved by, revision
        if unicode:
            t = str(props.get(code, "")).encode("utf-16-le") + b"\0\0"
            out += struct.pack("<H", len(t) // 2) + t
        else:
            t = str(props.get(code, "")).encode("cp1252") + b"\0"
            out += struct.pack("<H", len(t)) + t
    t = b"\0\0" if unicode else b"\0"      # the hyperlink base
    out += struct.pack("<H", len(t) // (2 if unicode else 1)) + t
    out += bytes(24) + struct.pack("<H", 0) + bytes(8)
    return bytes(out)


def gv(dxf, name, default=None):
    """An attribute of an ezdxf entity: its value, else the default ezdxf writes for it, else
    the default given (also when the kind has no such attribute)."""
    try:
        value = dxf.get(name)
        if value is None:
            value = dxf.get_default(name)
    except ezdxf.DXFError:
        value = None
    return default if value is None else value


def hexh(h):
    return int(h, 16) if isinstance(h, str) and h else (h or 0)


# ---- the drawing -------------------------------------------------------------------------------


def build():
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    # ezdxf takes the header's extents from model space's layout when it saves.
    doc.modelspace().dxf.extmin = (-1.5, -2.0, 0.0)
    doc.modelspace().dxf.extmax = (120.25, 80.5, 3.0)
    doc.header["$LTSCALE"] = 2.5
    doc.header["$TEXTSIZE"] = 3.5
    doc.header["$DIMSCALE"] = 2.0
    doc.header["$DIMASZ"] = 3.0
    doc.header["$DIMTXT"] = 2.5
    doc.header["$DIMDEC"] = 3
    doc.header["$DIMTAD"] = 1
    doc.header["$TDCREATE"] = 2460000.25
    doc.header["$TDUPDATE"] = 2460001.5
    doc.header["$FINGERPRINTGUID"] = "{11111111-2222-3333-4444-555555555555}"
    doc.header["$VERSIONGUID"] = "{66666666-7777-8888-9999-AAAAAAAAAAAA}"
    doc.linetypes.add("DASHDOT2", pattern=[1.0, 0.5, -0.25, 0.0, -0.25], description="Dash dot __ . __ . __")
    doc.linetypes.add("GAS", pattern='A,.5,-.2,["GAS",STANDARD,S=.1,U=0.0,X=-0.1,Y=-.05],-.25',
                      description="Gas line ----GAS----", length=0.95)
    walls = doc.layers.add("Walls", color=1, linetype="DASHDOT2")
    walls.dxf.lineweight = 50
    doc.layers.add("Hidden", color=5).off()
    doc.layers.add("Frozen", color=6).freeze()
    doc.layers.add("Locked", color=2).lock()
    doc.layers.add("NoPlot", color=4).dxf.plot = 0
    doc.styles.new("Notes", dxfattribs={"font": "romans.shx", "width": 0.8, "oblique": 15.0, "height": 0.0})
    mech = doc.dimstyles.new("Mech")
    mech.dxf.dimasz = 0.25
    mech.dxf.dimtxt = 0.2
    mech.dxf.dimscale = 2.0
    mech.dxf.dimtad = 1
    mech.dxf.dimdec = 3
    mech.dxf.dimgap = 0.05
    mech.dxf.dimclrd = 3
    mech.dxf.dimpost = "<> mm"
    doc.header["$DIMSTYLE"] = "Mech"
    doc.blocks.new("Door", base_point=(1, 2))
    group = doc.groups.new("Doors", description="All the doors")
    xrec = doc.objects.new_entity("XRECORD", dxfattribs={"owner": doc.rootdict.dxf.handle})
    xrec.reset([(1, "hello"), (40, 2.5), (70, 7), (10, (1.0, 2.0, 3.0)), (90, 123456)])
    doc.rootdict["ZANDOR_DATA"] = xrec
    # The drawing's properties: R2000 keeps them in this xrecord, R2004 in its summary section
    # as well.
    props = doc.objects.new_entity("XRECORD", dxfattribs={"owner": doc.rootdict.dxf.handle})
    props.reset([(1, "DWGPROPS COOKIE"), (2, "Hand-made drawing"), (3, "DWG fixtures"), (4, "Zandor tests"),
                 (6, "A comment on the drawing"), (7, "walls doors"), (8, "tester"), (9, "3")] +
                [(300 + i, "=") for i in range(10)] + [(40, 0.0), (41, 0.0), (42, 0.0), (1, ""), (90, 0)])
    doc.rootdict["DWGPROPS"] = props
    meta = doc.rootdict.get("EZDXF_META")
    for key in list(meta.keys()):
        meta[key].dxf.value = "fixed"
    return doc


def build_entities():
    """The entity drawing: one entity of each kind the reader follows, in model space, paper
    space and a block, with a colour, a line type, a line weight and the attributes of an
    insert."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.linetypes.add("DASHDOT2", pattern=[1.0, 0.5, -0.25, 0.0, -0.25], description="Dash dot __ . __ . __")
    doc.layers.add("Walls", color=1)
    doc.layers.add("Notes", color=3)
    doc.styles.new("Notes", dxfattribs={"font": "romans.shx", "width": 0.8, "height": 0.0})
    door = doc.blocks.new("Door", base_point=(1, 2))
    door.add_line((0, 0), (0, 20), dxfattribs={"layer": "Walls"})
    door.add_arc((0, 0), 20, 0, 90, dxfattribs={"color": 0})
    door.add_attdef("NUMBER", (2, 2), dxfattribs={"height": 2.5, "prompt": "Door number"})
    door.add_attdef("MAKER", (2, 6), dxfattribs={"height": 2.0, "prompt": "Maker", "flags": 1})
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "Walls"})
    msp.add_line((1.5, 2.25, 3.0), (-4.0, 5.5, -6.125),
                 dxfattribs={"color": 3, "linetype": "DASHDOT2", "lineweight": 35, "ltscale": 2.0})
    msp.add_line((0, 10), (10, 10), dxfattribs={"linetype": "BYBLOCK"})
    msp.add_circle((50, 25), 12.5, dxfattribs={"layer": "Walls"})
    msp.add_circle((5, 5, 2), 1.0, dxfattribs={"extrusion": (0, 0.6, 0.8), "thickness": 3.0})
    msp.add_arc((20, 30), 7.5, 30, 250)
    msp.add_point((3, 4, 5), dxfattribs={"angle": 30.0})
    msp.add_ellipse((60, 60), major_axis=(20, 5, 0), ratio=0.4, start_param=0.5, end_param=4.0)
    msp.add_text("Hello DWG", dxfattribs={"insert": (10, 40), "height": 3.5, "rotation": 15.0, "style": "Notes",
                                          "layer": "Notes"})
    t = msp.add_text("Centred", dxfattribs={"height": 2.0, "width": 0.75, "oblique": 10.0})
    t.set_pos((30, 45, 1.5), (40, 45, 1.5), align="CENTER")
    msp.add_lwpolyline([(0, 50, 0, 0, 0.5), (20, 50, 1.0, 2.0, 0), (20, 70, 0, 0, -1.0), (0, 70, 0, 0, 0)],
                       format="xyseb", close=True, dxfattribs={"layer": "Walls"})
    msp.add_lwpolyline([(0, 80), (15, 85), (30, 80)], dxfattribs={"const_width": 0.5, "elevation": 2.0})
    msp.add_3dface([(0, 0, 0), (10, 0, 1), (10, 10, 2), (0, 10, 3)], dxfattribs={"invisible": 5})
    msp.add_3dface([(0, 0, 5), (1, 0, 5), (1, 1, 5)])
    msp.add_solid([(70, 0), (80, 0), (70, 10), (80, 10)], dxfattribs={"color": 5})
    msp.add_trace([(90, 0), (95, 0), (90, 5), (95, 5)])
    msp.add_ray((0, 0, 0), (0.6, 0.8, 0))
    msp.add_xline((5, 5, 0), (0, 0, 1))
    ins = msp.add_blockref("Door", (100, 100), dxfattribs={"rotation": 90.0, "xscale": 2.0, "yscale": 2.0,
                                                           "zscale": 2.0})
    ins.add_attrib("NUMBER", "D-101", (102, 102), dxfattribs={"height": 2.5})
    ins.add_attrib("MAKER", "Acme", (102, 106), dxfattribs={"height": 2.0, "flags": 1})
    msp.add_blockref("Door", (150, 100), dxfattribs={"xscale": 1.0, "yscale": 0.5, "zscale": 3.0})
    m = msp.add_blockref("Door", (200, 0), dxfattribs={"xscale": -1.5, "yscale": 2.5, "zscale": 1.0})
    m.dxf.row_count = 2
    m.dxf.column_count = 3
    m.dxf.row_spacing = 30.0
    m.dxf.column_spacing = 25.0
    msp.add_polyline2d([(0, 120, 0.5, 1.0, 0.25), (10, 120, 0.75, 0.75, 0), (10, 130, 0, 0, -0.5), (0, 130, 0, 0, 0)],
                       format="xyseb", close=True, dxfattribs={"layer": "Walls"})
    msp.add_polyline3d([(0, 0, 0), (10, 20, 30), (40, 50, 60.5)], close=True)
    face = msp.add_polyface()
    face.append_faces([[(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)], [(10, 0, 0), (20, 0, 0), (20, 10, 5)]])
    records = [v for v in face.vertices if not v.dxf.flags & 64]
    records[0].dxf.vtx1 = -abs(records[0].dxf.vtx1)  # an invisible edge
    mesh = msp.add_polymesh(size=(3, 4))
    for m in range(3):
        for n in range(4):
            mesh.set_mesh_vertex((m, n), (m * 10.0, n * 5.0, (m + n) * 0.5))
    fitted = msp.add_spline(fit_points=[(0, 150, 0), (10, 155, 0), (20, 150, 0), (30, 158, 0)])
    fitted.dxf.start_tangent = (1, 0, 0)
    fitted.dxf.end_tangent = (1, -1, 0)
    msp.add_rational_spline([(40, 150, 0), (50, 160, 0), (60, 150, 0), (70, 160, 0)], weights=[1, 2, 0.5, 1], degree=3)
    msp.add_open_spline([(80, 150, 0), (85, 155, 1), (90, 150, 2), (95, 155, 3), (99, 151, 2)], degree=3)
    msp.add_mtext("First line\\PSecond {\\C1;red} line", dxfattribs={
        "insert": (10, 170, 0), "char_height": 2.5, "width": 40.0, "attachment_point": 5, "style": "Notes"})
    doc.layout("Layout1").add_line((0, 0), (200, 150))
    return doc


def build_walls():
    """The import road's drawing: a line, a circle and a text on the layer "Walls"."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("Walls", color=1)
    msp = doc.modelspace()
    msp.add_line((10, 10), (90, 10), dxfattribs={"layer": "Walls"})
    msp.add_circle((50, 50), 25, dxfattribs={"layer": "Walls"})
    msp.add_text("WALLS", dxfattribs={"insert": (30, 85), "height": 8.0, "layer": "Walls"})
    return doc


def build_strings():
    """The texts of R2007 and later (UTF-16 in the strings streams): a layer "Wände", a text
    "Ø 20 ±0,1" on it and a multi-line text with a paragraph break."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("W\u00e4nde", color=3)
    msp = doc.modelspace()
    msp.add_text("\u00d8 20 \u00b10,1", dxfattribs={"insert": (5, 5), "height": 2.5, "layer": "W\u00e4nde"})
    msp.add_mtext("Erste Zeile\\Pzweite Zeile", dxfattribs={"insert": (5, 20, 0), "char_height": 2.5, "width": 50.0,
                                                           "layer": "W\u00e4nde"})
    msp.add_line((0, 0), (40, 0), dxfattribs={"layer": "W\u00e4nde"})
    return doc


ACIS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "dxf", "acis")


def build_solids():
    """The solids drawing: a line, a circle, a 3D solid of the block 2 x 3 x 4 and one of the
    sphere of radius 1. The DXF twin keeps their SAT text (the program's own ACIS 7.0 files of
    tests/fixtures/dxf/acis); the DWG files of R2013 and later keep their SAB (the ASM 21800
    files beside them) in the data store."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_circle((5, 5), 2.5)
    for name in ("block", "sphere"):
        with open(os.path.join(ACIS, name + "_v7.sat"), encoding="ascii") as f:
            msp.add_3dsolid().sat = [line.rstrip("\n") for line in f if line.strip()]
    return doc


def solids_sab(doc):
    """The SAB of the solids drawing's 3D solids by handle, in the order they were added."""
    solids = [e for e in doc.modelspace() if e.dxftype() == "3DSOLID"]
    out = {}
    for e, name in zip(solids, ("block", "sphere")):
        with open(os.path.join(ACIS, name + "_asm.sab"), "rb") as f:
            out[hexh(e.dxf.handle)] = f.read()
    return out


def build_annotations():
    """The annotation drawing: the seven kinds of dimension (rendered by ezdxf into their
    anonymous "*D" blocks), a hatch of one pattern line whose path has an edge of each type, a
    solid hatch of a polyline path with a bulge, a leader, a feature control frame, a closed
    multiline, a raster image and a wipeout, the 2 x 3 x 4 block as a 3D solid and a region
    of one planar face (their SAT text from the DXF suite's shapes_r2000.dxf)."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("Dims", color=2)
    msp = doc.modelspace()
    on = {"layer": "Dims"}
    msp.add_linear_dim(base=(0, 20), p1=(0, 0), p2=(30, 0), angle=0, dxfattribs=on).render()
    aligned = msp.add_aligned_dim(p1=(40, 0), p2=(60, 10), distance=5, dxfattribs=on)
    aligned.render()
    # ezdxf draws an aligned dimension as a rotated one; the entity is made an aligned one.
    aligned.dimension.dxf.dimtype = 33
    aligned.dimension.dxf.oblique_angle = 15.0
    msp.add_radius_dim(center=(100, 0), radius=10, angle=45, dxfattribs=on).render()
    msp.add_diameter_dim(center=(130, 0), radius=10, angle=30, dxfattribs=on).render()
    msp.add_angular_dim_2l(base=(160, 20), line1=((150, 0), (170, 0)), line2=((150, 0), (165, 15)),
                           dxfattribs=on).render()
    msp.add_angular_dim_3p(base=(200, 20), center=(190, 0), p1=(210, 0), p2=(200, 15), dxfattribs=on).render()
    msp.add_ordinate_x_dim(feature_location=(230, 5), offset=(0, 20), dxfattribs=on).render()
    ordy = msp.add_ordinate_y_dim(feature_location=(240, 5), offset=(20, 0), text="Y <>", dxfattribs=on)
    ordy.render()
    hatch = msp.add_hatch(color=3)
    hatch.set_pattern_fill("ANSI31", scale=0.5, angle=0.0)
    hatch.dxf.elevation = (0, 0, 1.5)
    edges = hatch.paths.add_edge_path(flags=1)
    edges.add_line((0, -40), (20, -40))
    edges.add_arc((20, -35), radius=5, start_angle=270, end_angle=90, ccw=True)
    edges.add_ellipse((15, -28), major_axis=(5, 0), ratio=0.4, start_angle=0, end_angle=180, ccw=True)
    edges.add_spline(control_points=[(10, -28), (6, -26), (3, -32), (0, -30)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1],
                     weights=[1, 0.5, 2, 1], degree=3)
    edges.add_line((0, -30), (0, -40))
    solid = msp.add_hatch(color=5)
    solid.paths.add_polyline_path([(40, -40, 0), (60, -40, 0.5), (60, -30, 0), (40, -30, 0)], is_closed=True, flags=1)
    msp.add_leader([(0, 50), (10, 60), (20, 60)], dxfattribs={"color": 1})
    msp.new_entity("TOLERANCE", dxfattribs={"dimstyle": "Standard", "insert": (30, 50),
                                           "content": "{\\Fgdt;j}%%v0.1", "x_axis_vector": (0.6, 0.8, 0)})
    msp.add_mline([(40, 50), (60, 50), (60, 70)], close=True)
    logo = doc.add_image_def(filename="logo.png", size_in_pixel=(64, 32))
    msp.add_image(logo, insert=(70, 50), size_in_units=(6.4, 3.2), rotation=30)
    msp.add_wipeout([(80, 50), (90, 50), (90, 60), (80, 60)])
    msp.add_shape("BOX", insert=(100, 50), size=2.5, dxfattribs={"rotation": 30.0, "xscale": 0.8, "oblique": 10.0})
    paper = doc.layout("Layout1")
    doc.layers.add("VIEWPORTS", color=7)  # ezdxf puts viewports there without adding it
    vp = paper.add_viewport(center=(100, 80), size=(150, 100), view_center_point=(60, 20), view_height=120)
    vp.dxf.view_twist_angle = 15.0
    vp.dxf.circle_zoom = 500
    shapes = ezdxf.readfile(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "dxf",
                                         "shapes_r2000.dxf"))
    for e in shapes.modelspace():
        if e.dxftype() == "3DSOLID" and e.dxf.layer == "SOLID3D":
            msp.add_3dsolid(dxfattribs={"color": 5}).sat = list(e.sat)
        elif e.dxftype() == "REGION":
            msp.add_region().sat = list(e.sat)
    return doc


# The colour names of the records drawing's layers: the colour's and its book's (the exchange
# format joins them as "BOOK$COLOR" in group 430, which ezdxf 0.18 does not write: the script adds
# it to the twin).
COLOUR_NAMES = {"Rust": ("RAL 2001", "RAL CLASSIC")}


def build_records():
    """The records drawing (R2004): layers of a true colour with a colour-book name, a true
    colour alone and a transparency (its extended data), a view "Front" that the paper-space
    layout plots, two viewports of that layout, a metric measurement; its DWG files hold the
    sections beside the drawing's (records_sections)."""
    doc = ezdxf.new("R2004")
    doc.header["$INSUNITS"] = 4
    doc.header["$MEASUREMENT"] = 1
    doc.header["$TDCREATE"] = 2460000.25
    doc.header["$TDUPDATE"] = 2460001.5
    # The true colours with their nearest index colours, which R2000 holds.
    doc.layers.add("Rust", color=32).rgb = (183, 65, 14)
    doc.layers.add("Teal", color=134).rgb = (0, 128, 128)
    doc.layers.add("Glass", color=4).transparency = 0.5
    doc.layers.add("VIEWPORTS", color=7)  # ezdxf puts viewports there without adding it
    doc.views.new("Front", dxfattribs={"height": 50.0, "width": 80.0, "center": (40, 25)})
    msp = doc.modelspace()
    msp.add_line((0, 0), (80, 50), dxfattribs={"layer": "Rust"})
    paper = doc.layout("Layout1")
    paper.dxf_layout.dxf.plot_view_name = "Front"
    paper.add_viewport(center=(100, 80), size=(150, 100), view_center_point=(40, 25), view_height=60)
    paper.add_viewport(center=(250, 80), size=(80, 60), view_center_point=(10, 10), view_height=20)
    meta = doc.rootdict.get("EZDXF_META")
    for key in list(meta.keys()):
        meta[key].dxf.value = "fixed"
    return doc


def add_colour_names(path):
    """Adds group 430 (the colour's name) after the true colour of the layers COLOUR_NAMES
    names, in the twin ezdxf wrote."""
    with open(path, encoding="cp1252", newline="") as f:
        lines = f.read().split("\n")
    out, layer = [], None
    for i, line in enumerate(lines):
        out.append(line)
        if i > 0 and lines[i - 1].strip() == "2" and line.strip() in COLOUR_NAMES:
            layer = line.strip()
        if layer and i > 0 and lines[i - 1].strip() == "420":
            name, book = COLOUR_NAMES[layer]
            eol = "\r" if line.endswith("\r") else ""
            out += ["430" + eol, (book + "$" + name if book else name) + eol]
            layer = None
    with open(path, "w", encoding="cp1252", newline="") as f:
        f.write("\n".join(out))


def aux_header(version, doc, saves):
    """The auxiliary header: 0xFF 0x77 0x01, the version's number (R2000 23, R2004 25) and its
    maintenance version, the number of saves (in two parts again), the versions twice more,
    fixed words, the dates of creation and change (day and milliseconds), the handle seed, no
    educational stamp, the saves again and zeros."""
    number = {R2000: 23, R2004: 25}[version]

    def date(t):
        days = int(math.floor(t))
        return struct.pack("<II", days, int(round((t - days) * 86400000)))
    out = b"\xff\x77\x01" + struct.pack("<HHIi", number, 0, saves, -1)
    out += struct.pack("<HHI", saves, 0, 0)
    out += struct.pack("<HHHH", number, 0, number, 0)
    out += struct.pack("<6H", 5, 0x893, 5, 0x893, 0, 1) + bytes(20)
    out += date(doc.header["$TDCREATE"]) + date(doc.header["$TDUPDATE"])
    out += struct.pack("<IIHH", int(doc.header["$HANDSEED"], 16), 0, 0, saves) + bytes(16)
    out += struct.pack("<I", saves) + bytes(12)
    return out


def text16(s):
    """A text of the sections beside the drawing's (R2004): its length with the closing zero
    (16 bits), its bytes and the zero."""
    b = s.encode("cp1252") + b"\0"
    return struct.pack("<H", len(b)) + b


def records_sections(version, doc):
    """The sections beside the drawing's: the template (an empty description and $MEASUREMENT)
    and the auxiliary header; R2004 besides the application that wrote the file, the file
    dependencies (the features, then per file its name, path, fingerprint and version, the
    feature's index, a time stamp, references and a flag), the revision history (three zeros),
    the objects' free space (0, the objects' count, the date, the offset, four pairs of words)."""
    template = struct.pack("<HH", 0, doc.header["$MEASUREMENT"])
    aux = aux_header(version, doc, 7)
    if version == R2000:
        return [("AcDb:Template", template), ("AcDb:AuxHeader", aux)]
    app = text16("AppInfoDataList") + struct.pack("<I", 2) + text16("4001")
    app += text16('<ProductInformation name ="Fixture script"/>') + text16("1.0")
    deps = struct.pack("<I", 1) + text16("Acad:Text")
    deps += struct.pack("<I", 1) + text16("romans.shx") + text16("") + text16("") + text16("")
    deps += struct.pack("<iiHi", 0, 0, 1, 0)
    history = struct.pack("<III", 0, 0, 0)
    free = struct.pack("<III", 0, 40, 2460001) + struct.pack("<II", 43200000, 0) + bytes([4])
    free += b"".join(struct.pack("<II", w, 0) for w in (0x32, 0x64, 0x200, 0xFFFFFFFF))
    return [("AcDb:AuxHeader", aux), ("AcDb:AppInfo", app), ("AcDb:FileDepList", deps), ("AcDb:RevHistory", history),
            ("AcDb:ObjFreeSpace", free), ("AcDb:Template", template), ("AcDb:Zandor_Unknown", b"kept as it is")]


def build_fills():
    """The fills of R2004 and later (the twin is an R2007 DXF, where ezdxf writes them): multi-line
    texts with a background mask of an index colour, of a true colour with a transparency and of
    the window's colour, and hatches filled by a two-colour and by a one-colour gradient."""
    doc = ezdxf.new("R2007")
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    m = msp.add_mtext("Masked", dxfattribs={"insert": (0, 0, 0), "char_height": 2.5, "width": 30.0})
    m.set_bg_color(3, scale=2.0)
    m = msp.add_mtext("True masked", dxfattribs={"insert": (0, 10, 0), "char_height": 2.5, "width": 30.0})
    m.set_bg_color((10, 200, 30), scale=1.25)
    m.dxf.bg_fill_transparency = 0x02000040
    m = msp.add_mtext("Window masked", dxfattribs={"insert": (0, 20, 0), "char_height": 2.5})
    m.set_bg_color("canvas", scale=1.5)
    msp.add_mtext("Plain", dxfattribs={"insert": (0, 30, 0), "char_height": 2.5})
    two = msp.add_hatch()
    two.set_gradient(color1=(255, 0, 0), color2=(0, 0, 255), rotation=30.0, centered=0.0, name="CYLINDER")
    two.paths.add_polyline_path([(40, 0), (60, 0), (60, 10), (40, 10)], is_closed=True, flags=1)
    one = msp.add_hatch()
    one.set_gradient(color1=(0, 128, 64), rotation=0.0, centered=1.0, one_color=1, tint=0.75, name="SPHERICAL")
    one.paths.add_polyline_path([(70, 0), (80, 0), (80, 10)], is_closed=True, flags=1)
    msp.add_hatch(color=4).paths.add_polyline_path([(90, 0), (95, 0), (95, 5)], is_closed=True, flags=1)
    return doc


def build_viewports():
    """What R13 and R14 keep apart: a paper-space viewport whose view they keep in extended data
    (its view, modes, snap, grid and two frozen layers), and leaders whose arrow's size and gap
    they keep in the leader's data."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("Walls", color=1)
    doc.layers.add("Hidden", color=5)
    doc.layers.add("Notes", color=3)
    doc.layers.add("VIEWPORTS", color=7)  # ezdxf puts viewports there without adding it
    paper = doc.layout("Layout1")
    vp = paper.add_viewport(center=(120, 90), size=(160, 110), view_center_point=(55.5, 22.25), view_height=140)
    vp.dxf.view_target_point = (1.0, 2.0, 3.0)
    vp.dxf.view_direction_vector = (0.0, -1.0, 1.0)
    vp.dxf.view_twist_angle = 20.0
    vp.dxf.perspective_lens_length = 35.0
    vp.dxf.front_clip_plane_z_value = 4.5
    vp.dxf.back_clip_plane_z_value = -2.5
    vp.dxf.snap_angle = 15.0
    vp.dxf.snap_base_point = (1.5, 2.5)
    vp.dxf.snap_spacing = (2.5, 5.0)
    vp.dxf.grid_spacing = (10.0, 20.0)
    vp.dxf.circle_zoom = 750
    # Front clipping, the UCS icon, grid and the isometric plane "top".
    vp.dxf.flags = 0x2 | 0x20 | 0x200 | 0x1000
    vp.frozen_layers = ["Hidden", "Notes"]
    paper.add_line((0, 0), (10, 10))
    # Leaders, whose arrow's size and gap R13 and R14 keep in their data: one drawn with its
    # style's values, one with two overrides.
    mech = doc.dimstyles.new("Mech")
    mech.dxf.dimasz = 0.25
    mech.dxf.dimgap = 0.05
    msp = doc.modelspace()
    msp.add_leader([(0, 0), (10, 10), (20, 10)], dimstyle="Mech")
    over = msp.add_leader([(0, 20), (10, 30), (20, 30)], dimstyle="Mech")
    over.set_acad_dstyle({"dimasz": 0.5, "dimgap": 0.1})
    return doc


def build_tables():
    """A table (R2004 and later): the anonymous block "*T1" that draws it (its grid of lines and
    the texts of its cells) and the table in model space, as ezdxf keeps it (its block and its
    place; ezdxf keeps no cells); beside it a line."""
    doc = ezdxf.new("R2007")
    doc.header["$INSUNITS"] = 4
    block = doc.blocks.new_anonymous_block(type_char="T")
    for y in (0, -5, -10):
        block.add_line((0, y), (40, y))
    for x in (0, 20, 40):
        block.add_line((x, 0), (x, -10))
    block.add_mtext("Part", dxfattribs={"insert": (1, -1, 0), "char_height": 2.5})
    block.add_mtext("Count", dxfattribs={"insert": (21, -1, 0), "char_height": 2.5})
    block.add_mtext("Bolt", dxfattribs={"insert": (1, -6, 0), "char_height": 2.5})
    block.add_mtext("12", dxfattribs={"insert": (21, -6, 0), "char_height": 2.5})
    msp = doc.modelspace()
    # ezdxf makes no tables: a point holds the table's handle and place, and its record in the
    # saved text is replaced by the table's before ezdxf reads the drawing back.
    holder = msp.add_point((10, 50, 0))
    msp.add_line((0, 0), (50, 0))
    handle, owner = holder.dxf.handle, holder.dxf.owner
    record = block.block_record.dxf.handle
    text = io.StringIO()
    doc.write(text)
    lines = text.getvalue().split("\n")
    at = next(i for i in range(len(lines) - 1) if lines[i].strip() == "POINT" and lines[i + 2].strip() == handle)
    end = next(i for i in range(at + 1, len(lines)) if lines[i] == "  0")
    table = ["ACAD_TABLE", "  5", handle, "330", owner, "100", "AcDbEntity", "  8", "0", "100", "AcDbBlockReference",
             "  2", block.name, " 10", "10.0", " 20", "50.0", " 30", "0.0", "100", "AcDbTable", "280", "0", "343", record,
             " 11", "1.0", " 21", "0.0", " 31", "0.0", " 90", "0", " 91", "0", " 92", "0"]
    lines[at:end] = table
    return ezdxf.read(io.StringIO("\n".join(lines)))


def ole_bytes(upper_left, lower_right):
    """An OLE object's bytes as the exchange format's reference shows them: a 16-bit word, the
    frame's corners (upper left, upper right, lower right, lower left; three doubles each), then
    the object itself (here a few bytes standing for it)."""
    (x0, y0, z0), (x1, y1, z1) = upper_left, lower_right
    corners = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z1), (x0, y1, z1)]
    return b"\x01\x55" + b"".join(struct.pack("<3d", *p) for p in corners) + bytes(range(40)) + b"OLE"


def build_oles():
    """An OLE frame in model space (its corners in its bytes, as the exchange format keeps them
    too) beside a line, a circle and a text. ezdxf makes no OLE frames: a point holds the frame's handle
    and place, and its record in the saved text is replaced by the frame's before ezdxf reads the
    drawing back (ezdxf keeps the frame's groups as they are)."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    msp.add_line((0, 0), (50, 0))
    holder = msp.add_point((10, 40, 0))
    msp.add_circle((20, 20), 5)
    msp.add_text("Picture", dxfattribs={"insert": (10, 42), "height": 2.5})
    handle, owner = holder.dxf.handle, holder.dxf.owner
    data = ole_bytes((10.0, 40.0, 0.0), (30.5, 25.25, 0.0))
    text = io.StringIO()
    doc.write(text)
    lines = text.getvalue().split("\n")
    at = next(i for i in range(len(lines) - 1) if lines[i].strip() == "POINT" and lines[i + 2].strip() == handle)
    end = next(i for i in range(at + 1, len(lines)) if lines[i] == "  0")
    frame = ["OLE2FRAME", "  5", handle, "330", owner, "100", "AcDbEntity", "  8", "0", "100", "AcDbOle2Frame",
             " 70", "2", "  3", "Paintbrush Picture", " 10", "10.0", " 20", "40.0", " 30", "0.0",
             " 11", "30.5", " 21", "25.25", " 31", "0.0", " 71", "2", " 72", "0", " 90", str(len(data))]
    for k in range(0, len(data), 127):
        frame += ["310", data[k:k + 127].hex().upper()]
    frame += ["  1", "OLE"]
    lines[at:end] = frame
    return ezdxf.read(io.StringIO("\n".join(lines)))


# ---- the objects -------------------------------------------------------------------------------

TYPES = {"TEXT": 0x01, "ATTRIB": 0x02, "ATTDEF": 0x03, "SEQEND": 0x06, "INSERT": 0x07, "MINSERT": 0x08,
         "ARC": 0x11, "CIRCLE": 0x12, "LINE": 0x13, "POINT": 0x1B, "3DFACE": 0x1C, "SOLID": 0x1F, "TRACE": 0x20,
         "ELLIPSE": 0x23, "SPLINE": 0x24, "RAY": 0x28, "XLINE": 0x29, "MTEXT": 0x2C, "LWPOLYLINE": 0x4D,
         "VERTEX_2D": 0x0A, "VERTEX_3D": 0x0B, "VERTEX_MESH": 0x0C, "VERTEX_PFACE": 0x0D, "VERTEX_PFACE_FACE": 0x0E,
         "POLYLINE_2D": 0x0F, "POLYLINE_3D": 0x10, "POLYLINE_PFACE": 0x1D, "POLYLINE_MESH": 0x1E,
         "DIMENSION_ORDINATE": 0x14, "DIMENSION_LINEAR": 0x15, "DIMENSION_ALIGNED": 0x16, "DIMENSION_ANG3PT": 0x17,
         "DIMENSION_ANG2LN": 0x18, "DIMENSION_RADIUS": 0x19, "DIMENSION_DIAMETER": 0x1A, "REGION": 0x25,
         "3DSOLID": 0x26, "BODY": 0x27, "HATCH": 0x4E, "LEADER": 0x2D, "TOLERANCE": 0x2E, "MLINE": 0x2F,
         "SHAPE": 0x21, "VIEWPORT": 0x22, "OLE2FRAME": 0x4A,
         "BLOCK": 0x04, "ENDBLK": 0x05, "DICTIONARY": 0x2A, "BLOCK_RECORD": 0x31, "LAYER": 0x33,
         "STYLE": 0x35, "LTYPE": 0x39, "VIEW": 0x3D, "UCS": 0x3F, "VPORT": 0x41, "APPID": 0x43,
         "DIMSTYLE": 0x45, "GROUP": 0x48, "MLINESTYLE": 0x49}
CONTROLS = {"BLOCK_RECORD": 0x30, "LAYER": 0x32, "STYLE": 0x34, "LTYPE": 0x38, "VIEW": 0x3C, "UCS": 0x3E,
            "VPORT": 0x40, "APPID": 0x42, "DIMSTYLE": 0x44}
# The kinds that have no fixed type: their classes, numbered from 500.
CLASS_KINDS = [
    # record name, C++ class name, application, item class id (0x1F3 objects)
    ("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes"),
    ("ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes"),
    ("LAYOUT", "AcDbLayout", "ObjectDBX Classes"),
    ("DICTIONARYVAR", "AcDbDictionaryVar", "ObjectDBX Classes"),
    ("XRECORD", "AcDbXrecord", "ObjectDBX Classes"),
    ("MATERIAL", "AcDbMaterial", "ObjectDBX Classes"),
    ("MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS"),
    ("RASTERVARIABLES", "AcDbRasterVariables", "ISM"),
    ("IMAGEDEF", "AcDbRasterImageDef", "ISM"),
    ("IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM"),
    ("WIPEOUTVARIABLES", "AcDbWipeoutVariables", "WipeOut"),
    # entity classes (0x1F2 entities)
    ("IMAGE", "AcDbRasterImage", "ISM", 0x1F2),
    ("WIPEOUT", "AcDbWipeout", "WipeOut", 0x1F2),
]
CLASS_NUMBER = {k[0]: 500 + i for i, k in enumerate(CLASS_KINDS)}
TYPES.update({k[0]: CLASS_NUMBER[k[0]] for k in CLASS_KINDS if len(k) > 3})
# The table's class, declared only by the drawings that hold tables (the others keep their bytes).
TABLE_CLASS = ("ACAD_TABLE", "AcDbTable", "ObjectDBX Classes", 0x1F2)
TYPES["ACAD_TABLE"] = 500 + len(CLASS_KINDS)

# The five-bit index of a line weight (29 by layer, 30 by block, 31 default).
WEIGHTS = [0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211]


def weight_index(w):
    if w == -1:
        return 29
    if w == -2:
        return 30
    return WEIGHTS.index(w) if w in WEIGHTS else 31


ENTITY_KINDS = ("BLOCK", "ENDBLK", "SEQEND", "TEXT", "ATTRIB", "ATTDEF", "INSERT", "LINE", "POINT", "CIRCLE",
                "ARC", "ELLIPSE", "RAY", "XLINE", "3DFACE", "SOLID", "TRACE", "LWPOLYLINE", "POLYLINE", "VERTEX", "SPLINE", "MTEXT",
                "DIMENSION", "HATCH", "3DSOLID", "REGION", "BODY", "LEADER", "TOLERANCE", "MLINE", "IMAGE", "WIPEOUT",
                "SHAPE", "VIEWPORT", "ACAD_TABLE", "OLE2FRAME")
# The dimension kinds by the low bits of their type (70).
DIMENSION_KINDS = {0: "DIMENSION_LINEAR", 1: "DIMENSION_ALIGNED", 2: "DIMENSION_ANG2LN", 3: "DIMENSION_DIAMETER",
                   4: "DIMENSION_RADIUS", 5: "DIMENSION_ANG3PT", 6: "DIMENSION_ORDINATE"}
POLYLINE_KINDS = {"AcDb2dPolyline": "POLYLINE_2D", "AcDb3dPolyline": "POLYLINE_3D", "AcDbPolygonMesh": "POLYLINE_MESH",
                  "AcDbPolyFaceMesh": "POLYLINE_PFACE"}


class Writer:
    def __init__(self, doc, version):
        self.doc = doc
        self.version = version
        self.db = doc.entitydb
        self._lists = {}
        # R2013 and later: the SAB of the modeler entities kept in the data store, by handle.
        self.sab = {}
        # R13 and R14: write the view of paper-space viewports as the extended data "MVIEW" of
        # the application ACAD (the drawings written before it keep their bytes without).
        self.mview = False
        # Whether the drawing declares the table's class.
        self.tables = False
        # The sequence ends of inserts with attributes, by handle: their insert. ezdxf keeps a
        # sequence end for every insert; the file holds those that close attributes.
        self.seqend_owner = {}
        self.attrib_owner = {}
        # The vertices of polylines, by handle: their polyline.
        self.vertex_owner = {}
        for e in self.db.values():
            if e.dxftype() == "POLYLINE":
                self.seqend_owner[hexh(e.seqend.dxf.handle)] = hexh(e.dxf.handle)
                for v in e.vertices:
                    self.vertex_owner[hexh(v.dxf.handle)] = e
            if e.dxftype() == "INSERT" and list(e.attribs):
                self.seqend_owner[hexh(e.seqend.dxf.handle)] = hexh(e.dxf.handle)
                for a in e.attribs:
                    self.attrib_owner[hexh(a.dxf.handle)] = e
    def skipped(self, e):
        # Sequence ends that close nothing, and vertices ezdxf let go of (a polyface's merged
        # vertices), are not in the DXF twin either.
        if e.dxftype() == "SEQEND":
            return hexh(e.dxf.handle) not in self.seqend_owner
        if e.dxftype() == "VERTEX":
            return hexh(e.dxf.handle) not in self.vertex_owner
        return False

    def r2000(self):
        # R2000 and later.
        return since(self.version, R2000)

    def r2004(self):
        return since(self.version, R2004)

    def r2007(self):
        return since(self.version, R2007)

    def r2010(self):
        return since(self.version, R2010)

    def r2013(self):
        return since(self.version, R2013)

    def r2018(self):
        return since(self.version, R2018)

    def handle_of(self, table, name):
        if not name:
            return 0
        try:
            return hexh(table.get(name).dxf.handle)
        except ezdxf.DXFTableEntryError:
            return 0

    def common(self, e, type_code, data, handles, entity=False):
        """The object's bytes: type, size in bits, handle, extended data, the reactors' count,
        then the object's data, and the handles from the size in bits on."""
        if self.r2007():
            return self.common_later(e, type_code, data, handles, entity)
        d = Bits(self.version)
        d.BS(type_code)
        head = Bits(self.version)
        head.H(0, hexh(e.dxf.handle))         # the object's own handle
        if entity and self.mview and e.dxftype() == "VIEWPORT" and not self.r2000():
            x = self.mview_xdata(e)
            head.BS(len(x))                   # R13, R14: the view's extended data, its size,
            head.H(5, self.handle_of(self.doc.appids, "ACAD"))  # the application ACAD
            for b in x:
                head.RC(b)                    # and its bytes
        for app, items in ([] if entity and self.mview and e.dxftype() == "VIEWPORT" and not self.r2000()
                           else self.xdata_of(e)):
            head.BS(len(items))               # the extended data of an application: its size,
            head.H(5, app)                    # the application's handle
            for b in items:
                head.RC(b)                    # and its items
        head.BS(0)                            # the end of the extended data
        if entity and not self.r2000():
            head.B(0)                         # R13, R14: no preview graphics, before the size
        reactors = [hexh(r) for r in (e.reactors.get() if e.reactors else [])]
        xdic = hexh(e.extension_dict.handle) if e.has_extension_dict else 0
        h = Bits(self.version)
        if entity:
            body = data
            hs = handles
        else:
            body = Bits(self.version)
            body.BL(len(reactors))            # the number of reactors
            if self.r2004():
                body.B(xdic == 0)             # R2004: the extension dictionary is missing
            body.extend(data)
            hs = Bits(self.version)
            hs.H(4, hexh(e.dxf.owner) if e.dxf.owner else self.owner_of(e))  # the owner
            for r in reactors:
                hs.H(4, r)                    # the reactors
            if not self.r2004() or xdic:
                hs.H(3, xdic)                 # the extension dictionary
            hs.extend(handles)
        h.extend(hs)
        out = Bits(self.version)
        out.extend(d)
        if self.r2000():
            size = d.pos() + 32 + head.pos() + body.pos()
            out.RL(size)                      # R2000: the size in bits of the data
            out.extend(head)
        else:
            out.extend(head)
            size = out.pos() + 32 + body.pos()
            out.RL(size)                      # R13, R14: the size in bits after the extended data
        out.extend(body)
        out.extend(h)
        return out.bytes()

    def xdata_of(self, e):
        """The extended data of an object (only the kinds of items the drawings hold: 1070,
        1071), per application: its APPID's handle and the items' bytes (a code byte and the
        value)."""
        out = []
        if not e.xdata:
            return out
        for app, tags in e.xdata.data.items():
            data = bytearray()
            for tag in tags:
                if tag.code == 1001:
                    continue
                if tag.code == 1071:
                    data += bytes([71]) + struct.pack("<i", tag.value)   # 71: an RL
                elif tag.code == 1070:
                    data += bytes([70]) + struct.pack("<h", tag.value)   # 70: an RS
                else:
                    data = None                                      # no form for the code: the
                    break                                            # application's data is left out
            if data is not None:
                out.append((hexh(self.doc.appids.get(app).dxf.handle), bytes(data)))
        return out

    def leader_style(self, e, name):
        """R13, R14: a value the leader is drawn with: its override (DSTYLE), else its style's
        (the drawings written before keep 0)."""
        if not self.mview:
            return 0.0
        code = {"dimasz": 41, "dimgap": 147}[name]
        tags = list(e.get_xdata_list("ACAD", "DSTYLE")) if e.has_xdata_list("ACAD", "DSTYLE") else []
        for k in range(len(tags) - 1):
            if tags[k] == (1070, code):
                return tags[k + 1][1]
        return self.doc.dimstyles.get(gv(e.dxf, "dimstyle", "Standard")).dxf.get(name)

    def mview_xdata(self, e):
        """The extended data of an R13 or R14 viewport: "MVIEW", "{", the version 16, the view's
        target, direction, twist, height, centre, lens and clipping, its modes one by one, snap
        and grid, hidden in plot, "{" the frozen layers (their handles) "}" "}"."""
        dx = e.dxf
        flags = gv(dx, "flags", 0)
        x = Bits(R2000)
        def text(s):
            x.RC(0)
            x.RC(len(s))
            x.RS(30)                          # the code page
            for c in s.encode("ascii"):
                x.RC(c)
        def brace(close):
            x.RC(2)
            x.RC(1 if close else 0)
        def i70(v):
            x.RC(70)
            x.RS(v)
        def r40(v):
            x.RC(40)
            x.RD(v)
        def p10(p):
            x.RC(10)
            for c in list(p)[:3]:
                x.RD(c)
        text("MVIEW")
        brace(False)
        i70(16)
        p10(gv(dx, "view_target_point", (0, 0, 0)))
        p10(gv(dx, "view_direction_vector", (0, 0, 1)))
        r40(math.radians(gv(dx, "view_twist_angle", 0.0)))
        r40(gv(dx, "view_height", 1.0))
        c = gv(dx, "view_center_point", (0, 0))
        r40(c[0])
        r40(c[1])
        r40(gv(dx, "perspective_lens_length", 50.0))
        r40(gv(dx, "front_clip_plane_z_value", 0.0))
        r40(gv(dx, "back_clip_plane_z_value", 0.0))
        i70(flags & 0x1F)                     # the view mode
        i70(gv(dx, "circle_zoom", 100))
        i70(1 if flags & 0x80 else 0)         # fast zoom
        i70((1 if flags & 0x20 else 0) | (2 if flags & 0x40 else 0))  # the UCS icon
        i70(1 if flags & 0x100 else 0)        # snap
        i70(1 if flags & 0x200 else 0)        # grid
        i70(1 if flags & 0x400 else 0)        # the snap style
        pair = flags & 0x3000
        i70(1 if pair == 0x1000 else 2 if pair == 0x2000 else 0)  # the isometric plane
        r40(math.radians(gv(dx, "snap_angle", 0.0)))
        for p in (gv(dx, "snap_base_point", (0, 0)), gv(dx, "snap_spacing", (10, 10)), gv(dx, "grid_spacing", (10, 10))):
            r40(p[0])
            r40(p[1])
        i70(1 if flags & 0x800 else 0)        # hidden in plot
        brace(False)
        for n in (e.frozen_layers or []):
            x.RC(3)                           # a frozen layer by its handle
            for b in int(self.handle_of(self.doc.layers, n)).to_bytes(8, "big"):
                x.RC(b)
        brace(True)
        brace(True)
        return x.bytes()

    def owner_of(self, e):
        # The viewport configuration "*Active" names no owner in ezdxf: its table.
        if e.dxftype() == "VPORT":
            return hexh(self.doc.viewports.head.dxf.handle)
        return 0

    def entry(self, d, e, name=None):
        d.TV(name if name is not None else e.dxf.name)   # the record's name
        flags = gv(e.dxf, "flags", 0)
        d.B(flags & 64)                       # referenced
        d.BS(0)                               # the external reference's index + 1
        d.B(flags & 16)                       # dependent on an external reference

    def control(self, table, type_code, kind):
        d, h = Bits(self.version), Bits(self.version)
        entries = [hexh(r.dxf.handle) for r in table]
        extra = []
        if kind == "BLOCK_RECORD":
            special = {"*model_space": 0, "*paper_space": 1}
            entries = []
            extra = [0, 0]
            for r in table:
                k = r.dxf.name.lower()
                if k in special:
                    extra[special[k]] = hexh(r.dxf.handle)
                else:
                    entries.append(hexh(r.dxf.handle))
        if kind == "LTYPE":
            special = {"bylayer": 0, "byblock": 1}
            entries = []
            extra = [0, 0]
            for r in table:
                k = r.dxf.name.lower()
                if k in special:
                    extra[special[k]] = hexh(r.dxf.handle)
                else:
                    entries.append(hexh(r.dxf.handle))
        d.BL(len(entries))                    # the number of entries
        if kind == "DIMSTYLE" and self.r2000():
            d.RC(0)                           # R2000: no further handles
        for x in entries:
            h.H(2, x)                         # the entries (soft owner)
        for x in extra:
            h.H(3, x)                         # model and paper space, ByLayer and ByBlock
        return d, h

    def layout_of(self, e):
        t = e.dxftype()
        d, h = Bits(self.version), Bits(self.version)
        dx = e.dxf
        if t == "BLOCK_RECORD":
            self.entry(d, e)
            blk = self.doc.blocks.get(dx.name)
            flags = gv(blk.block.dxf, "flags", 0) if blk is not None else 0
            d.B(flags & 1)                    # anonymous
            d.B(flags & 2)                    # has attributes
            d.B(flags & 4)                    # an external reference
            d.B(flags & 8)                    # overlaid
            if self.r2000():
                d.B(0)                        # loaded
            if self.r2004():
                d.BL(len(self.block_entities(hexh(dx.handle))))  # R2004: the number of entities
            d.BD3(blk.block.dxf.base_point if blk is not None else (0, 0, 0))  # the base point
            d.TV(gv(blk.block.dxf, "xref_path", "") if blk is not None else "")  # the external reference's path
            if self.r2000():
                d.RC(0)                       # no inserts
                d.TV(gv(dx, "description", ""))  # the description
                d.BL(0)                       # no preview
            if self.r2007():
                d.BS(gv(dx, "units", 0))      # R2007: the insert units
                d.B(gv(dx, "explode", 1))     # explodable
                d.RC(gv(dx, "scale", 0))      # scales uniformly
            h.H(5, 0)                         # the external reference's block
            h.H(3, hexh(blk.block.dxf.handle))  # BLOCK
            listed = self.block_entities(hexh(dx.handle))
            if self.r2004():
                for x in listed:
                    h.H(4, x)                 # R2004: the block's entities
            else:
                h.H(4, listed[0] if listed else 0)   # the first entity
                h.H(4, listed[-1] if listed else 0)  # the last entity
            h.H(3, hexh(blk.endblk.dxf.handle))  # ENDBLK
            if self.r2000():
                h.H(5, hexh(gv(dx, "layout", "0")))  # the layout
            return TYPES[t], d, h
        if t == "LAYER":
            self.entry(d, e)
            flags = gv(dx, "flags", 0)
            color = gv(dx, "color", 7)
            off = color < 0
            if self.r2000():
                v = (1 if flags & 1 else 0) | (2 if off else 0) | (4 if flags & 2 else 0) | (8 if flags & 4 else 0)
                v |= 16 if gv(dx, "plot", 1) else 0
                v |= weight_index(gv(dx, "lineweight", -3)) << 5
                d.BS(v)                       # frozen, off, frozen in new viewports, locked, plotted, weight
            else:
                d.B(flags & 1)                # frozen
                d.B(off)                      # off
                d.B(flags & 2)                # frozen in new viewports
                d.B(flags & 4)                # locked
            true_color = dx.get("true_color")
            if true_color is not None and self.r2004():
                name, book = COLOUR_NAMES.get(dx.name, ("", ""))
                d.CMC_true(true_color, name, book)  # R2004: the true colour and its names
            else:
                d.CMC(abs(color))             # the colour
            h.H(5, 0)                         # the external reference's block
            if self.r2000():
                h.H(5, hexh(gv(dx, "plotstyle_handle", "0")))  # the plot style
            if self.r2007():
                h.H(5, hexh(gv(dx, "material_handle", "0")))  # R2007: the material
            h.H(5, self.handle_of(self.doc.linetypes, gv(dx, "linetype", "Continuous")))  # the line type
            return TYPES[t], d, h
        if t == "STYLE":
            self.entry(d, e)
            flags = gv(dx, "flags", 0)
            d.B(flags & 4)                    # vertical
            d.B(flags & 1)                    # a shape file
            d.BD(gv(dx, "height", 0.0))       # the fixed height
            d.BD(gv(dx, "width", 1.0))        # the width factor
            d.BD(math.radians(gv(dx, "oblique", 0.0)))  # the oblique angle
            d.RC(gv(dx, "generation_flags", 0))  # the generation flags
            d.BD(gv(dx, "last_height", 2.5))  # the last height
            d.TV(gv(dx, "font", "txt"))       # the font file
            d.TV(gv(dx, "bigfont", ""))       # the big font file
            h.H(5, 0)                         # the external reference's block
            return TYPES[t], d, h
        if t == "LTYPE":
            self.entry(d, e)
            d.TV(gv(dx, "description", ""))  # the description
            pattern = e.pattern_tags
            dashes = []
            for tags in [pattern.tags] if pattern else []:
                for tag in tags:
                    if tag.code == 49:
                        dashes.append({"length": tag.value, "flags": 0, "shape": 0, "x": 0.0, "y": 0.0,
                                       "scale": 1.0, "rotation": 0.0, "text": "", "style": 0})
                    elif dashes and tag.code == 74:
                        dashes[-1]["flags"] = tag.value
                    elif dashes and tag.code == 75:
                        dashes[-1]["shape"] = tag.value
                    elif dashes and tag.code == 340:
                        dashes[-1]["style"] = hexh(tag.value)
                    elif dashes and tag.code == 46:
                        dashes[-1]["scale"] = tag.value
                    elif dashes and tag.code == 50:
                        dashes[-1]["rotation"] = math.radians(tag.value)
                    elif dashes and tag.code == 44:
                        dashes[-1]["x"] = tag.value
                    elif dashes and tag.code == 45:
                        dashes[-1]["y"] = tag.value
                    elif dashes and tag.code == 9:
                        dashes[-1]["text"] = tag.value
            total = pattern.tags.get_first_value(40, 0.0) if pattern else 0.0
            d.BD(total)                       # the pattern length
            d.RC(65)                          # alignment 'A'
            d.RC(len(dashes))                 # the number of dashes
            area = bytearray(512 if self.r2007() else 256)
            used = 0
            for x in dashes:
                shape = x["shape"]
                if x["flags"] & 2:
                    # A text dash: its text lies in the strings area at this offset (R2007: in
                    # UTF-16 with a zero word after it).
                    data = x["text"].encode("utf-16-le" if self.r2007() else "cp1252")
                    area[used:used + len(data)] = data
                    shape = used
                    used += len(data) + (2 if self.r2007() else 1)
                d.BD(x["length"])             # the dash's length
                d.BS(shape)                   # the shape number (a text's offset)
                d.RD(x["x"])                  # x offset
                d.RD(x["y"])                  # y offset
                d.BD(x["scale"])              # scale
                d.BD(x["rotation"])           # rotation
                d.BS(x["flags"])              # the shape flags
            if not self.r2007() or any(x["flags"] & 2 for x in dashes):
                for b in area:
                    d.RC(b)                   # the strings area (256 bytes; R2007: 512, when a dash has a text)
            h.H(5, 0)                         # the external reference's block
            for x in dashes:
                h.H(5, x["style"])            # the dash's shape file or style
            return TYPES[t], d, h
        if t == "VPORT":
            self.entry(d, e)
            height = gv(dx, "height", 1.0)
            d.BD(height)                      # the view height
            d.BD(gv(dx, "aspect_ratio", 1.0) * height)  # the view width
            d.RD2(gv(dx, "center", (0, 0)))   # the view centre
            d.BD3(gv(dx, "target", (0, 0, 0)))  # the view target
            d.BD3(gv(dx, "direction", (0, 0, 1)))  # the view direction
            d.BD(math.radians(gv(dx, "view_twist", 0.0)))  # the view twist
            d.BD(gv(dx, "focal_length", 50.0))  # the lens length
            d.BD(gv(dx, "front_clipping", 0.0))  # front clip
            d.BD(gv(dx, "back_clipping", 0.0))  # back clip
            mode = gv(dx, "view_mode", 0)
            for i in range(4):
                d.B(mode & (1 << i))          # the view mode's bits
            if self.r2000():
                d.RC(gv(dx, "render_mode", 0))  # the render mode
            self.default_lighting(d)
            d.RD2(gv(dx, "lower_left", (0, 0)))  # lower left
            d.RD2(gv(dx, "upper_right", (1, 1)))  # upper right
            d.B(mode & 8)                     # UCSFOLLOW
            d.BS(gv(dx, "circle_sides", 1000))  # circle zoom
            d.B(1)                            # fast zoom
            d.B(0)                            # UCSICON 0
            d.B(0)                            # UCSICON 1
            d.B(gv(dx, "grid_on", 0))         # grid on
            d.RD2(gv(dx, "grid_spacing", (0.5, 0.5)))  # grid spacing
            d.B(gv(dx, "snap_on", 0))         # snap on
            d.B(gv(dx, "snap_style", 0))      # snap style
            d.BS(gv(dx, "snap_isopair", 0))   # snap isopair
            d.BD(math.radians(gv(dx, "snap_rotation", 0.0)))  # snap rotation
            d.RD2(gv(dx, "snap_base", (0, 0)))  # snap base
            d.RD2(gv(dx, "snap_spacing", (0.5, 0.5)))  # snap spacing
            if self.r2000():
                d.B(0)                        # unknown
                d.B(0)                        # a UCS per viewport
                d.BD3(gv(dx, "ucs_origin", (0, 0, 0)))  # the UCS origin
                d.BD3(gv(dx, "ucs_xaxis", (1, 0, 0)))  # the UCS X axis
                d.BD3(gv(dx, "ucs_yaxis", (0, 1, 0)))  # the UCS Y axis
                d.BD(0.0)                     # the UCS elevation
                d.BS(0)                       # the orthographic type
            if self.r2007():
                d.BS(0)                       # R2007: the grid flags
                d.BS(5)                       # the grid's major lines
            h.H(5, 0)                         # the external reference's block
            if self.r2007():
                h.H(4, 0)                     # R2007: the background
                h.H(5, 0)                     # the visual style
                h.H(3, 0)                     # the sun
            if self.r2000():
                h.H(5, 0)                     # the base UCS
                h.H(5, 0)                     # the named UCS
            return TYPES[t], d, h
        if t == "VIEW":
            self.entry(d, e)
            d.BD(gv(dx, "height", 1.0))       # the view height
            d.BD(gv(dx, "width", 1.0))        # the view width
            d.RD2(gv(dx, "center", (0, 0)))   # the view centre
            d.BD3(gv(dx, "target", (0, 0, 0)))  # the target
            d.BD3(gv(dx, "direction", (0, 0, 1)))  # the view direction
            d.BD(math.radians(gv(dx, "view_twist", 0.0)))  # the twist angle
            d.BD(gv(dx, "focal_length", 50.0))  # the lens length
            d.BD(gv(dx, "front_clipping", 0.0))  # front clip
            d.BD(gv(dx, "back_clipping", 0.0))  # back clip
            mode = gv(dx, "view_mode", 0)
            for i in range(4):
                d.B(mode & (1 << i))          # the view mode's bits
            if self.r2000():
                d.RC(gv(dx, "render_mode", 0))  # the render mode
            d.B(gv(dx, "flags", 0) & 1)       # a paper-space view
            if self.r2000():
                d.B(0)                        # no UCS associated
            h.H(5, 0)                         # the external reference's block
            return TYPES[t], d, h
        if t == "APPID":
            self.entry(d, e)
            d.RC(0)                           # unknown
            h.H(5, 0)                         # the external reference's block
            return TYPES[t], d, h
        if t == "DIMSTYLE":
            self.entry(d, e)
            g = lambda name, default: gv(dx, name, default)
            if self.r2000():
                d.TV(g("dimpost", ""))
                d.TV(g("dimapost", ""))
                for n, dv in [("dimscale", 1.0), ("dimasz", 2.5), ("dimexo", 0.625), ("dimdli", 3.75),
                              ("dimexe", 1.25), ("dimrnd", 0.0), ("dimdle", 0.0), ("dimtp", 0.0), ("dimtm", 0.0)]:
                    d.BD(g(n, dv))
                for n, dv in [("dimtol", 0), ("dimlim", 0), ("dimtih", 0), ("dimtoh", 0), ("dimse1", 0), ("dimse2", 0)]:
                    d.B(g(n, dv))
                for n, dv in [("dimtad", 1), ("dimzin", 8), ("dimazin", 0)]:
                    d.BS(g(n, dv))
                for n, dv in [("dimtxt", 2.5), ("dimcen", 2.5), ("dimtsz", 0.0), ("dimaltf", 0.03937007874), ("dimlfac", 1.0),
                              ("dimtvp", 0.0), ("dimtfac", 1.0), ("dimgap", 0.625), ("dimaltrnd", 0.0)]:
                    d.BD(g(n, dv))
                d.B(g("dimalt", 0))
                d.BS(g("dimaltd", 3))
                for n, dv in [("dimtofl", 1), ("dimsah", 0), ("dimtix", 0), ("dimsoxd", 0)]:
                    d.B(g(n, dv))
                for n in ("dimclrd", "dimclre", "dimclrt"):
                    d.CMC(g(n, 0))
                for n, dv in [("dimadec", 0), ("dimdec", 2), ("dimtdec", 2), ("dimaltu", 2), ("dimalttd", 3),
                              ("dimaunit", 0), ("dimfrac", 0), ("dimlunit", 2), ("dimdsep", 44), ("dimtmove", 0),
                              ("dimjust", 0)]:
                    d.BS(g(n, dv))
                d.B(g("dimsd1", 0))
                d.B(g("dimsd2", 0))
                for n, dv in [("dimtolj", 0), ("dimtzin", 8), ("dimaltz", 0), ("dimalttz", 0)]:
                    d.BS(g(n, dv))
                d.B(g("dimupt", 0))
                d.BS(g("dimatfit", 3))
                d.BS(g("dimlwd", -2))
                d.BS(g("dimlwe", -2))
                if self.r2007():
                    self.dimstyle_later(d, g)
            else:
                for n, dv in [("dimtol", 0), ("dimlim", 0), ("dimtih", 0), ("dimtoh", 0), ("dimse1", 0), ("dimse2", 0),
                              ("dimalt", 0), ("dimtofl", 1), ("dimsah", 0), ("dimtix", 0), ("dimsoxd", 0)]:
                    d.B(g(n, dv))
                d.RC(g("dimaltd", 3))
                d.RC(g("dimzin", 8))
                d.B(g("dimsd1", 0))
                d.B(g("dimsd2", 0))
                d.RC(g("dimtolj", 0))
                d.RC(g("dimjust", 0))
                d.RC(g("dimfit", 3))
                d.B(g("dimupt", 0))
                d.RC(g("dimtzin", 8))
                d.RC(g("dimaltz", 0))
                d.RC(g("dimalttz", 0))
                d.RC(g("dimtad", 1))
                for n, dv in [("dimunit", 2), ("dimaunit", 0), ("dimdec", 2), ("dimtdec", 2), ("dimaltu", 2),
                              ("dimalttd", 3)]:
                    d.BS(g(n, dv))
                for n, dv in [("dimscale", 1.0), ("dimasz", 2.5), ("dimexo", 0.625), ("dimdli", 3.75),
                              ("dimexe", 1.25), ("dimrnd", 0.0), ("dimdle", 0.0), ("dimtp", 0.0), ("dimtm", 0.0),
                              ("dimtxt", 2.5), ("dimcen", 2.5), ("dimtsz", 0.0), ("dimaltf", 0.03937007874), ("dimlfac", 1.0),
                              ("dimtvp", 0.0), ("dimtfac", 1.0), ("dimgap", 0.625)]:
                    d.BD(g(n, dv))
                d.TV(g("dimpost", ""))        # T: the texts
                d.TV(g("dimapost", ""))
                d.TV("")                      # DIMBLK, DIMBLK1, DIMBLK2 by name
                d.TV("")
                d.TV("")
                for n in ("dimclrd", "dimclre", "dimclrt"):
                    d.CMC(g(n, 0))
            d.B(0)                            # unknown
            h.H(5, 0)                         # the external reference's block
            h.H(5, self.handle_of(self.doc.styles, gv(dx, "dimtxsty", None)))  # DIMTXSTY (null: unset)
            if self.r2000():
                for n in ("dimldrblk", "dimblk", "dimblk1", "dimblk2"):
                    h.H(5, 0)                 # the arrow blocks (the default arrows)
            if self.r2007():
                for _ in range(3):
                    h.H(5, 0)                 # R2007: DIMLTYPE, DIMLTEX1, DIMLTEX2
            return TYPES[t], d, h
        if t in ("DICTIONARY", "ACDBDICTIONARYWDFLT"):
            items = list(e.items())
            d.BL(len(items))                  # the number of entries
            if self.version == R14:
                d.RC(0)                       # R14: unknown
            if self.r2000():
                d.BS(gv(dx, "cloning", 1))    # duplicate-record cloning
                d.RC(gv(dx, "hard_owned", 0))  # hard owner
            for key, _ in items:
                d.TV(key)                     # the keys
            code = 3 if gv(dx, "hard_owned", 0) else 2
            for _, v in items:
                h.H(code, hexh(v if isinstance(v, str) else v.dxf.handle))  # the entries
            if t == "ACDBDICTIONARYWDFLT":
                h.H(5, hexh(gv(dx, "default", "0")))  # the default entry
                return CLASS_NUMBER[t], d, h
            return TYPES[t], d, h
        if t == "ACDBPLACEHOLDER":
            return CLASS_NUMBER[t], d, h
        if t == "DICTIONARYVAR":
            d.RC(gv(dx, "schema", 0))         # the schema
            d.TV(gv(dx, "value", ""))         # the value
            return CLASS_NUMBER[t], d, h
        if t == "XRECORD":
            data = Bits(self.version)
            for tag in e.tags:
                data.RS(tag.code)             # the group code
                if 10 <= tag.code <= 17:
                    for c in tag.value:
                        data.RD(c)            # a point: three doubles
                elif (1 <= tag.code <= 9 or 300 <= tag.code <= 309) and self.r2007():
                    raw = tag.value.encode("utf-16-le")
                    data.RS(len(raw) // 2)    # R2007: a text's UTF-16 units and the units
                    for b in raw:
                        data.RC(b)
                elif 1 <= tag.code <= 9 or 300 <= tag.code <= 309:
                    raw = tag.value.encode("cp1252")
                    data.RS(len(raw))         # a text: its length, code page, bytes
                    data.RC(30)
                    for b in raw:
                        data.RC(b)
                elif 40 <= tag.code <= 59:
                    data.RD(tag.value)
                elif 60 <= tag.code <= 79:
                    data.RS(tag.value)
                elif 90 <= tag.code <= 99:
                    data.RL(tag.value)
                else:
                    raise ValueError("xrecord code %d" % tag.code)
            raw = data.bytes()
            d.BL(len(raw))                    # the number of data bytes
            for b in raw:
                d.RC(b)
            if self.r2000():
                d.BS(gv(dx, "cloning", 1))    # cloning
            return CLASS_NUMBER[t], d, h
        if t == "GROUP":
            d.TV(gv(dx, "description", ""))  # the description
            d.BS(gv(dx, "unnamed", 0))        # unnamed
            d.BS(gv(dx, "selectable", 1))     # selectable
            handles = [x.dxf.handle for x in e]
            d.BL(len(handles))                # the number of entities
            for x in handles:
                h.H(5, hexh(x))
            return TYPES[t], d, h
        if t == "MLINESTYLE":
            d.TV(gv(dx, "name", ""))          # the name
            d.TV(gv(dx, "description", ""))  # the description
            d.BS(gv(dx, "flags", 0))          # flags
            d.CMC(gv(dx, "fill_color", 256))  # the fill colour
            d.BD(math.radians(gv(dx, "start_angle", 90.0)))  # the start angle
            d.BD(math.radians(gv(dx, "end_angle", 90.0)))  # the end angle
            elements = list(e.elements)
            d.RC(len(elements))               # the number of lines
            for el in elements:
                d.BD(el.offset)               # its offset
                d.CMC(el.color)               # its colour
                if self.r2018():
                    h.H(5, self.handle_of(self.doc.linetypes, "ByLayer"))  # R2018: its line type
                else:
                    d.BS(0x7FFF)              # its line type: by layer
            return TYPES[t], d, h
        if t == "LAYOUT":
            # The plot settings.
            d.TV(gv(dx, "page_setup_name", ""))
            d.TV(gv(dx, "plot_configuration_file", ""))
            d.BS(gv(dx, "plot_layout_flags", 688))
            for n in ("left_margin", "bottom_margin", "right_margin", "top_margin", "paper_width", "paper_height"):
                d.BD(gv(dx, n, 0.0))
            d.TV(gv(dx, "paper_size", ""))
            d.BD2((gv(dx, "plot_origin_x_offset", 0.0), gv(dx, "plot_origin_y_offset", 0.0)))
            d.BS(gv(dx, "plot_paper_units", 0))
            d.BS(gv(dx, "plot_rotation", 0))
            d.BS(gv(dx, "plot_type", 5))
            d.BD2((gv(dx, "plot_window_x1", 0.0), gv(dx, "plot_window_y1", 0.0)))
            d.BD2((gv(dx, "plot_window_x2", 0.0), gv(dx, "plot_window_y2", 0.0)))
            if not self.r2004():
                d.TV(gv(dx, "plot_view_name", ""))  # R2004: the plot view by its handle
            d.BD(gv(dx, "scale_numerator", 1.0))
            d.BD(gv(dx, "scale_denominator", 1.0))
            d.TV(gv(dx, "current_style_sheet", ""))
            d.BS(gv(dx, "standard_scale_type", 0))
            d.BD(gv(dx, "scale_factor", 1.0))
            d.BD2((gv(dx, "paper_image_origin_x", 0.0), gv(dx, "paper_image_origin_y", 0.0)))
            if self.r2004():
                d.BS(0)                       # R2004: the shade-plot mode (76)
                d.BS(2)                       # the shade-plot resolution level (77)
                d.BS(300)                     # the shade-plot custom DPI (78)
            # The layout.
            d.TV(gv(dx, "name", ""))
            d.BS(gv(dx, "taborder", 0))
            d.BS(gv(dx, "layout_flags", 1))
            d.BD3(gv(dx, "ucs_origin", (0, 0, 0)))
            d.RD2(gv(dx, "limmin", (0, 0)))
            d.RD2(gv(dx, "limmax", (12, 9)))
            d.BD3(gv(dx, "insert_base", (0, 0, 0)))
            d.BD3(gv(dx, "ucs_xaxis", (1, 0, 0)))
            d.BD3(gv(dx, "ucs_yaxis", (0, 1, 0)))
            d.BD(gv(dx, "elevation", 0.0))
            d.BS(gv(dx, "ucs_type", 0))
            d.BD3(gv(dx, "extmin", (1e20, 1e20, 1e20)))
            d.BD3(gv(dx, "extmax", (-1e20, -1e20, -1e20)))
            viewports = []
            if self.r2004():
                for x in self.block_entities(hexh(gv(dx, "block_record_handle", "0"))):
                    if self.db.get("%X" % x).dxftype() == "VIEWPORT":
                        viewports.append(x)
                d.BL(len(viewports))          # R2004: the layout's viewports (the list follows the handles)
                view = gv(dx, "plot_view_name", "")
                h.H(5, self.handle_of(self.doc.views, view) if view else 0)  # R2004: the plot view
            if self.r2007():
                h.H(4, 0)                     # R2007: the visual style
            h.H(4, hexh(gv(dx, "block_record_handle", "0")))  # the paper-space block record
            h.H(4, hexh(gv(dx, "viewport_handle", "0")))  # the last active viewport
            h.H(5, hexh(gv(dx, "base_ucs_handle", "0")))  # the base UCS
            h.H(5, hexh(gv(dx, "ucs_handle", "0")))  # the named UCS
            for v in viewports:
                h.H(4, v)                     # R2004: the viewports
            return CLASS_NUMBER[t], d, h
        if t in ("MATERIAL", "MLEADERSTYLE", "RASTERVARIABLES", "IMAGEDEF", "IMAGEDEF_REACTOR", "WIPEOUTVARIABLES"):
            # Kinds the reader keeps whole: their common data only.
            return CLASS_NUMBER[t], d, h
        raise ValueError("no layout for " + t)

    # ---- the entities ---------------------------------------------------------------------

    def block_entities(self, record):
        """The handles of a block's entities in order (BLOCK and ENDBLK apart)."""
        if record not in self._lists:
            for blk in self.doc.blocks:
                self._lists[hexh(blk.block_record.dxf.handle)] = [hexh(x.dxf.handle) for x in blk]
        return self._lists.get(record, [])

    def links(self, e):
        """The previous and next entity of e in its block or among its insert's attributes."""
        h = hexh(e.dxf.handle)
        if e.dxftype() == "ATTRIB":
            chain = [hexh(a.dxf.handle) for a in self.attrib_owner[h].attribs]
        elif e.dxftype() == "VERTEX":
            chain = [hexh(v.dxf.handle) for v in self.vertex_owner[h].vertices]
        elif e.dxftype() in ("BLOCK", "ENDBLK", "SEQEND"):
            return None
        else:
            chain = self.block_entities(hexh(e.dxf.owner))
        if h not in chain:
            return None
        i = chain.index(h)
        return (chain[i - 1] if i > 0 else 0, chain[i + 1] if i + 1 < len(chain) else 0)

    def rel(self, bits, self_h, target, code=4):
        """A soft pointer, relative where the description allows it (R14 and R2000)."""
        if self.version == R13 or not target:
            bits.H(code, target)
        elif target == self_h + 1:
            bits.H(6, 0)                      # the handle + 1
        elif target == self_h - 1:
            bits.H(8, 0)                      # the handle - 1
        elif target > self_h:
            bits.H(10, target - self_h)       # the handle + offset
        else:
            bits.H(12, self_h - target)       # the handle - offset

    def entity(self, e):
        """The common entity data of the description, then the kind's own data and handles."""
        t = e.dxftype()
        if t == "INSERT" and (gv(e.dxf, "row_count", 1) > 1 or gv(e.dxf, "column_count", 1) > 1):
            t = "MINSERT"
        if t == "POLYLINE":
            t = POLYLINE_KINDS[e.get_mode()]
        if t == "DIMENSION":
            t = DIMENSION_KINDS[gv(e.dxf, "dimtype", 0) & 7]
        if t == "VERTEX":
            kind = POLYLINE_KINDS[self.vertex_owner[hexh(e.dxf.handle)].get_mode()]
            t = {"POLYLINE_2D": "VERTEX_2D", "POLYLINE_3D": "VERTEX_3D", "POLYLINE_MESH": "VERTEX_MESH",
                 "POLYLINE_PFACE": "VERTEX_PFACE" if gv(e.dxf, "flags", 0) & 64 else "VERTEX_PFACE_FACE"}[kind]
        dx = e.dxf
        d, h = Bits(self.version), Bits(self.version)
        me = hexh(dx.handle)
        owner = hexh(dx.owner)
        if t == "SEQEND":
            owner = self.seqend_owner[me]
        if t == "ATTRIB":
            owner = hexh(self.attrib_owner[me].dxf.handle)
        if t.startswith("VERTEX"):
            owner = hexh(self.vertex_owner[me].dxf.handle)
        if self.r2000():
            d.B(0)                            # no preview graphics (R13, R14: before the size)
        # The mode: 2 model space, 1 paper space, 0 the owner follows.
        mode = 0
        if t not in ("BLOCK", "ENDBLK", "ATTRIB", "SEQEND") and not t.startswith("VERTEX"):
            if owner == hexh(self.doc.modelspace().block_record.dxf.handle):
                mode = 2
            elif owner == hexh(self.doc.layout("Layout1").block_record.dxf.handle):
                mode = 1
        d.BB(mode)
        d.BL(0)                               # no reactors
        if self.r2004():
            d.B(1)                            # R2004: no extension dictionary
        if self.r2013():
            d.B(me in self.sab)               # R2013: the entity's data lies in the data store
        lt = gv(dx, "linetype", "BYLAYER").upper()
        if not self.r2000():
            d.B(lt == "BYLAYER")              # R13, R14: the line type is by layer
        links = self.links(e)
        # R2000 leaves the links out when they are the handles - 1 and + 1.
        nolinks = links is None or (self.r2000() and links == (me - 1, me + 1))
        if links is None:
            links = (0, 0)
        if self.r2004():
            nolinks = True                    # R2004: owners list what they hold, no links
        else:
            d.B(nolinks)                      # no links to the previous and next entity
        if self.r2004():
            d.BS(gv(dx, "color", 256))        # R2004: the entity colour, an index without flags
        else:
            d.CMC(gv(dx, "color", 256))       # the colour
        d.BD(gv(dx, "ltscale", 1.0))          # line-type scale
        ltflags = 0 if lt == "BYLAYER" else 1 if lt == "BYBLOCK" else 2 if lt == "CONTINUOUS" else 3
        if self.r2000():
            d.BB(ltflags)                     # line type: by layer, by block, continuous, named
            d.BB(0)                           # plot style by layer
        if self.r2007():
            d.BB(0)                           # R2007: the material by layer
            d.RC(0)                           # R2007: the shadow flags
        if self.r2010():
            d.B(0)                            # R2010: no full, face or edge visual style
            d.B(0)
            d.B(0)
        d.BS(1 if t != "3DFACE" and gv(dx, "invisible", 0) else 0)  # invisibility
        if self.r2000():
            d.RC(weight_index(gv(dx, "lineweight", -1)))  # the line weight
        if mode == 0:
            h.H(4, owner)                     # the owner
        if not self.r2004():
            h.H(3, 0)                         # the extension dictionary
        layer = self.handle_of(self.doc.layers, gv(dx, "layer", "0"))
        lth = self.handle_of(self.doc.linetypes, gv(dx, "linetype", "ByLayer"))
        if not self.r2000():
            h.H(5, layer)                     # the layer
            if lt != "BYLAYER":
                h.H(5, lth)                   # the line type
        if not nolinks:
            self.rel(h, me, links[0])         # the previous entity
            self.rel(h, me, links[1])         # the next entity
        if self.r2000():
            h.H(5, layer)                     # the layer
            if ltflags == 3:
                h.H(5, lth)                   # the line type
        self.entity_kind(t, e, d, h)
        return TYPES[t], d, h

    def text_fields(self, e, d, h):
        dx = e.dxf
        ins = list(gv(dx, "insert", (0, 0, 0)))
        al = list(gv(dx, "align_point", (0, 0, 0))) if dx.hasattr("align_point") else [0.0, 0.0, 0.0]
        elevation = ins[2] if len(ins) > 2 else 0.0
        oblique = math.radians(gv(dx, "oblique", 0.0))
        rotation = math.radians(gv(dx, "rotation", 0.0))
        width = gv(dx, "width", 1.0)
        gen = gv(dx, "text_generation_flag", 0)
        halign = gv(dx, "halign", 0)
        valign = gv(dx, "valign", 0)
        text = gv(dx, "text", "")
        if not self.r2000():
            d.BD(elevation)                   # the elevation
            d.RD2(ins)                        # the insertion point
            d.RD2(al)                         # the alignment point
            d.BD3(gv(dx, "extrusion", (0, 0, 1)))  # the extrusion
            d.BD(gv(dx, "thickness", 0.0))    # the thickness
            d.BD(oblique)                     # the oblique angle
            d.BD(rotation)                    # the rotation
            d.BD(gv(dx, "height", 1.0))       # the height
            d.BD(width)                       # the width factor
            d.TV(text)                        # the text
            d.BS(gen)                         # the generation flags
            d.BS(halign)                      # the horizontal alignment
            d.BS(valign)                      # the vertical alignment
        else:
            flags = ((1 if elevation == 0 else 0) | (2 if al[0] == 0 and al[1] == 0 else 0) |
                     (4 if oblique == 0 else 0) | (8 if rotation == 0 else 0) | (16 if width == 1.0 else 0) |
                     (32 if gen == 0 else 0) | (64 if halign == 0 else 0) | (128 if valign == 0 else 0))
            d.RC(flags)                       # the data flags: the fields left out
            if not flags & 1:
                d.RD(elevation)
            d.RD2(ins)
            if not flags & 2:
                d.DD(al[0], ins[0])           # the alignment point, by default the insertion point
                d.DD(al[1], ins[1])
            d.BE(gv(dx, "extrusion", (0, 0, 1)))
            d.BT(gv(dx, "thickness", 0.0))
            if not flags & 4:
                d.RD(oblique)
            if not flags & 8:
                d.RD(rotation)
            d.RD(gv(dx, "height", 1.0))
            if not flags & 16:
                d.RD(width)
            d.TV(text)
            if not flags & 32:
                d.BS(gen)
            if not flags & 64:
                d.BS(halign)
            if not flags & 128:
                d.BS(valign)
        h.H(5, self.handle_of(self.doc.styles, gv(dx, "style", "Standard")))  # the text style

    def entity_kind(self, t, e, d, h):
        dx = e.dxf
        if t == "LINE":
            s, n = list(dx.start), list(dx.end)
            if self.r2000():
                z0 = s[2] == 0 and n[2] == 0
                d.B(z0)                       # both z are 0
                d.RD(s[0])
                d.DD(n[0], s[0])
                d.RD(s[1])
                d.DD(n[1], s[1])
                if not z0:
                    d.RD(s[2])
                    d.DD(n[2], s[2])
            else:
                d.BD3(s)
                d.BD3(n)
            d.BT(gv(dx, "thickness", 0.0))
            d.BE(gv(dx, "extrusion", (0, 0, 1)))
        elif t == "POINT":
            d.BD3(dx.location)
            d.BT(gv(dx, "thickness", 0.0))
            d.BE(gv(dx, "extrusion", (0, 0, 1)))
            d.BD(math.radians(gv(dx, "angle", 0.0)))  # the X axis's angle
        elif t in ("CIRCLE", "ARC"):
            d.BD3(dx.center)
            d.BD(dx.radius)
            d.BT(gv(dx, "thickness", 0.0))
            d.BE(gv(dx, "extrusion", (0, 0, 1)))
            if t == "ARC":
                d.BD(math.radians(dx.start_angle))
                d.BD(math.radians(dx.end_angle))
        elif t == "ELLIPSE":
            d.BD3(dx.center)
            d.BD3(dx.major_axis)              # the end of the major axis from the centre
            d.BD3(gv(dx, "extrusion", (0, 0, 1)))
            d.BD(dx.ratio)
            d.BD(gv(dx, "start_param", 0.0))
            d.BD(gv(dx, "end_param", 2 * math.pi))
        elif t == "SPLINE":
            fits = list(e.fit_points)
            ctrl = list(e.control_points)
            scenario = 2 if fits and not ctrl else 1
            d.BL(scenario)                    # 1: control points and knots, 2: fit points
            d.BL(gv(dx, "degree", 3))
            if scenario == 2:
                d.BD(gv(dx, "fit_tolerance", 1e-10))
                d.BD3(gv(dx, "start_tangent", (0, 0, 0)))  # the tangents at the ends
                d.BD3(gv(dx, "end_tangent", (0, 0, 0)))
                d.BL(len(fits))
            else:
                flags = gv(dx, "flags", 0)
                weights = list(e.weights)
                knots = list(e.knots)
                d.B(flags & 4)                # rational
                d.B(flags & 1)                # closed
                d.B(flags & 2)                # periodic
                d.BD(gv(dx, "knot_tolerance", 1e-10))
                d.BD(gv(dx, "control_point_tolerance", 1e-10))
                d.BL(len(knots))
                d.BL(len(ctrl))
                d.B(bool(weights))            # weights follow the points
            if scenario == 1:
                for k in knots:
                    d.BD(k)
                for i, p in enumerate(ctrl):
                    d.BD3(p)
                    if weights:
                        d.BD(weights[i])
            for p in fits:
                d.BD3(p)
        elif t in ("RAY", "XLINE"):
            d.BD3(dx.start)
            d.BD3(dx.unit_vector)
        elif t == "3DFACE":
            c = [list(dx.vtx0), list(dx.vtx1), list(dx.vtx2), list(dx.vtx3)]
            invisible = gv(dx, "invisible", 0)    # 3DFACE's group 70: the invisible edges
            if self.r2000():
                d.B(invisible == 0)           # no invisible edges
                d.B(c[0][2] == 0)             # the first corner's z is 0
                d.RD(c[0][0])
                d.RD(c[0][1])
                if c[0][2] != 0:
                    d.RD(c[0][2])
                for i in range(1, 4):
                    for k in range(3):
                        d.DD(c[i][k], c[i - 1][k])  # each corner by default the one before
                if invisible:
                    d.BS(invisible)
            else:
                for p in c:
                    d.BD3(p)
                d.BS(invisible)
        elif t in ("SOLID", "TRACE"):
            c = [list(dx.vtx0), list(dx.vtx1), list(dx.vtx2), list(dx.vtx3)]
            d.BT(gv(dx, "thickness", 0.0))
            d.BD(c[0][2])                     # the elevation
            for p in c:
                d.RD2(p)
            d.BE(gv(dx, "extrusion", (0, 0, 1)))
        elif t == "MTEXT":
            d.BD3(gv(dx, "insert", (0, 0, 0)))
            d.BD3(gv(dx, "extrusion", (0, 0, 1)))
            direction = dx.text_direction if dx.hasattr("text_direction") else None
            if direction is None:
                # ezdxf gives the angle (50) where the X axis is not given.
                a = math.radians(gv(dx, "rotation", 0.0))
                direction = (math.cos(a), math.sin(a), 0.0)
            d.BD3(direction)                  # the text's X axis
            d.BD(gv(dx, "width", 0.0))        # the reference rectangle's width
            d.BD(gv(dx, "char_height", 1.0))  # the text height
            d.BS(gv(dx, "attachment_point", 1))
            d.BS(gv(dx, "flow_direction", 1))
            d.BD(gv(dx, "rect_height", 0.0))  # the extents' height and width
            d.BD(gv(dx, "rect_width", 0.0))
            d.TV(e.text)                      # the text with its formatting codes
            if self.r2000():
                d.BS(gv(dx, "line_spacing_style", 1))
                d.BD(gv(dx, "line_spacing_factor", 1.0))
                d.B(0)                        # unknown
            if self.r2004():
                flags = gv(dx, "bg_fill", 0)
                d.BL(flags)                   # R2004: the background mask's flags
                if flags & 1:
                    d.BD(gv(dx, "box_fill_scale", 1.5))   # its border
                    true = gv(dx, "bg_fill_true_color", None)
                    d.full_color(gv(dx, "bg_fill_color", 256), true)  # its colour
                    d.BL(gv(dx, "bg_fill_transparency", 0))    # its transparency
            if self.r2018():
                self.mtext_r2018(e, d, h, direction)
            h.H(5, self.handle_of(self.doc.styles, gv(dx, "style", "Standard")))  # the text style
        elif t == "TEXT":
            self.text_fields(e, d, h)
        elif t in ("ATTRIB", "ATTDEF"):
            if self.r2010():
                d.RC(0)                       # R2010: the attribute's version
            self.text_fields(e, d, h)
            if self.r2018():
                d.RC(1)                       # R2018: a single-line attribute
            d.TV(dx.tag)                      # the tag
            d.BS(gv(dx, "field_length", 0))   # the field length
            d.RC(gv(dx, "flags", 0))          # the attribute's flags
            if self.r2007():
                d.B(0)                        # R2007: the position is not locked
            if t == "ATTDEF":
                if self.r2010():
                    d.RC(0)                   # R2010: the definition's version
                d.TV(gv(dx, "prompt", ""))    # the prompt
        elif t in ("INSERT", "MINSERT"):
            d.BD3(dx.insert)
            sx, sy, sz = gv(dx, "xscale", 1.0), gv(dx, "yscale", 1.0), gv(dx, "zscale", 1.0)
            if self.r2000():
                if sx == 1 and sy == 1 and sz == 1:
                    d.BB(3)                   # the scale is 1
                elif sx == 1:
                    d.BB(1)                   # x is 1; y and z by default 1
                    d.DD(sy, 1.0)
                    d.DD(sz, 1.0)
                elif sy == sx and sz == sx:
                    d.BB(2)                   # one scale for the three
                    d.RD(sx)
                else:
                    d.BB(0)
                    d.RD(sx)
                    d.DD(sy, sx)
                    d.DD(sz, sx)
            else:
                d.BD3((sx, sy, sz))
            d.BD(math.radians(gv(dx, "rotation", 0.0)))
            d.BD3(gv(dx, "extrusion", (0, 0, 1)))
            attribs = list(e.attribs)
            d.B(bool(attribs))                # has attributes
            if attribs and self.r2004():
                d.BL(len(attribs))            # R2004: the number of attributes
            if t == "MINSERT":
                d.BS(gv(dx, "column_count", 1))
                d.BS(gv(dx, "row_count", 1))
                d.BD(gv(dx, "column_spacing", 0.0))
                d.BD(gv(dx, "row_spacing", 0.0))
            h.H(5, self.handle_of(self.doc.block_records, dx.name))  # the block
            if attribs and self.r2004():
                for a in attribs:
                    h.H(4, hexh(a.dxf.handle))        # R2004: the attributes
                h.H(3, hexh(e.seqend.dxf.handle))     # the sequence end
            elif attribs:
                h.H(4, hexh(attribs[0].dxf.handle))   # the first attribute
                h.H(4, hexh(attribs[-1].dxf.handle))  # the last attribute
                h.H(3, hexh(e.seqend.dxf.handle))     # the sequence end
        elif t == "ACAD_TABLE":
            # The table opens as the insert of its block (scale 1, no rotation, no attributes).
            ref = e.xtags.get_subclass("AcDbBlockReference")
            name = ref.get_first_value(2)
            insert = ref.get_first_value(10)
            d.BD3(insert)
            d.BB(3)                           # the scale is 1
            d.BD(0.0)                         # the rotation
            d.BD3((0, 0, 1))                  # the extrusion
            d.B(0)                            # no attributes
            # The table's own data as the twin keeps it (ezdxf keeps no cells): the table
            # value's flags, the horizontal direction, no columns, no rows, no overrides of the
            # table, its border colours, weights and visibility.
            d.BS(0)
            d.BD3((1, 0, 0))
            d.BL(0)
            d.BL(0)
            for _ in range(4):
                d.B(0)
            h.H(5, self.handle_of(self.doc.block_records, name))  # the block that draws it
            h.H(5, 0)                         # the table style: none
        elif t == "LWPOLYLINE":
            pts = list(e.get_points("xyseb"))
            bulges = any(p[4] for p in pts)
            widths = any(p[2] or p[3] for p in pts)
            cw = gv(dx, "const_width", 0.0)
            elev = gv(dx, "elevation", 0.0)
            thick = gv(dx, "thickness", 0.0)
            ext = tuple(gv(dx, "extrusion", (0, 0, 1)))
            flags = ((1 if ext != (0, 0, 1) else 0) | (2 if thick else 0) | (4 if cw else 0) | (8 if elev else 0) |
                     (16 if bulges else 0) | (32 if widths else 0) | (256 if gv(dx, "flags", 0) & 128 else 0) |
                     (512 if gv(dx, "flags", 0) & 1 else 0))
            d.BS(flags)                       # which fields follow; 512 closed, 256 plinegen
            if flags & 4:
                d.BD(cw)
            if flags & 8:
                d.BD(elev)
            if flags & 2:
                d.BD(thick)
            if flags & 1:
                d.BD3(ext)
            d.BL(len(pts))                    # the number of points
            if bulges:
                d.BL(len(pts))                # the number of bulges
            if widths:
                d.BL(len(pts))                # the number of widths
            for i, p in enumerate(pts):
                if i == 0 or not self.r2000():
                    d.RD2(p)
                else:
                    d.DD(p[0], pts[i - 1][0])  # R2000: each point by default the one before
                    d.DD(p[1], pts[i - 1][1])
            if bulges:
                for p in pts:
                    d.BD(p[4])
            if widths:
                for p in pts:
                    d.BD(p[2])
                    d.BD(p[3])
        elif t.startswith("POLYLINE"):
            flags = gv(dx, "flags", 0)
            if t == "POLYLINE_2D":
                d.BS(flags)                   # the flags (70)
                d.BS(gv(dx, "smooth_type", 0))  # the curve type (75)
                d.BD(gv(dx, "default_start_width", 0.0))
                d.BD(gv(dx, "default_end_width", 0.0))
                d.BT(gv(dx, "thickness", 0.0))
                d.BD(list(gv(dx, "elevation", (0, 0, 0)))[2])  # the elevation
                d.BE(gv(dx, "extrusion", (0, 0, 1)))
            elif t == "POLYLINE_3D":
                smooth = gv(dx, "smooth_type", 0)
                d.RC({5: 1, 6: 2}.get(smooth, 0))  # the spline kind: 1 quadratic, 2 cubic
                d.RC(flags & 1)               # closed
            elif t == "POLYLINE_PFACE":
                d.BS(gv(dx, "m_count", 0))    # the number of vertices
                d.BS(gv(dx, "n_count", 0))    # the number of faces
            else:
                d.BS(flags)                   # the flags, the mesh bit 16 among them
                d.BS(gv(dx, "smooth_type", 0))  # the surface type
                d.BS(gv(dx, "m_count", 0))
                d.BS(gv(dx, "n_count", 0))
                d.BS(gv(dx, "m_smooth_density", 0))
                d.BS(gv(dx, "n_smooth_density", 0))
            vertices = list(e.vertices)
            if self.r2004():
                d.BL(len(vertices))           # R2004: the number of vertices, and their list
                for v in vertices:
                    h.H(4, hexh(v.dxf.handle))
            else:
                h.H(4, hexh(vertices[0].dxf.handle) if vertices else 0)   # the first vertex
                h.H(4, hexh(vertices[-1].dxf.handle) if vertices else 0)  # the last vertex
            h.H(3, hexh(e.seqend.dxf.handle))  # the sequence end
        elif t == "VERTEX_PFACE_FACE":
            for k in range(4):
                d.BS(gv(dx, "vtx%d" % k, 0))  # the vertex numbers, negative for invisible edges
        elif t.startswith("VERTEX"):
            d.RC(gv(dx, "flags", 0))          # the flags (70)
            d.BD3(dx.location)                # the point
            if t == "VERTEX_2D":
                sw, ew = gv(dx, "start_width", 0.0), gv(dx, "end_width", 0.0)
                if sw == ew and sw > 0:
                    d.BD(-sw)                 # a negative start width: both widths
                else:
                    d.BD(sw)
                    d.BD(ew)
                d.BD(gv(dx, "bulge", 0.0))
                d.BD(math.radians(gv(dx, "tangent", 0.0)))  # the curve-fit tangent
        elif t.startswith("DIMENSION"):
            self.dimension(t, e, d, h)
        elif t == "HATCH":
            self.hatch(e, d, h)
        elif t in ("3DSOLID", "REGION", "BODY") and hexh(dx.handle) in self.sab:
            d.B(1)                            # R2013: empty here, the data store holds the body
        elif t in ("3DSOLID", "REGION", "BODY"):
            sat = "".join(line + "\n" for line in e.sat)
            d.B(not sat)                      # the body is empty
            if sat:
                d.B(0)                        # unknown
                d.BS(1)                       # the form: SAT text in blocks
                enc = bytes(c if c <= 32 else 159 - c for c in sat.encode("ascii"))
                for at in range(0, len(enc), 4096):
                    block = enc[at:at + 4096]
                    d.BL(len(block))          # the block's size and its encoded bytes
                    for b in block:
                        d.RC(b)
                d.BL(0)                       # no more blocks
                d.B(0)                        # no wireframe
                d.B(1)                        # the closing bit (set)
        elif t == "SHAPE":
            d.BD3(dx.insert)                  # (10)
            d.BD(gv(dx, "size", 1.0))         # (40)
            d.BD(math.radians(gv(dx, "rotation", 0.0)))  # (50)
            d.BD(gv(dx, "xscale", 1.0))       # the width factor (41)
            d.BD(math.radians(gv(dx, "oblique", 0.0)))  # (51)
            d.BD(gv(dx, "thickness", 0.0))    # (39)
            d.BS(1)                           # the shape's number in its file (no file here)
            d.BD3(gv(dx, "extrusion", (0, 0, 1)))
            h.H(5, 0)                         # the shape file's style: none here
        elif t == "VIEWPORT":
            d.BD3(dx.center)                  # (10)
            d.BD(dx.width)                    # (40)
            d.BD(dx.height)                   # (41)
            if self.r2000():
                d.BD3(gv(dx, "view_target_point", (0, 0, 0)))  # (17)
                d.BD3(gv(dx, "view_direction_vector", (0, 0, 1)))  # (16)
                d.BD(math.radians(gv(dx, "view_twist_angle", 0.0)))  # (51)
                d.BD(gv(dx, "view_height", 1.0))  # (45)
                d.BD(gv(dx, "perspective_lens_length", 50.0))  # (42)
                d.BD(gv(dx, "front_clip_plane_z_value", 0.0))  # (43)
                d.BD(gv(dx, "back_clip_plane_z_value", 0.0))  # (44)
                d.BD(math.radians(gv(dx, "snap_angle", 0.0)))  # (50)
                d.RD2(gv(dx, "view_center_point", (0, 0)))  # (12)
                d.RD2(gv(dx, "snap_base_point", (0, 0)))  # (13)
                d.RD2(gv(dx, "snap_spacing", (10, 10)))  # (14)
                d.RD2(gv(dx, "grid_spacing", (10, 10)))  # (15)
                d.BS(gv(dx, "circle_zoom", 100))  # (72)
                frozen = [hexh(self.handle_of(self.doc.layers, n)) for n in (e.frozen_layers or [])]
                d.BL(len(frozen))             # the frozen layers
                d.BL(gv(dx, "flags", 0))      # the status flags (90)
                d.TV(gv(dx, "plot_style_name", ""))  # (1)
                d.RC(gv(dx, "render_mode", 0))  # (281)
                d.B(1)                        # UCS at the origin (74)
                d.B(0)                        # UCS per viewport (71)
                d.BD3((0, 0, 0))              # the UCS origin (110)
                d.BD3((1, 0, 0))              # (111)
                d.BD3((0, 1, 0))              # (112)
                d.BD(0.0)                     # the UCS elevation (146)
                d.BS(0)                       # the UCS ortho type (79)
                if self.r2004():
                    d.BS(0)                   # R2004: the shade-plot mode (170)
                if self.r2007():
                    d.B(1)                    # R2007: default lights (292)
                    d.RC(1)                   # the default lighting type (282)
                    d.BD(0.0)                 # brightness (141)
                    d.BD(0.0)                 # contrast (142)
                    d.BS(0)                   # the ambient colour: index 250 in its full form
                    d.BL(0xC30000FA)
                    d.RC(0)
                for f in frozen:
                    h.H(5, f)                 # the frozen layers
                h.H(5, hexh(gv(dx, "clipping_boundary_handle", "0")))  # the clip boundary (340)
            if not self.r2004():
                h.H(5, 0)                     # up to R2000: the viewport's entity header
            if self.r2000():
                h.H(5, 0)                     # the named UCS
                h.H(5, 0)                     # the base UCS
            if self.r2007():
                h.H(4, 0)                     # R2007: the background
                h.H(5, 0)                     # the visual style
                h.H(5, 0)                     # the shade plot
                h.H(3, 0)                     # the sun
        elif t == "LEADER":
            d.B(0)                            # unknown
            d.BS(gv(dx, "path_type", 0))      # (72)
            d.BS(gv(dx, "annotation_type", 3))  # (73)
            pts = list(e.vertices)
            d.BL(len(pts))
            for p in pts:
                d.BD3(p)                      # the points (10)
            d.BD3(pts[0] if pts else (0, 0, 0))  # the origin
            d.BD3(gv(dx, "extrusion", (0, 0, 1)))  # (210)
            d.BD3(gv(dx, "horizontal_direction", (1, 0, 0)))  # (211)
            d.BD3(gv(dx, "leader_offset_block_ref", (0, 0, 0)))  # (212)
            if self.version != R13:
                d.BD3(gv(dx, "leader_offset_annotation_placement", (0, 0, 0)))  # (213)
            if not self.r2000():
                d.BD(self.leader_style(e, "dimgap"))  # the gap
            d.BD(dx.get("text_height", 0.0))  # (40), as ezdxf writes it
            d.BD(dx.get("text_width", 0.0))   # (41)
            d.B(dx.get("hookline_direction", 0))  # (74)
            d.B(gv(dx, "has_arrowhead", 1))   # (71)
            if not self.r2000():
                d.BS(0)                       # the arrow's kind
                d.BD(self.leader_style(e, "dimasz"))  # the arrow's size
                d.B(0)
                d.B(0)
                d.BS(0)
                d.BS(0)                       # the colour of ByBlock
            else:
                d.BS(0)
            d.B(dx.get("has_hookline", 0))    # (75)
            d.B(0)
            h.H(2, hexh(gv(dx, "annotation_handle", "0")))  # the annotation (340)
            h.H(5, self.handle_of(self.doc.dimstyles, gv(dx, "dimstyle", "Standard")))  # the style
        elif t == "OLE2FRAME":
            tags = e.acdb_ole2frame
            data = e.binary_data()
            d.BS(tags.get_first_value(70, 2))  # the OLE version (70)
            if self.r2000():
                d.BS(tags.get_first_value(72, 0))  # the space: 0 model, 1 paper (72)
            d.BL(len(data))                   # the bytes (90)
            for b in data:
                d.RC(b)                       # (310)
            if self.r2000():
                d.RC(0)                       # unknown
        elif t == "TOLERANCE":
            if not self.r2000():
                d.BS(0)                       # unknown
                d.BD(0.0)                     # the text's height
                d.BD(0.0)                     # the gap
            d.BD3(gv(dx, "insert", (0, 0, 0)))  # (10)
            d.BD3(gv(dx, "x_axis_vector", (1, 0, 0)))  # (11)
            d.BD3(gv(dx, "extrusion", (0, 0, 1)))  # (210)
            d.TV(gv(dx, "content", ""))       # (1)
            h.H(5, self.handle_of(self.doc.dimstyles, gv(dx, "dimstyle", "Standard")))
        elif t == "MLINE":
            d.BD(gv(dx, "scale_factor", 1.0))  # (40)
            d.RC(gv(dx, "justification", 0))  # (70)
            d.BD3(gv(dx, "start_location", (0, 0, 0)))  # (10)
            d.BD3(gv(dx, "extrusion", (0, 0, 1)))
            d.BS(gv(dx, "flags", 1))          # (71): 1 open, 3 closed
            n = gv(dx, "style_element_count", 0)
            d.RC(n)                           # the style's elements (73)
            vs = list(e.vertices)
            d.BS(len(vs))                     # (72)
            for v in vs:
                d.BD3(v.location)             # (11)
                d.BD3(v.line_direction)       # (12)
                d.BD3(v.miter_direction)      # (13)
                for k in range(n):
                    lp = list(v.line_params[k]) if k < len(v.line_params) else []
                    fp = list(v.fill_params[k]) if k < len(v.fill_params) else []
                    d.BS(len(lp))             # (74)
                    for x in lp:
                        d.BD(x)               # (41)
                    d.BS(len(fp))             # (75)
                    for x in fp:
                        d.BD(x)               # (42)
            h.H(5, hexh(gv(dx, "style_handle", "0")))  # the multiline style
        elif t in ("IMAGE", "WIPEOUT"):
            d.BL(gv(dx, "class_version", 0))  # (90)
            d.BD3(dx.insert)                  # (10)
            d.BD3(dx.u_pixel)                 # (11)
            d.BD3(dx.v_pixel)                 # (12)
            d.RD2(gv(dx, "image_size", (1, 1)))  # (13)
            d.BS(gv(dx, "flags", 3))          # (70)
            d.B(gv(dx, "clipping", 0))        # (280)
            d.RC(gv(dx, "brightness", 50))
            d.RC(gv(dx, "contrast", 50))
            d.RC(gv(dx, "fade", 0))
            kind = gv(dx, "clipping_boundary_type", 1)
            d.BS(kind)                        # (71): 1 a rectangle, 2 a polygon
            pts = list(e.boundary_path)
            if kind == 1:
                d.RD2(pts[0])
                d.RD2(pts[1])
            else:
                d.BL(len(pts))                # (91)
                for p in pts:
                    d.RD2(p)                  # (14)
            h.H(5, hexh(gv(dx, "image_def_handle", "0")))  # (340)
            h.H(3, hexh(gv(dx, "image_def_reactor_handle", "0")))  # (360)
        elif t == "BLOCK":
            d.TV(gv(dx, "name", ""))          # the block's name
        elif t in ("ENDBLK", "SEQEND"):
            pass
        else:
            raise ValueError("no entity layout for " + t)

    def dimension(self, t, e, d, h):
        dx = e.dxf
        mid = list(gv(dx, "text_midpoint", (0, 0, 0)))
        if self.r2010():
            d.RC(0)                           # R2010: the dimension's version
        d.BD3(gv(dx, "extrusion", (0, 0, 1)))  # the extrusion
        d.RD2(mid)                            # the text's middle (OCS)
        d.BD(mid[2] if len(mid) > 2 else 0.0)  # the elevation of the OCS points
        dimtype = gv(dx, "dimtype", 0)
        d.RC((0 if dimtype & 128 else 1) | (2 if dimtype & 32 else 0))  # text at its default place, own block
        d.TV(gv(dx, "text", ""))              # the text (1)
        d.BD(math.radians(gv(dx, "text_rotation", 0.0)))  # (53)
        d.BD(math.radians(gv(dx, "horizontal_direction", 0.0)))  # (51)
        d.BD3((1.0, 1.0, 1.0))                # the block's scale
        d.BD(0.0)                             # the block's rotation
        if self.r2000():
            d.BS(gv(dx, "attachment_point", 5))  # (71)
            d.BS(gv(dx, "line_spacing_style", 1))  # (72)
            d.BD(gv(dx, "line_spacing_factor", 1.0))  # (41)
            d.BD(gv(dx, "actual_measurement", 0.0))  # (42)
        if self.r2007():
            d.B(0)                            # R2007: unknown, the two arrows not flipped
            d.B(0)
            d.B(0)
        d.RD2(gv(dx, "insert", (0, 0, 0)))    # the clone point (12)
        p10 = gv(dx, "defpoint", (0, 0, 0))
        p13, p14 = gv(dx, "defpoint2", (0, 0, 0)), gv(dx, "defpoint3", (0, 0, 0))
        p15, p16 = gv(dx, "defpoint4", (0, 0, 0)), gv(dx, "defpoint5", (0, 0, 0))
        if t == "DIMENSION_ORDINATE":
            d.BD3(p10)                        # the origin
            d.BD3(p13)                        # the feature
            d.BD3(p14)                        # the leader's end
            d.RC(1 if dimtype & 64 else 0)    # 1: along the X axis
        elif t in ("DIMENSION_LINEAR", "DIMENSION_ALIGNED"):
            d.BD3(p13)                        # the extension lines' points
            d.BD3(p14)
            d.BD3(p10)                        # the dimension line's point
            d.BD(math.radians(gv(dx, "oblique_angle", 0.0)))  # the extension lines' angle (52)
            if t == "DIMENSION_LINEAR":
                d.BD(math.radians(gv(dx, "angle", 0.0)))  # the rotation (50)
        elif t == "DIMENSION_ANG3PT":
            d.BD3(p10)                        # the arc's point
            d.BD3(p13)                        # the extension lines' points
            d.BD3(p14)
            d.BD3(p15)                        # the vertex
        elif t == "DIMENSION_ANG2LN":
            d.RD2(p16)                        # the arc's point (OCS)
            d.BD3(p13)                        # the first line
            d.BD3(p14)
            d.BD3(p15)                        # the second line
            d.BD3(p10)
        elif t == "DIMENSION_RADIUS":
            d.BD3(p10)                        # the centre
            d.BD3(p15)                        # the chord point
            d.BD(gv(dx, "leader_length", 0.0))
        else:
            d.BD3(p15)                        # the chord point
            d.BD3(p10)                        # the far chord point
            d.BD(gv(dx, "leader_length", 0.0))
        h.H(5, self.handle_of(self.doc.dimstyles, gv(dx, "dimstyle", "Standard")))  # the style
        h.H(5, self.handle_of(self.doc.block_records, gv(dx, "geometry", "")))  # the "*D" block

    def hatch(self, e, d, h):
        dx = e.dxf
        if self.r2004():
            g = e.gradient
            if g is None:
                # R2004: no gradient fill (flag, reserved, angle, shift, single colour, tint, no
                # colours, no name).
                d.BL(0)
                d.BL(0)
                d.BD(0.0)
                d.BD(0.0)
                d.BL(0)
                d.BD(0.0)
                d.BL(0)
                d.TV("")
            else:
                # R2004: the gradient fill: whether there is one, reserved, its angle (radians),
                # shift, one colour, tint, its colours (place and colour) and its name.
                d.BL(g.kind)
                d.BL(0)
                d.BD(math.radians(g.rotation))
                d.BD(g.centered)
                d.BL(g.one_color)
                d.BD(g.tint)
                d.BL(g.number_of_colors)
                for k in range(g.number_of_colors):
                    d.BD(float(k))            # the colour's place, as ezdxf gives it (463)
                    rgb = g.color1 if k == 0 else g.color2
                    d.full_color(0, (rgb[0] << 16) | (rgb[1] << 8) | rgb[2])
                d.TV(g.name)
        d.BD(list(gv(dx, "elevation", (0, 0, 0)))[2])  # the elevation
        d.BD3(gv(dx, "extrusion", (0, 0, 1)))
        d.TV(gv(dx, "pattern_name", "SOLID"))
        solid = gv(dx, "solid_fill", 1)
        d.B(solid)                            # solid fill
        d.B(gv(dx, "associative", 0))
        paths = list(e.paths)
        d.BL(len(paths))                      # the boundary paths
        sources = []
        derived = False
        for p in paths:
            flags = p.path_type_flags
            derived = derived or bool(flags & 4)
            d.BL(flags)                       # the path's flags (2: a polyline)
            if flags & 2:
                bulges = any(v[2] for v in p.vertices)
                d.B(bulges)                   # bulges follow the points
                d.B(p.is_closed)
                d.BL(len(p.vertices))
                for v in p.vertices:
                    d.RD2(v)
                    if bulges:
                        d.BD(v[2])
            else:
                d.BL(len(p.edges))            # the edges
                for edge in p.edges:
                    kind = edge.EDGE_TYPE
                    if kind == "LineEdge":
                        d.RC(1)
                        d.RD2(edge.start)
                        d.RD2(edge.end)
                    elif kind == "ArcEdge":
                        d.RC(2)
                        d.RD2(edge.center)
                        d.BD(edge.radius)
                        d.BD(math.radians(edge.start_angle))
                        d.BD(math.radians(edge.end_angle))
                        d.B(edge.ccw)
                    elif kind == "EllipseEdge":
                        d.RC(3)
                        d.RD2(edge.center)
                        d.RD2(edge.major_axis)  # the end of the major axis from the centre
                        d.BD(edge.ratio)
                        d.BD(math.radians(edge.start_angle))
                        d.BD(math.radians(edge.end_angle))
                        d.B(edge.ccw)
                    else:
                        d.RC(4)
                        d.BL(edge.degree)
                        d.B(edge.rational)
                        d.B(edge.periodic)
                        d.BL(len(edge.knot_values))
                        d.BL(len(edge.control_points))
                        for k in edge.knot_values:
                            d.BD(k)
                        for i, c in enumerate(edge.control_points):
                            d.RD2(c)
                            if edge.rational:
                                d.BD(edge.weights[i])
            d.BL(len(p.source_boundary_objects))  # the boundary objects, in the handles
            sources += [hexh(x) for x in p.source_boundary_objects]
        d.BS(gv(dx, "hatch_style", 0))        # (75)
        d.BS(gv(dx, "pattern_type", 1))       # (76)
        if not solid:
            d.BD(math.radians(gv(dx, "pattern_angle", 0.0)))
            d.BD(gv(dx, "pattern_scale", 1.0))
            d.B(gv(dx, "pattern_double", 0))
            lines = e.pattern.lines if e.pattern else []
            d.BS(len(lines))                  # the pattern lines
            for line in lines:
                d.BD(math.radians(line.angle))
                d.BD2(line.base_point)
                d.BD2(line.offset)
                d.BS(len(line.dash_length_items))
                for dash in line.dash_length_items:
                    d.BD(dash)
        if derived:
            d.BD(gv(dx, "pixel_size", 0.0))   # only with a derived boundary
        seeds = list(e.seeds)
        d.BL(len(seeds))                      # the seed points
        for s in seeds:
            d.RD2(s)
        for x in sources:
            h.H(4, x)                         # the boundary objects

    def object_bytes(self, e):
        t = e.dxftype()
        if t == "TABLE":
            kind = e.dxf.name.upper()
            table = {"BLOCK_RECORD": self.doc.block_records, "LAYER": self.doc.layers, "STYLE": self.doc.styles,
                     "LTYPE": self.doc.linetypes, "VIEW": self.doc.views, "UCS": self.doc.ucs,
                     "VPORT": self.doc.viewports, "APPID": self.doc.appids, "DIMSTYLE": self.doc.dimstyles}[kind]
            d, h = self.control(table, CONTROLS[kind], kind)
            return self.common(e, CONTROLS[kind], d, h)
        if t in ENTITY_KINDS:
            code, d, h = self.entity(e)
            return self.common(e, code, d, h, entity=True)
        code, d, h = self.layout_of(e)
        return self.common(e, code, d, h)

    # ---- the container ----------------------------------------------------------------------

    def header_variables(self):
        hd = self.doc.header
        d = Bits(self.version)
        if self.r2007():
            # R2007: the texts in the strings stream, the handles in their own stream.
            d.strings, d.handles = Bits(self.version), Bits(self.version)
        r2000 = self.r2000()
        pre = not r2000
        tbl = lambda name: hexh(getattr(self.doc, name).head.dxf.handle)
        root = self.doc.rootdict

        def dv(name, default):
            return hd.get(name, default)

        if self.r2013():
            d.BLL(0)                          # R2013: REQUIREDVERSIONS
        d.BD(412148564080.0)                  # unknown, its usual value
        d.BD(1.0)
        d.BD(1.0)
        d.BD(1.0)
        d.TV("m")                             # unknown texts
        d.TV("")
        d.TV("")
        d.TV("")
        d.BL(24)                              # unknown longs
        d.BL(0)
        if pre:
            d.BS(0)                           # R13, R14: unknown short
        if not self.r2004():
            d.H(5, 0)                         # before R2004: the current viewport entity header
        for name in ["$DIMASO", "$DIMSHO"]:
            d.B(dv(name, 1))
        if pre:
            d.B(0)                            # DIMSAV
        for name in ["$PLINEGEN", "$ORTHOMODE", "$REGENMODE", "$FILLMODE", "$QTEXTMODE", "$PSLTSCALE", "$LIMCHECK"]:
            d.B(dv(name, 0))
        if pre:
            d.B(dv("$BLIPMODE", 0))
        if self.r2004():
            d.B(0)                            # R2004: undocumented
        for name in ["$USRTIMER", "$SKPOLY", "$ANGDIR", "$SPLFRAME"]:
            d.B(dv(name, 0))
        if pre:
            d.B(dv("$ATTREQ", 1))
            d.B(dv("$ATTDIA", 0))
        d.B(dv("$MIRRTEXT", 0))
        d.B(dv("$WORLDVIEW", 1))
        if pre:
            d.B(0)                            # WIREFRAME
        d.B(dv("$TILEMODE", 1))
        d.B(dv("$PLIMCHECK", 0))
        d.B(dv("$VISRETAIN", 1))
        if pre:
            d.B(dv("$DELOBJ", 1))
        d.B(dv("$DISPSILH", 0))
        d.B(0)                                # PELLIPSE
        d.BS(dv("$PROXYGRAPHICS", 1))
        if pre:
            d.BS(dv("$DRAGMODE", 2))
        for name, default in [("$TREEDEPTH", 3020), ("$LUNITS", 2), ("$LUPREC", 4), ("$AUNITS", 0), ("$AUPREC", 0)]:
            d.BS(dv(name, default))
        if pre:
            d.BS(dv("$OSMODE", 0))
        d.BS(dv("$ATTMODE", 1))
        if pre:
            d.BS(dv("$COORDS", 1))
        d.BS(dv("$PDMODE", 0))
        if pre:
            d.BS(dv("$PICKSTYLE", 1))
        if self.r2004():
            for _ in range(3):
                d.BL(0)                       # R2004: three unknown longs
        for name, default in [("$USERI1", 0), ("$USERI2", 0), ("$USERI3", 0), ("$USERI4", 0), ("$USERI5", 0),
                              ("$SPLINESEGS", 8), ("$SURFU", 6), ("$SURFV", 6), ("$SURFTYPE", 6), ("$SURFTAB1", 6),
                              ("$SURFTAB2", 6), ("$SPLINETYPE", 6), ("$SHADEDGE", 3), ("$SHADEDIF", 70),
                              ("$UNITMODE", 0), ("$MAXACTVP", 64), ("$ISOLINES", 4), ("$CMLJUST", 0),
                              ("$TEXTQLTY", 50)]:
            d.BS(dv(name, default))
        for name, default in [("$LTSCALE", 1.0), ("$TEXTSIZE", 2.5), ("$TRACEWID", 1.0), ("$SKETCHINC", 1.0),
                              ("$FILLETRAD", 0.0), ("$THICKNESS", 0.0), ("$ANGBASE", 0.0), ("$PDSIZE", 0.0),
                              ("$PLINEWID", 0.0), ("$USERR1", 0.0), ("$USERR2", 0.0), ("$USERR3", 0.0),
                              ("$USERR4", 0.0), ("$USERR5", 0.0), ("$CHAMFERA", 0.0), ("$CHAMFERB", 0.0),
                              ("$CHAMFERC", 0.0), ("$CHAMFERD", 0.0), ("$FACETRES", 0.5), ("$CMLSCALE", 20.0),
                              ("$CELTSCALE", 1.0)]:
            d.BD(float(dv(name, default)))
        d.TV(dv("$MENU", "."))
        for name in ["$TDCREATE", "$TDUPDATE", "$TDINDWG", "$TDUSRTIMER"]:
            if name == "$TDINDWG" and self.r2004():
                for _ in range(3):
                    d.BL(0)                   # R2004: three more unknown longs
            t = float(dv(name, 0.0))
            days = math.floor(t)
            d.BL(int(days))                   # the day
            d.BL(int(round((t - days) * 86400000)))  # milliseconds into the day
        d.CMC(dv("$CECOLOR", 256))
        d.H(0, int(dv("$HANDSEED", "1"), 16), here=True)  # the next handle, in the data
        d.H(5, self.handle_of(self.doc.layers, dv("$CLAYER", "0")))
        d.H(5, self.handle_of(self.doc.styles, dv("$TEXTSTYLE", "Standard")))
        d.H(5, self.handle_of(self.doc.linetypes, dv("$CELTYPE", "ByLayer")))
        if self.r2007():
            d.H(5, 0)                         # R2007: $CMATERIAL
        d.H(5, self.handle_of(self.doc.dimstyles, dv("$DIMSTYLE", "Standard")))
        d.H(5, hexh(root["ACAD_MLINESTYLE"]["Standard"].dxf.handle))  # $CMLSTYLE
        if r2000:
            d.BD(float(dv("$PSVPSCALE", 0.0)))
        for space in ["$P", "$"]:
            d.BD3(dv(space + "INSBASE", (0, 0, 0)))
            d.BD3(dv(space + "EXTMIN", (1e20, 1e20, 1e20)))
            d.BD3(dv(space + "EXTMAX", (-1e20, -1e20, -1e20)))
            d.RD2(dv(space + "LIMMIN", (0, 0)))
            d.RD2(dv(space + "LIMMAX", (12, 9)))
            d.BD(float(dv(space + "ELEVATION", 0.0)))
            d.BD3(dv(space + "UCSORG", (0, 0, 0)))
            d.BD3(dv(space + "UCSXDIR", (1, 0, 0)))
            d.BD3(dv(space + "UCSYDIR", (0, 1, 0)))
            d.H(5, 0)                         # UCSNAME
            if r2000:
                d.H(5, 0)                     # UCSORTHOREF
                d.BS(0)                       # UCSORTHOVIEW
                d.H(5, 0)                     # UCSBASE
                for _ in range(6):
                    d.BD3((0, 0, 0))          # UCSORGTOP ... UCSORGBACK
        if r2000:
            d.TV(dv("$DIMPOST", ""))
            d.TV(dv("$DIMAPOST", ""))
        else:
            for name, default in [("$DIMTOL", 0), ("$DIMLIM", 0), ("$DIMTIH", 0), ("$DIMTOH", 0), ("$DIMSE1", 0),
                                  ("$DIMSE2", 0), ("$DIMALT", 0), ("$DIMTOFL", 1), ("$DIMSAH", 0), ("$DIMTIX", 0),
                                  ("$DIMSOXD", 0)]:
                d.B(dv(name, default))
            d.RC(dv("$DIMALTD", 3))
            d.RC(dv("$DIMZIN", 8))
            d.B(dv("$DIMSD1", 0))
            d.B(dv("$DIMSD2", 0))
            d.RC(dv("$DIMTOLJ", 0))
            d.RC(dv("$DIMJUST", 0))
            d.RC(dv("$DIMFIT", 3))
            d.B(dv("$DIMUPT", 0))
            d.RC(dv("$DIMTZIN", 8))
            d.RC(dv("$DIMALTZ", 0))
            d.RC(dv("$DIMALTTZ", 0))
            d.RC(dv("$DIMTAD", 1))
            for name, default in [("$DIMUNIT", 2), ("$DIMAUNIT", 0), ("$DIMDEC", 2), ("$DIMTDEC", 2),
                                  ("$DIMALTU", 2), ("$DIMALTTD", 3)]:
                d.BS(dv(name, default))
            d.H(5, self.handle_of(self.doc.styles, dv("$DIMTXSTY", "Standard")))
        for name, default in [("$DIMSCALE", 1.0), ("$DIMASZ", 2.5), ("$DIMEXO", 0.625), ("$DIMDLI", 3.75),
                              ("$DIMEXE", 1.25), ("$DIMRND", 0.0), ("$DIMDLE", 0.0), ("$DIMTP", 0.0), ("$DIMTM", 0.0)]:
            d.BD(float(dv(name, default)))
        if r2000:
            for name, default in [("$DIMTOL", 0), ("$DIMLIM", 0), ("$DIMTIH", 0), ("$DIMTOH", 0), ("$DIMSE1", 0),
                                  ("$DIMSE2", 0)]:
                d.B(dv(name, default))
            d.BS(dv("$DIMTAD", 1))
            d.BS(dv("$DIMZIN", 8))
            d.BS(dv("$DIMAZIN", 0))
            if self.r2007():
                d.BD(dv("$DIMFXL", 1.0))      # R2007: DIMFXL, DIMJOGANG, DIMTFILL, DIMTFILLCLR
                d.BD(dv("$DIMJOGANG", math.pi / 4))
                d.BS(dv("$DIMTFILL", 0))
                d.CMC(dv("$DIMTFILLCLR", 0))
        for name, default in [("$DIMTXT", 2.5), ("$DIMCEN", 2.5), ("$DIMTSZ", 0.0), ("$DIMALTF", 0.03937007874),
                              ("$DIMLFAC", 1.0), ("$DIMTVP", 0.0), ("$DIMTFAC", 1.0), ("$DIMGAP", 0.625)]:
            d.BD(float(dv(name, default)))
        if not r2000:
            d.TV(dv("$DIMPOST", ""))          # T: the texts and the arrow blocks by name
            d.TV(dv("$DIMAPOST", ""))
            d.TV(dv("$DIMBLK", ""))
            d.TV(dv("$DIMBLK1", ""))
            d.TV(dv("$DIMBLK2", ""))
        else:
            d.BD(float(dv("$DIMALTRND", 0.0)))
            d.B(dv("$DIMALT", 0))
            d.BS(dv("$DIMALTD", 3))
            for name, default in [("$DIMTOFL", 1), ("$DIMSAH", 0), ("$DIMTIX", 0), ("$DIMSOXD", 0)]:
                d.B(dv(name, default))
        for name in ["$DIMCLRD", "$DIMCLRE", "$DIMCLRT"]:
            d.CMC(dv(name, 0))
        if r2000:
            for name, default in [("$DIMADEC", 0), ("$DIMDEC", 2), ("$DIMTDEC", 2), ("$DIMALTU", 2),
                                  ("$DIMALTTD", 3), ("$DIMAUNIT", 0), ("$DIMFRAC", 0), ("$DIMLUNIT", 2),
                                  ("$DIMDSEP", 44), ("$DIMTMOVE", 0), ("$DIMJUST", 0)]:
                d.BS(dv(name, default))
            d.B(dv("$DIMSD1", 0))
            d.B(dv("$DIMSD2", 0))
            for name, default in [("$DIMTOLJ", 0), ("$DIMTZIN", 8), ("$DIMALTZ", 0), ("$DIMALTTZ", 0)]:
                d.BS(dv(name, default))
            d.B(dv("$DIMUPT", 0))
            d.BS(dv("$DIMATFIT", 3))
            if self.r2007():
                self.header_dimvars_later(d, dv)
            d.H(5, self.handle_of(self.doc.styles, dv("$DIMTXSTY", "Standard")))
            for _ in range(4):
                d.H(5, 0)                     # DIMLDRBLK, DIMBLK, DIMBLK1, DIMBLK2: the default arrows
            if self.r2007():
                for _ in range(3):
                    d.H(5, 0)                 # R2007: DIMLTYPE, DIMLTEX1, DIMLTEX2
            d.BS(dv("$DIMLWD", -2))
            d.BS(dv("$DIMLWE", -2))
        for name in ["block_records", "layers", "styles", "linetypes", "views", "ucs", "viewports", "appids",
                     "dimstyles"]:
            d.H(3, tbl(name))                 # the control objects
        if not self.r2007():
            d.H(3, 0)                         # up to R2004: the viewport entity headers' control
        d.H(5, hexh(root["ACAD_GROUP"].dxf.handle))
        d.H(5, hexh(root["ACAD_MLINESTYLE"].dxf.handle))
        d.H(3, hexh(root.dxf.handle))         # the named-object dictionary
        if r2000:
            d.BS(1)                           # TSTACKALIGN
            d.BS(70)                          # TSTACKSIZE
            d.TV(dv("$HYPERLINKBASE", ""))
            d.TV(dv("$STYLESHEET", ""))
            d.H(5, hexh(root["ACAD_LAYOUT"].dxf.handle))
            d.H(5, hexh(root["ACAD_PLOTSETTINGS"].dxf.handle))
            d.H(5, hexh(root["ACAD_PLOTSTYLENAME"].dxf.handle))
            if self.r2004():
                d.H(5, 0)                     # R2004: the materials and colours dictionaries (none)
                d.H(5, 0)
            if self.r2007():
                d.H(5, 0)                     # R2007: the visual styles dictionary (none)
            flags = weight_index(dv("$CELWEIGHT", -1))
            flags |= (dv("$ENDCAPS", 0) & 3) << 5
            flags |= (dv("$JOINSTYLE", 0) & 3) << 7
            flags |= 0 if dv("$LWDISPLAY", 0) else 0x200
            flags |= 0 if dv("$XEDIT", 1) else 0x400
            flags |= 0x800 if dv("$EXTNAMES", 1) else 0
            flags |= 0x2000 if dv("$PSTYLEMODE", 1) else 0
            flags |= 0x4000 if dv("$OLESTARTUP", 0) else 0
            d.BL(flags)                       # CELWEIGHT, ENDCAPS, JOINSTYLE, LWDISPLAY, XEDIT ...
            d.BS(dv("$INSUNITS", 0))
            d.BS(dv("$CEPSNTYPE", 0))
            d.TV(dv("$FINGERPRINTGUID", ""))
            d.TV(dv("$VERSIONGUID", ""))
        if self.r2004():
            # SORTENTS, INDEXCTL, HIDETEXT, XCLIPFRAME, DIMASSOC, HALOGAP, OBSCUREDCOLOR,
            # INTERSECTIONCOLOR, OBSCUREDLTYPE, INTERSECTIONDISPLAY, PROJECTNAME.
            for v in (127, 0, 1, 0, 2, 0):
                d.RC(v)
            d.BS(257)
            d.BS(257)
            d.RC(0)
            d.RC(0)
            d.TV("")
        d.H(5, self.handle_of(self.doc.block_records, "*Paper_Space"))
        d.H(5, self.handle_of(self.doc.block_records, "*Model_Space"))
        d.H(5, self.handle_of(self.doc.linetypes, "ByLayer"))
        d.H(5, self.handle_of(self.doc.linetypes, "ByBlock"))
        d.H(5, self.handle_of(self.doc.linetypes, "Continuous"))
        if self.r2007():
            self.header_tail_later(d)
        if self.version != R13:
            for _ in range(4):
                d.BS(0)                       # R14 and later: four unknown shorts
        if self.r2007():
            return self.frame_later(d)
        return d.bytes()

    def classes(self):
        d = Bits(self.version)
        if self.r2007():
            d.strings = Bits(self.version)    # R2007: the texts in the strings stream
        kinds = CLASS_KINDS + ([TABLE_CLASS] if self.tables else [])
        if self.r2004():
            d.BS(500 + len(kinds) - 1)        # R2004: the largest class number, 0, 0, a set bit
            d.RC(0)
            d.RC(0)
            d.B(1)
        for i, kind in enumerate(kinds):
            dxf, cpp, app = kind[:3]
            d.BS(500 + i)                     # the class number
            d.BS(0)                           # the proxy flags
            d.TV(app)                         # the application
            d.TV(cpp)                         # the C++ class name
            d.TV(dxf)                         # the record name
            d.B(0)                            # was a zombie
            d.BS(kind[3] if len(kind) > 3 else 0x1F3)  # an entity (0x1F2) or object (0x1F3) class
            if self.r2004():
                for v in (1, 25, 0, 0, 0):    # R2004: the objects' count, version, maintenance, two unknown
                    d.BL(v)
        if self.r2007():
            return self.frame_later(d)
        return d.bytes()

    def write_r2004(self, security=0, beside=()):
        """R2004: the sections of the paged container. The header variables and the classes are
        framed as R2000 frames them; the objects' section opens with 0x0DCA and the object map
        counts its offsets from that section's start."""
        framed = []
        for body, begin, end in ((self.header_variables(), "CF7B1F23FDDE38A95F7C68B84E6D335F", "3084E0DC0221C756A0839747B192CCA0"),
                                 (self.classes(), "8DA1C4B8C4A9F8C5C0DCF45FE7CFB68A", "725E3B473B56073A3F230BA018304975")):
            size = struct.pack("<I", len(body))
            framed.append(bytes.fromhex(begin) + size + body + struct.pack("<H", crc16(size + body, 0xC0C1)) + bytes.fromhex(end))
        objects = bytearray(struct.pack("<I", 0x0DCA))
        entries = []
        for e in sorted(self.db.values(), key=lambda x: int(x.dxf.handle, 16)):
            if self.skipped(e):
                continue
            data = self.object_bytes(e)
            ms = Bits(self.version)
            ms.MS(len(data))
            chunk = ms.bytes() + data
            entries.append((int(e.dxf.handle, 16), len(objects)))
            objects += chunk + struct.pack("<H", crc16(chunk, 0xC0C1))
        handles = bytearray()
        last_h, last_loc = 0, 0
        pages, page = [], Bits(self.version)
        for handle, loc in entries:
            pair = Bits(self.version)
            pair.MC(handle - last_h)
            pair.MC(loc - last_loc)
            if len(page.bytes()) + len(pair.bytes()) > 2030:
                pages.append(page.bytes())
                page = Bits(self.version)
            page.extend(pair)
            last_h, last_loc = handle, loc
        pages.append(page.bytes())
        pages.append(b"")
        for p in pages:
            head = struct.pack(">H", len(p) + 2) + p
            handles += head + struct.pack(">H", crc16(head, 0xC0C1))
        sections = [("AcDb:Header", framed[0]), ("AcDb:Classes", framed[1]), ("AcDb:SummaryInfo", summary_section(self.doc))]
        sections += list(beside)              # the sections beside the drawing's, when given
        sections += [("AcDb:Handles", bytes(handles)), ("AcDb:AcDbObjects", bytes(objects))]
        return paged_container(self.version, sections, security=security)

    def write(self, beside=()):
        """The file; beside, the sections beside the drawing's: R2004 [(name, bytes)] in the paged
        container, R2000 the template (locator 4) and the auxiliary header (locator 5) by name."""
        version = self.version
        if version == R2004:
            return self.write_r2004(beside=beside)
        if self.r2007():
            return self.write_later()
        sections = {0: self.header_variables(), 1: self.classes()}
        sentinels = {
            0: (bytes.fromhex("CF7B1F23FDDE38A95F7C68B84E6D335F"), bytes.fromhex("3084E0DC0221C756A0839747B192CCA0")),
            1: (bytes.fromhex("8DA1C4B8C4A9F8C5C0DCF45FE7CFB68A"), bytes.fromhex("725E3B473B56073A3F230BA018304975")),
        }
        n_locators = 6 if version == R2000 else 5
        header_size = 0x19 + 9 * n_locators + 2 + 16
        out = bytearray(header_size)
        locators = {}
        for k in (0, 1):
            begin, end = sentinels[k]
            body = sections[k]
            size = struct.pack("<I", len(body))
            crc = crc16(size + body, 0xC0C1)
            chunk = begin + size + body + struct.pack("<H", crc) + end
            locators[k] = (len(out), len(chunk))
            out += chunk
        # The objects, each its size (MS), its bytes and its CRC.
        entries = []
        for e in sorted(self.db.values(), key=lambda x: int(x.dxf.handle, 16)):
            if self.skipped(e):
                continue
            data = self.object_bytes(e)
            ms = Bits(version)
            ms.MS(len(data))
            chunk = ms.bytes() + data
            entries.append((int(e.dxf.handle, 16), len(out)))
            out += chunk + struct.pack("<H", crc16(chunk, 0xC0C1))
        # The object map: pages of at most 2032 bytes, each its big-endian size (of the pairs
        # and the CRC), pairs of handle and location offsets (MC), its big-endian CRC; an
        # empty page ends it.
        map_start = len(out)
        last_h, last_loc = 0, 0
        pages, page = [], Bits(version)
        for handle, loc in entries:
            pair = Bits(version)
            pair.MC(handle - last_h)
            pair.MC(loc - last_loc)
            if len(page.bytes()) + len(pair.bytes()) > 2030:
                pages.append(page.bytes())
                page = Bits(version)
            page.extend(pair)
            last_h, last_loc = handle, loc
        pages.append(page.bytes())
        pages.append(b"")
        for p in pages:
            head = struct.pack(">H", len(p) + 2) + p
            out += head + struct.pack(">H", crc16(head, 0xC0C1))
        locators[2] = (map_start, len(out) - map_start)
        # The second header, with the part the reader checks: its sentinels and size around the
        # file header's locators.
        body = struct.pack("<I", len(out)) + version.encode() + bytes(5)
        body += bytes([3]) + b"".join(struct.pack("<BII", k, *locators[k]) for k in range(3))
        body += struct.pack("<H", crc16(body, 0xC0C1))
        second = (bytes.fromhex("D47B21CE28939FBF53244009123CAA01") + struct.pack("<I", len(body)) + body +
                  bytes.fromhex("2B84DE31D76C6040ACDBBFF6EDC355FE"))
        locators[3] = (len(out), len(second))
        out += second
        located = dict(beside)
        locators[4] = (0, 0)                  # no measurement section
        if "AcDb:Template" in located:
            locators[4] = (len(out), len(located["AcDb:Template"]))  # the template with the measurement
            out += located["AcDb:Template"]
        if version == R2000:
            locators[5] = (0, 0)              # no auxiliary header
            if "AcDb:AuxHeader" in located:
                locators[5] = (len(out), len(located["AcDb:AuxHeader"]))  # the auxiliary header
                out += located["AcDb:AuxHeader"]
        # The file header: version, five zeros, the maintenance version, 1, no preview, the
        # application's bytes, code page 30 (ANSI_1252), the locators, the CRC (XOR-ed by the
        # locators' count) and the sentinel.
        head = bytearray(version.encode() + bytes(5) + bytes([0 if version == R13 else 6, 1]))
        head += struct.pack("<I", 0)          # the preview's address: none
        head += bytes([0, 0])                 # the application's version bytes
        head += struct.pack("<H", 30)         # the code page
        head += struct.pack("<I", n_locators)
        for k in range(n_locators):
            head += struct.pack("<BII", k, *locators[k])
        mask = {3: 0xA598, 4: 0x8101, 5: 0x3CC4, 6: 0x8461}[n_locators]
        head += struct.pack("<H", crc16(head, 0) ^ mask)
        head += bytes.fromhex("95A04E2899821AE55E41E05F9D3A4D00")
        assert len(head) == header_size
        out[0:header_size] = head
        return bytes(out)

    # ---- R2010, R2013 and R2018 ---------------------------------------------------------------
    # The object layout of R2007 and later (the description's chapters on the R2007 objects and
    # the per-version additions), in R2004's paged container.

    def common_later(self, e, type_code, data, handles, entity):
        """An object of R2007 and later. R2010 and later: the size in bits of the handle stream
        (UMC) and the type (OT); R2007: the type (BS) and the size in bits of data and strings
        (RL). Then the handle, the extended data, the common data and the object's data; the
        strings stream closes the data (its texts, their size, a flag bit); the handle stream
        (owner, reactors, extension dictionary, the object's handles) follows to the end."""
        v = self.version
        body = Bits(v)
        body.H(0, hexh(e.dxf.handle))         # the object's own handle
        body.BS(0)                            # no extended data
        reactors = [hexh(r) for r in (e.reactors.get() if e.reactors else [])]
        xdic = hexh(e.extension_dict.handle) if e.has_extension_dict else 0
        hs = Bits(v)
        if entity:
            body.extend(data)
            hs.extend(handles)
        else:
            body.BL(len(reactors))            # the number of reactors
            body.B(xdic == 0)                 # the extension dictionary is missing
            if self.r2013():
                body.B(0)                     # R2013: no data in the data store
            body.extend(data)
            hs.H(4, hexh(e.dxf.owner) if e.dxf.owner else self.owner_of(e))  # the owner
            for r in reactors:
                hs.H(4, r)                    # the reactors
            if xdic:
                hs.H(3, xdic)                 # the extension dictionary
            hs.extend(handles)
        main = Bits(v)
        main.bits = list(body.bits)
        main.string_stream(body.strings if body.strings is not None else Bits(v))
        out = Bits(v)
        t = Bits(v)
        if self.r2010():
            t.OT(type_code)
            # The handle stream takes the last byte's spare bits.
            bits = hs.pos()
            for _ in range(8):
                mc = Bits(v)
                mc.UMC(bits)
                front = mc.pos() + t.pos() + main.pos()
                want = (front + hs.pos() + 7) // 8 * 8 - front
                if want == bits:
                    break
                bits = want
            out.UMC(bits)
            out.extend(t)
        else:
            t.BS(type_code)
            out.extend(t)
            out.RL(t.pos() + 32 + main.pos())
        out.bits.extend(main.bits)
        out.bits.extend(hs.bits)
        return out.bytes()

    def frame_later(self, d):
        """The header variables or classes of R2007 and later: the size in bits of the data and
        the strings (from the section data's first bit, the size included), the data, the
        strings stream, then the handles."""
        v = self.version
        main = Bits(v)
        main.bits = list(d.bits)
        main.string_stream(d.strings if d.strings is not None else Bits(v))
        out = Bits(v)
        out.RL(32 + main.pos())
        out.bits.extend(main.bits)
        if d.handles is not None:
            out.bits.extend(d.handles.bits)
        return out.bytes()

    def default_lighting(self, d):
        if self.r2007():
            d.B(1)                            # R2007: the default lights are on
            d.RC(1)                           # the default lighting type
            d.BD(0.0)                         # brightness
            d.BD(0.0)                         # contrast
            d.CMC(250)                        # the ambient colour

    def dimstyle_later(self, d, g):
        d.BS(g("dimtfill", 0))                # R2007: DIMTFILL
        d.CMC(g("dimtfillclr", 0))            # DIMTFILLCLR
        d.BD(g("dimfxl", 1.0))                # DIMFXL
        d.B(g("dimfxlon", 0))                 # DIMFXLON
        d.BD(g("dimjogang", math.pi / 4))     # DIMJOGANG
        if self.r2010():
            d.B(0)                            # R2010: DIMTXTDIRECTION
            d.BD(0.0)                         # DIMALTMZF
            d.TV("")                          # DIMALTMZS
            d.BD(0.0)                         # DIMMZF
            d.TV("")                          # DIMMZS

    def header_dimvars_later(self, d, dv):
        d.B(dv("$DIMFXLON", 0))               # R2007: DIMFXLON
        if self.r2010():
            d.B(0)                            # R2010: DIMTXTDIRECTION, DIMALTMZF, DIMALTMZS, DIMMZF, DIMMZS
            d.BD(0.0)
            d.TV("")
            d.BD(0.0)
            d.TV("")

    def header_tail_later(self, d):
        d.B(0)                                # R2007: CAMERADISPLAY
        d.BL(0)                               # unknown
        d.BL(0)
        d.BD(0.0)
        for v in (2.0, 6.0, 2.0, 50.0, 0.0):
            d.BD(v)                           # STEPSPERSEC, STEPSIZE, 3DDWFPREC, LENSLENGTH, CAMERAHEIGHT
        d.RC(1)                               # SOLIDHIST
        d.RC(1)                               # SHOWHIST
        for v in (0.25, 4.0, math.pi / 2, math.pi / 2, 0.0, 0.0):
            d.BD(v)                           # PSOLWIDTH, PSOLHEIGHT, LOFTANG1, LOFTANG2, LOFTMAG1, LOFTMAG2
        d.BS(7)                               # LOFTPARAM
        d.RC(1)                               # LOFTNORMALS
        for v in (37.795, -122.394, 0.0):
            d.BD(v)                           # LATITUDE, LONGITUDE, NORTHDIRECTION
        d.BL(-8000)                           # TIMEZONE
        for v in (1, 1, 2, 2):
            d.RC(v)                           # LIGHTGLYPHDISPLAY, TILEMODELIGHTSYNCH, DWFFRAME, DGNFRAME
        d.B(0)                                # unknown
        d.CMC(1)                              # INTERFERECOLOR
        for _ in range(3):
            d.H(5, 0)                         # INTERFEREOBJVS, INTERFEREVPVS, DRAGVS
        d.RC(0)                               # CSHADOW
        d.BD(0.0)                             # SHADOWPLANELOCATION

    def mtext_r2018(self, e, d, h, direction):
        """R2018: a text that is not annotative repeats its frame and gives its columns."""
        dx = e.dxf
        d.B(1)                                # not annotative: the frame follows
        d.BS(0)                               # its version
        d.B(0)                                # the default flag
        h.H(5, 0)                             # the registered application
        d.BL(gv(dx, "attachment_point", 1))
        d.BD3(direction)                      # the X axis
        d.BD3(gv(dx, "insert", (0, 0, 0)))    # the insertion point
        d.BD(gv(dx, "width", 0.0))            # the rectangle's width and height
        d.BD(gv(dx, "rect_height", 0.0))
        d.BD(gv(dx, "rect_width", 0.0))       # the extents' width and height
        d.BD(gv(dx, "rect_height", 0.0))
        d.BS(0)                               # no columns

    def framed_later(self, body, begin, end):
        """A section framed by its sentinels: the size (R2013: and a zero high size), the data,
        the CRC of both and the end sentinel."""
        size = struct.pack("<I", len(body))
        if self.r2013():
            size += struct.pack("<I", 0)
        return bytes.fromhex(begin) + size + body + struct.pack("<H", crc16(size + body, 0xC0C1)) + bytes.fromhex(end)

    def write_later(self):
        """R2010, R2013 and R2018: the sections of R2004's paged container."""
        framed = [self.framed_later(self.header_variables(), "CF7B1F23FDDE38A95F7C68B84E6D335F",
                                    "3084E0DC0221C756A0839747B192CCA0"),
                  self.framed_later(self.classes(), "8DA1C4B8C4A9F8C5C0DCF45FE7CFB68A",
                                    "725E3B473B56073A3F230BA018304975")]
        objects = bytearray(struct.pack("<I", 0x0DCA))
        entries = []
        for e in sorted(self.db.values(), key=lambda x: int(x.dxf.handle, 16)):
            if self.skipped(e):
                continue
            data = self.object_bytes(e)
            ms = Bits(self.version)
            ms.MS(len(data))
            chunk = ms.bytes() + data
            entries.append((int(e.dxf.handle, 16), len(objects)))
            objects += chunk + struct.pack("<H", crc16(chunk, 0xC0C1))
        handles = bytearray()
        last_h, last_loc = 0, 0
        pages, page = [], Bits(self.version)
        for handle, loc in entries:
            pair = Bits(self.version)
            pair.MC(handle - last_h)
            pair.MC(loc - last_loc)
            if len(page.bytes()) + len(pair.bytes()) > 2030:
                pages.append(page.bytes())
                page = Bits(self.version)
            page.extend(pair)
            last_h, last_loc = handle, loc
        pages.append(page.bytes())
        pages.append(b"")
        for p in pages:
            head = struct.pack(">H", len(p) + 2) + p
            handles += head + struct.pack(">H", crc16(head, 0xC0C1))
        sections = [("AcDb:Header", framed[0]), ("AcDb:Classes", framed[1]),
                    ("AcDb:SummaryInfo", summary_section(self.doc, unicode=self.version == R2007)),
                    ("AcDb:Handles", bytes(handles)), ("AcDb:AcDbObjects", bytes(objects))]
        if self.version == R2007:
            return r2007_container(sections)
        if self.sab:
            sections.append(("AcDb:AcDsPrototype_1b", self.data_store()))
        return paged_container(self.version, sections)

    def data_store(self):
        """R2013: the data store of the modeler entities' SAB. The file header (0x80 bytes: its
        signature, size, two 2s, two 0s, the segment index's offset, 0, the number of segments,
        the schema index's, data index's, search and previous save's segments, the store's size),
        then the segments, each its header (0xD5AC, the 6-byte name, its number, 0, its size, 0,
        the revision, three 0s, eight 0x55) and data: the segment index (offset and size of each
        segment), the data index (the count, 0, then segment, offset and schema of each record),
        the data ("_data_": each record its size and its bytes) and the search segment (the count,
        then the owning entity's handle (RLL) and the record of each)."""
        records = sorted(self.sab.items())

        def segment(number, name, data):
            head = struct.pack("<H", 0xD5AC) + name.encode("ascii")[:6].ljust(6, b"\0")
            head += struct.pack("<8I", number, 0, 48 + len(data), 0, 1, 0, 0, 0) + b"\x55" * 8
            return head + data

        data, offsets = b"", []
        for _, b in records:
            offsets.append(len(data))
            data += struct.pack("<I", len(b)) + b
        datidx = struct.pack("<II", len(records), 0) + b"".join(struct.pack("<III", 2, o, 0) for o in offsets)
        search = struct.pack("<I", len(records)) + b"".join(struct.pack("<QI", h, i) for i, (h, _) in enumerate(records))
        body = [segment(1, "datidx", datidx), segment(2, "_data_", data), segment(3, "search", search)]
        index_size = 48 + 8 * 4
        at = [0x80, 0x80 + index_size]
        for seg in body[:-1]:
            at.append(at[-1] + len(seg))
        sizes = [index_size] + [len(seg) for seg in body]
        index = segment(0, "segidx", b"".join(struct.pack("<II", a, n) for a, n in zip(at, sizes)))
        total = 0x80 + len(index) + sum(len(seg) for seg in body)
        head = struct.pack("<14I", 0xD5AC, 0x80, 2, 2, 0, 0, 0x80 + 48, 0, 4, 0, 1, 3, 0, total).ljust(0x80, b"\0")
        return head + index + b"".join(body)


# ---- reading an R2004 file back: an independent check of the program's DWG writer ---------


def r2004_decompress(src, size):
    """The R2004 decompression of src into at most size bytes, every opcode form of the
    description (the forms 0x10 to 0x1F included); raises ValueError on a broken stream."""
    out = bytearray()
    i = 0

    def byte():
        nonlocal i
        if i >= len(src):
            raise ValueError("the stream ends inside an opcode")
        i += 1
        return src[i - 1]

    def literal_count():
        nonlocal i
        b = src[i] if i < len(src) else 0x11
        if b >= 0x10:
            return 0
        i += 1
        if b:
            return b + 3
        n = 0x0F
        b = byte()
        while b == 0:
            n += 0xFF
            b = byte()
        return n + b + 3

    def long_count():
        b = byte()
        if b:
            return b
        n = 0xFF
        b = byte()
        while b == 0:
            n += 0xFF
            b = byte()
        return n + b

    def copy_literal(n):
        nonlocal i
        if i + n > len(src):
            raise ValueError("a literal run passes the stream's end")
        out.extend(src[i:i + n])
        i += n

    copy_literal(literal_count())
    while True:
        op = byte()
        if op == 0x11:
            break
        if op < 0x10:
            raise ValueError("opcode 0x%02X where a match must stand" % op)
        if op >= 0x40:
            length = (op >> 4) - 1
            offset = (byte() << 2) | ((op & 0x0C) >> 2)
            lit = op & 3
        else:
            if op >= 0x21:
                length = op - 0x1E
            elif op == 0x20:
                length = long_count() + 0x21
            elif op == 0x10:
                length = long_count() + 9
            else:
                length = (op & 0x0F) + 2
            a, b = byte(), byte()
            offset = (a >> 2) | (b << 6)
            lit = a & 3
            if op < 0x20:
                offset += 0x3FFF
        if offset + 1 > len(out):
            raise ValueError("a match reaches before the data's start")
        start = len(out) - offset - 1
        for k in range(length):
            out.append(out[start + k])
        copy_literal(lit if lit else literal_count())
        if len(out) > size:
            raise ValueError("the data passes its size")
    return bytes(out)


def read_r2004(data):
    """The sections of an R2004 file {name: bytes} with the list of what did not hold (the
    file header's id and CRC32, the page types, every checksum, every page's size)."""
    errors = []
    mask = header_mask()
    block = bytes(b ^ m for b, m in zip(data[0x80:0xEC], mask))
    if block[:11] != b"AcFssFcAJMB":
        errors.append("the file header's block has no file id")
    if zlib.crc32(block[:0x68] + bytes(4)) != struct.unpack_from("<I", block, 0x68)[0]:
        errors.append("the file header's CRC32")
    page_map_at = struct.unpack_from("<Q", block, 0x54)[0] + 0x100
    section_map_id = struct.unpack_from("<I", block, 0x5C)[0]

    def system(at, kind, name):
        t, size, packed, comp, total = struct.unpack_from("<IIIII", data, at)
        if t != kind:
            errors.append("the %s's page type" % name)
        body = data[at + 0x14:at + 0x14 + packed]
        if page_checksum(page_checksum(0, struct.pack("<IIIII", t, size, packed, comp, 0)), body) != total:
            errors.append("the %s's checksum" % name)
        plain = r2004_decompress(body, size) if comp == 2 else body
        if len(plain) != size:
            errors.append("the %s's size" % name)
        return plain

    pmap = system(page_map_at, 0x41630E3B, "page map")
    where, address = {}, 0x100
    for k in range(0, len(pmap) - 7, 8):
        number, size = struct.unpack_from("<iI", pmap, k)
        where[number] = address
        address += size
    smap = system(where[section_map_id], 0x4163003B, "section map")
    count = struct.unpack_from("<I", smap, 0)[0]
    k, sections = 20, {}
    for _ in range(count):
        size, pages, _largest, _one, compressed, sid, _enc = struct.unpack_from("<QIIIIII", smap, k)
        name = smap[k + 32:k + 96].split(b"\0")[0].decode("latin-1")
        k += 0x60
        buf = bytearray(size)
        for _ in range(pages):
            number, packed, start = struct.unpack_from("<IIQ", smap, k)
            k += 16
            at = where[number]
            words = struct.unpack_from("<8I", data, at)
            head = [w ^ 0x4164536B ^ (at & 0xFFFFFFFF) for w in words]
            if head[0] != 0x4163043B or head[1] != sid or head[2] != packed or head[4] != start:
                errors.append("the header of page %d of %s" % (number, name))
            body = data[at + 0x20:at + 0x20 + packed]
            if page_checksum(0, body) != head[6]:
                errors.append("the data checksum of page %d of %s" % (number, name))
            zeroed = struct.pack("<8I", *(head[:5] + [0] + head[6:]))
            if page_checksum(head[6], zeroed) != head[5]:
                errors.append("the header checksum of page %d of %s" % (number, name))
            plain = r2004_decompress(body, head[3]) if compressed == 2 else body
            if len(plain) != head[3]:
                errors.append("the size of page %d of %s" % (number, name))
            take = min(len(plain), size - start)
            buf[start:start + take] = plain[:take]
        if name:
            sections[name] = bytes(buf)
    return sections, errors


def summary_texts(section, unicode=False):
    """The eight texts that open the drawing's properties (a 16-bit length with the zero; R2007
    and later in UTF-16 units, which the files of R2010 to R2018 this script writes keep in
    cp1252: a section whose texts do not close with a zero unit is read so)."""
    if unicode:
        try:
            texts, k = [], 0
            for _ in range(8):
                n = struct.unpack_from("<H", section, k)[0]
                raw = section[k + 2:k + 2 + 2 * n]
                if len(raw) != 2 * n or (n and raw[-2:] != b"\0\0"):
                    raise ValueError("no UTF-16 text")
                texts.append(raw.decode("utf-16-le").rstrip("\0"))
                k += 2 + 2 * n
            return texts
        except (ValueError, struct.error, UnicodeDecodeError):
            pass
    texts, k = [], 0
    for _ in range(8):
        n = struct.unpack_from("<H", section, k)[0]
        texts.append(section[k + 2:k + 2 + n].rstrip(b"\0").decode("cp1252", "replace"))
        k += 2 + n
    return texts


def check_r2004(path):
    """Prints "ZDRESULT " and the JSON of what the file holds: the sections and their sizes,
    the properties' texts, the objects' opening word and the errors found."""
    import json
    with open(path, "rb") as f:
        data = f.read()
    result = {"version": data[:6].decode("latin-1")}
    try:
        sections, errors = read_r2004(data)
        result["sections"] = {name: len(b) for name, b in sections.items()}
        if "AcDb:SummaryInfo" in sections:
            result["summary"] = summary_texts(sections["AcDb:SummaryInfo"], data[:6] >= b"AC1021")
        objects = sections.get("AcDb:AcDbObjects", b"")
        result["objects_word"] = struct.unpack_from("<H", objects, 0)[0] if len(objects) >= 2 else None
        header = sections.get("AcDb:Header", b"")
        result["header_sentinel"] = header[:16].hex()
        result["errors"] = errors
    except (ValueError, KeyError, struct.error, IndexError) as e:
        result["errors"] = ["the file cannot be read: %s" % e]
    print("ZDRESULT " + json.dumps(result, sort_keys=True))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--check-r2004":
        check_r2004(sys.argv[2])
        return
    # --only STEM,STEM writes only the drawings named (the other files keep their bytes).
    args = sys.argv[1:]
    only = None
    if len(args) >= 2 and args[0] == "--only":
        only = set(args[1].split(","))
        args = args[2:]
    folder = args[0] if args else "tests/fixtures/dwg"
    os.makedirs(folder, exist_ok=True)
    if only is None:
        write_handmade(folder)
    for build_doc, stem, versions in DRAWINGS:
        if only is not None and stem not in only:
            continue
        doc = build_doc()
        doc.saveas(os.path.join(folder, stem + ".dxf"))
        for version in versions:
            name = "%s_%s.dwg" % (stem, {R13: "r13", R14: "r14", R2000: "r2000", R2004: "r2004", R2007: "r2007", R2010: "r2010",
                                         R2013: "r2013", R2018: "r2018"}[version])
            writer = Writer(doc, version)
            writer.mview = stem == "viewports"
            writer.tables = stem == "tables"
            if stem == "solids":
                writer.sab = solids_sab(doc)
            with open(os.path.join(folder, name), "wb") as f:
                f.write(writer.write())
    if only is None or "records" in only:
        # The records drawing: true colours and their names, a transparency, the layout's R2004
        # fields, and the sections beside the drawing's.
        doc = build_records()
        doc.saveas(os.path.join(folder, "records.dxf"))
        add_colour_names(os.path.join(folder, "records.dxf"))
        for version, name in [(R2000, "records_r2000.dwg"), (R2004, "records_r2004.dwg")]:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(Writer(doc, version).write(beside=records_sections(version, doc)))
    if only is None:
        # An R12 drawing's opening bytes: the reader names the version and refuses it.
        with open(os.path.join(folder, "r12_header.dwg"), "wb") as f:
            f.write(b"AC1009" + bytes(64))


DRAWINGS = [(build_entities, "entities", (R13, R14, R2000, R2004, R2007, R2010, R2013, R2018)),
            (build_walls, "walls", (R2000, R2004, R2007, R2010, R2013, R2018)),
            (build_strings, "strings", (R2007, R2010, R2013, R2018)),
            (build_solids, "solids", (R2013, R2018)),
            (build_annotations, "annotations", (R13, R14, R2000, R2004, R2007, R2010, R2013, R2018)),
            (build_fills, "fills", (R2004, R2007, R2018)),
            (build_viewports, "viewports", (R13, R14, R2000)),
            (build_tables, "tables", (R2004, R2007)),
            (build_oles, "oles", (R14, R2000, R2004))]


def write_handmade(folder):
    doc = build()
    doc.saveas(os.path.join(folder, "twin_r2000.dxf"))
    for version, name in [(R13, "handmade_r13.dwg"), (R14, "handmade_r14.dwg"), (R2000, "handmade_r2000.dwg"),
                          (R2004, "handmade_r2004.dwg"), (R2007, "handmade_r2007.dwg"), (R2010, "handmade_r2010.dwg"), (R2013, "handmade_r2013.dwg"),
                          (R2018, "handmade_r2018.dwg")]:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(Writer(doc, version).write())
    # A protected R2004 drawing: the security flags of its file header are set.
    with open(os.path.join(folder, "protected_r2004.dwg"), "wb") as f:
        f.write(Writer(doc, R2004).write_r2004(security=1))


if __name__ == "__main__":
    main()
