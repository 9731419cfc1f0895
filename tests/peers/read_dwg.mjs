// Reads DWG files with the two independent readers the tests check the program's DWG against,
// LibreDWG and libdxfrw (their WebAssembly builds from npm), and prints one JSON line a file
// and reader: whether it read, its error flags, and the model space's entities counted by kind.
//   node read_dwg.mjs PEERS_DIR FILE...     (PEERS_DIR: where `npm install` put node_modules)
// Each line: "ZDPEER peer=P read=0|1 error=E flags=A,B groups=N thumbnail=KIND:BYTES|none
//   entities=KIND:n,KIND:n file=PATH"
// (the file last, as it may hold spaces).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [peersDir, ...files] = process.argv.slice(2);
if (!peersDir || files.length === 0) {
    console.error('usage: node read_dwg.mjs PEERS_DIR FILE...');
    process.exit(2);
}
const modules = path.join(path.resolve(peersDir), 'node_modules', '@mlightcad');

// LibreDWG's error bits (its manual's list); from CLASSESNOTFOUND on an error is critical.
const kLibredwgErrors = ['WRONGCRC', 'NOTYETSUPPORTED', 'UNHANDLEDCLASS', 'INVALIDTYPE', 'INVALIDHANDLE',
    'INVALIDEED', 'VALUEOUTOFBOUNDS', 'CLASSESNOTFOUND', 'SECTIONNOTFOUND', 'PAGENOTFOUND', 'INTERNALERROR',
    'INVALIDDWG', 'IOERROR', 'OUTOFMEM'];
const flagNames = (bits) => kLibredwgErrors.filter((_, i) => bits & (1 << i));

// LibreDWG: its own read (error bits as it gives them) and the wrapper's model-space entities;
// the groups are counted among the objects.
async function libredwgReader() {
    const wasmDir = path.join(modules, 'libredwg-web', 'wasm');
    const { LibreDwg } = await import(pathToFileURL(path.join(modules, 'libredwg-web', 'dist',
        'libredwg-web.js')).href);
    const lib = await LibreDwg.create(wasmDir + '/');
    const raw = LibreDwg.instance ?? lib;
    return (bytes) => {
        const name = 'peer.dwg';
        raw.FS.writeFile(name, bytes);
        let result;
        try {
            result = raw.dwg_read_file(name);
        } finally {
            raw.FS.unlink(name);
        }
        const out = { peer: 'libredwg', error: result.error, flags: flagNames(result.error), entities: {},
            groups: 0 };
        out.read = !!result.data && lib.dwg_get_num_objects(result.data) > 0;
        if (!out.read) {
            return out;
        }
        out.version = lib.dwg_get_version_type(result.data)?.name;
        const objects = lib.dwg_get_num_objects(result.data);
        for (let i = 0; i < objects; ++i) {
            const obj = lib.dwg_get_object(result.data, i);
            if (obj && lib.dwg_object_get_dxfname(obj) === 'GROUP') {
                ++out.groups;
            }
        }
        // The preview picture: its kind (2 BMP, 6 PNG) and size.
        try {
            const picture = lib.dwg_bmp(result.data);
            out.thumbnail = picture && picture.data && picture.data.length ? `${picture.type}:${picture.data.length}` : 'none';
        } catch (e) {
            out.thumbnail = 'none';
        }
        const db = lib.convert(result.data);
        for (const e of db.entities) {
            out.entities[e.type] = (out.entities[e.type] ?? 0) + 1;
        }
        lib.dwg_free(result.data);
        return out;
    };
}

// libdxfrw: its DWG reader into its own database; the model space's entities by their kind.
async function libdxfrwReader() {
    const require = createRequire(import.meta.url);
    const createModule = require(path.join(modules, 'libdxfrw-web', 'dist', 'libdxfrw.js'));
    const m = await createModule();
    const kinds = Object.fromEntries(Object.entries(m.DRW_ETYPE)
        .filter(([, v]) => v && typeof v.value === 'number').map(([k, v]) => [v.value, k]));
    const errors = Object.fromEntries(Object.entries(m.DWR_Error)
        .filter(([, v]) => v && typeof v.value === 'number').map(([k, v]) => [v.value, k]));
    return (bytes) => {
        const database = new m.DRW_Database();
        const handler = new m.DRW_FileHandler();
        handler.database = database;
        // The reader takes the file's bytes whole (as its own string of bytes).
        const dwg = new m.DRW_DwgR(bytes);
        if (process.env.ZD_PEER_DEBUG) {
            dwg.setDebug(m.DRW_DebugLevel.Debug);
        }
        let ok = false;
        try {
            ok = dwg.read(handler, false);
        } catch (e) {
            ok = false;
        }
        const out = { peer: 'libdxfrw', read: !!ok, error: errors[dwg.getError().value] ?? 'BAD_UNKNOWN',
            entities: {} };
        const list = handler.database.mBlock ? handler.database.mBlock.entities : null;
        if (list) {
            for (let i = 0, n = list.size(); i < n; ++i) {
                const kind = kinds[list.get(i).eType.value] ?? 'UNKNOWN';
                out.entities[kind] = (out.entities[kind] ?? 0) + 1;
            }
        }
        dwg.delete();
        database.delete();
        handler.delete();
        return out;
    };
}

const readers = [await libredwgReader(), await libdxfrwReader()];
for (const file of files) {
    const bytes = new Uint8Array(readFileSync(file));
    for (const read of readers) {
        let out;
        try {
            out = read(bytes);
        } catch (e) {
            out = { peer: '?', read: false, error: String(e) };
        }
        const kinds = Object.entries(out.entities ?? {}).sort().map(([k, n]) => `${k}:${n}`).join(',');
        console.log(`ZDPEER peer=${out.peer} read=${out.read ? 1 : 0} error=${out.error}` +
            ` flags=${(out.flags ?? []).join(',')} groups=${out.groups ?? 0} thumbnail=${out.thumbnail ?? 'none'}` +
            ` entities=${kinds} file=${file}`);
    }
}
