// The page in a real browser: Debian's chromium, headless, driven through playwright-core.
//
// It plays the tour's own script (reefui tour --script) on the page with the mouse, at the points and with
// the pauses the tour used, from the logo through the title, the aquarium, the shop (a category, a good),
// the bag and the options popup. At each of those screens it checks the stack against the tour's and
// compares the screenshot with the tour's native picture of it. Any console error fails it.
//
// usage: node web/test/browser.mjs [--page out/web/reefui.html] [--split out/web/split] [--reefui BIN]
//                                  [--out DIR]
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {chromium} from 'playwright-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const option = (name, fallback) => {
    const i = process.argv.indexOf(name);
    return path.resolve(i > 0 ? process.argv[i + 1] : path.join(root, fallback));
};
const pagePath = option('--page', 'out/web/reefui.html');
const splitDir = option('--split', 'out/web/split');
const reefui = option('--reefui', 'build/default/reefui');
const outDir = option('--out', 'build/web/browser-test');

// Per screen, the most that may differ from the native picture: the share of 8 x 8 blocks whose mean colour
// differs by more than kBlockLevels in some channel. Each is what was measured on Debian 12's chromium with
// 0.25 to 0.3 points to spare (the same figures come back run after run). What differs is text: the browser's
// glyphs are not pango's, and the native build's halo behind low-contrast texts and its heavier weight are
// not drawn yet. A screen gone wrong (another panel, a stale frame, a missing backdrop) differs in 40 to 90 %
// of its blocks; a label changed by a letter differs in a block or two more, which these tolerances cannot
// tell from the texts' own differences until the two looks are one.
const kBlockLevels = 24;
const kScreens = {
    '02-title' : 0.039,
    '05-aquarium' : 0.037, // the tank's art: fish, props and sand edges drawn by the browser's canvas
    '10-shop' : 0.019,
    '11-shop-decoration-tab' : 0.024,
    '12-shop-buy' : 0.023,
    '14-inventory' : 0.016,
    '21-options' : 0.021,
};
const kLast = '21-options';

let failures = 0, passes = 0;
const check = (ok, what) => {
    console.log((ok ? 'PASS ' : 'FAIL ') + what);
    if (ok)
        ++passes;
    else
        ++failures;
};

// --- The native tour: its pictures and its script ---------------------------------------------------
fs.mkdirSync(outDir, {recursive : true});
const nativeDir = path.join(outDir, 'native');
const script = path.join(outDir, 'tour.scenario');
execFileSync(reefui, [ 'tour', '--out', nativeDir, '--script', script ],
             {stdio : [ 'ignore', 'ignore', 'inherit' ]});

// The script's steps up to the last screen compared: presses, moves, releases, pauses, shots and stacks.
const steps = [];
for (const line of fs.readFileSync(script, 'utf8').split('\n')) {
    const w = line.trim().split(/\s+/);
    if (w[0] === 'press' || w[0] === 'move' || w[0] === 'release' || w[0] === 'tick') steps.push(w);
    // A screen's picture, by its name: `shot NAME.png` or `compare references/NAME.png`.
    if (w[0] === 'shot' || w[0] === 'compare') steps.push([ 'shot', path.basename(w[1], '.png') ]);
    if (w[0] === 'expect' && w[1] === 'stack') steps.push([ 'stack', w.slice(2).join(' ') ]);
    if (w[0] === 'expect' && w[1] === 'stack' && steps.some((s) => s[0] === 'shot' && s[1] === kLast)) break;
}

// --- Pictures compared in the browser itself (it decodes PNG; nothing else is needed) -----------------
async function compare(cmp, actual, expected, marked) {
    const result = await cmp.evaluate(async ([ a, e, levels ]) => {
        const load = async (b64) => {
            const bitmap =
                await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
            const c = new OffscreenCanvas(bitmap.width, bitmap.height);
            const g = c.getContext('2d');
            g.drawImage(bitmap, 0, 0);
            return {c, g, data : g.getImageData(0, 0, c.width, c.height).data, w : c.width, h : c.height};
        };
        const A = await load(a), E = await load(e);
        if (A.w !== E.w || A.h !== E.h) return {sameSize : false};
        let pixels = 0, blocks = 0, differing = 0;
        const mark = E.g.getImageData(0, 0, E.w, E.h);
        for (let i = 0; i < A.data.length; i += 4)
            if (Math.max(Math.abs(A.data[i] - E.data[i]), Math.abs(A.data[i + 1] - E.data[i + 1]),
                         Math.abs(A.data[i + 2] - E.data[i + 2])) > 16)
                ++pixels;
        for (let by = 0; by + 8 <= A.h; by += 8)
            for (let bx = 0; bx + 8 <= A.w; bx += 8) {
                const sum = [ 0, 0, 0, 0, 0, 0 ];
                for (let y = by; y < by + 8; ++y)
                    for (let x = bx; x < bx + 8; ++x)
                        for (let k = 0, i = 4 * (y * A.w + x); k < 3; ++k) {
                            sum[k] += A.data[i + k];
                            sum[3 + k] += E.data[i + k];
                        }
                ++blocks;
                if (Math.max(...[0, 1, 2].map((k) => Math.abs(sum[k] - sum[3 + k]) / 64)) > levels) {
                    ++differing;
                    for (let y = by; y < by + 8; ++y)
                        for (let x = bx; x < bx + 8; ++x) {
                            const i = 4 * (y * A.w + x);
                            mark.data[i] = 255;
                            mark.data[i + 1] = 0;
                            mark.data[i + 2] = 255;
                        }
                }
            }
        E.g.putImageData(mark, 0, 0);
        const blob = await E.c.convertToBlob({type : 'image/png'});
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let s = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return {
            sameSize : true,
            pixels : pixels / (A.w * A.h),
            blocks : differing / blocks,
            marked : btoa(s)
        };
    }, [ actual.toString('base64'), expected.toString('base64'), kBlockLevels ]);
    if (result.marked) fs.writeFileSync(marked, Buffer.from(result.marked, 'base64'));
    return result;
}

// Waits until the page has painted nothing for a while: the screen is at rest.
async function settle(page) {
    let last = -1, still = 0;
    for (let i = 0; i < 100 && still < 4; ++i) {
        const painted = await page.evaluate(() => window.reefui.painted);
        still = painted === last ? still + 1 : 0;
        last = painted;
        await page.waitForTimeout(60);
    }
}

// The tour's points are screen points (origin at the centre, y up); the page at 960 x 640 CSS pixels shows
// one point a pixel.
const px = (x, y) => [480 + Number(x), 320 - Number(y)];

const browser = await chromium.launch({executablePath : '/usr/bin/chromium', args : [ '--no-sandbox' ]});
try {
    const context = await browser.newContext({viewport : {width : 960, height : 640}, deviceScaleFactor : 1});
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(e.message));
    const cmp = await (await browser.newContext()).newPage(); // pictures compared beside the page, not in it

    // --- The tour on the self-contained page, opened from disk ---
    const opened = Date.now();
    // What the message says as the page's parser puts it in, before any script has run.
    await page.addInitScript(() => {
        new MutationObserver((_, observer) => {
            const status = document.getElementById('status');
            if (!status) return;
            window.firstStatus = status.hidden ? '' : status.textContent;
            observer.disconnect();
        }).observe(document, {childList : true, subtree : true});
    });
    await page.goto('file://' + pagePath);
    const loading = await page.evaluate(() => window.firstStatus);
    check(/Loading/.test(loading), `"${loading}" shows until the first frame`);
    await page.waitForFunction(() => window.reefui && window.reefui.painted > 0, null, {timeout : 15000});
    console.log(`first frame ${Date.now() - opened} ms after navigation (from disk)`);
    check(!(await page.locator('#status').isVisible()), 'the loading message is gone with the first frame');

    const references = {}, compared = [];
    let pressed = false, at = [ 0, 0 ];
    for (const step of steps) {
        const [what, ...args] = step;
        if (what === 'press') {
            at = px(args[0], args[1]);
            await page.mouse.move(...at);
            await page.mouse.down();
            pressed = true;
        } else if (what === 'move') {
            // A drag as the tour made it: a step every 16 ms or so, over its time.
            const to = px(args[0], args[1]), from = at;
            const ms = Number(args[2] || 0), n = Math.max(1, Math.ceil(ms / 16));
            for (let i = 1; i <= n; ++i) {
                await page.waitForTimeout(ms / n);
                await page.mouse.move(from[0] + (to[0] - from[0]) * i / n,
                                      from[1] + (to[1] - from[1]) * i / n);
            }
            at = to;
        } else if (what === 'release') {
            await page.mouse.up();
            pressed = false;
        } else if (what === 'tick') {
            await page.waitForTimeout(Number(args[0]));
        } else if (what === 'shot') {
            references.current = args[0];
        } else if (what === 'stack') {
            // The page runs on the browser's own clock: a screen may come a few frames later than the tour's.
            const name = references.current;
            if (process.env.REEFUI_TRACE)
                console.log(name, await page.evaluate(() => JSON.stringify([
                    performance.now() | 0, window.reefui.frames, window.reefui.painted, window.reefui.stack()
                ])));
            let stack = '';
            for (let i = 0; i < 100 && (stack = await page.evaluate(() => window.reefui.stack())) !== args[0];
                 ++i)
                await page.waitForTimeout(50);
            if (!(name in kScreens)) {
                if (stack !== args[0]) check(false, `${name}: the stack is ${stack}, not ${args[0]}`);
                continue;
            }
            await settle(page);
            check(stack === args[0],
                  `${name}: the stack is ${args[0]}` + (stack === args[0] ? '' : ` (not ${stack})`));
            const shot = await page.screenshot();
            fs.writeFileSync(path.join(outDir, name + '.web.png'), shot);
            const native = fs.readFileSync(path.join(nativeDir, name + '.png'));
            const r = await compare(cmp, shot, native, path.join(outDir, name + '.diff.png'));
            const line = `${name}: ${(100 * r.blocks).toFixed(2)} % of blocks differ (at most ${
                             (100 * kScreens[name]).toFixed(1)} %), ` +
                         `${(100 * r.pixels).toFixed(2)} % of pixels`;
            check(r.sameSize && r.blocks <= kScreens[name], line);
            compared.push(name);
            if (name === '10-shop') {
                // At rest the page draws nothing: frames go by, none is painted.
                const before = await page.evaluate(() => [window.reefui.painted, window.reefui.frames]);
                await page.waitForTimeout(500);
                const after = await page.evaluate(() => [window.reefui.painted, window.reefui.frames]);
                check(after[0] === before[0] && after[1] > before[1] + 10,
                      `10-shop: at rest, ${after[1] - before[1]} frames and ${after[0] - before[0]} painted`);
                references.shop = shot;
            }
        }
    }
    if (pressed) await page.mouse.up();
    const missing = Object.keys(kScreens).filter((name) => !compared.includes(name));
    check(missing.length === 0,
          'every screen was reached and compared' + (missing.length ? ': not ' + missing.join(', ') : ''));
    check(errors.length === 0, 'no console error' + (errors.length ? ': ' + errors.join(' | ') : ''));

    // --- What the tolerance tells apart: another screen is caught; a label changed by a letter is measured
    // ---
    if (references.shop) {
        const other =
            await compare(cmp, references.shop, fs.readFileSync(path.join(nativeDir, '14-inventory.png')),
                          path.join(outDir, 'shop-against-inventory.diff.png'));
        check(other.blocks > kScreens['10-shop'],
              `the shop against the native bag: ${(100 * other.blocks).toFixed(2)} % of blocks differ`);
        const data = path.join(outDir, 'changed-data');
        fs.rmSync(data, {recursive : true, force : true});
        fs.cpSync(path.join(root, 'data'), data, {recursive : true});
        const strings = path.join(data, 'strings', 'en.tsv');
        fs.writeFileSync(strings, fs.readFileSync(strings, 'utf8').replace(/\tAll\n/, '\tAlt\n'));
        const changed = path.join(outDir, 'shop-changed-label.png');
        execFileSync(reefui, [ 'shot', 'GS_VIEW_SHOP', changed ],
                     {env : {...process.env, REEFUI_DATA : data}, stdio : 'ignore'});
        const r = await compare(cmp, references.shop, fs.readFileSync(changed),
                                path.join(outDir, 'shop-changed-label.diff.png'));
        const base = await compare(cmp, references.shop, fs.readFileSync(path.join(nativeDir, '10-shop.png')),
                                   path.join(outDir, 'unused.png'));
        console.log(`measured: the shop's tab "All" written "Alt" natively: ${
                        Math.round((r.blocks - base.blocks) * 9600)} more ` +
                    `of its 9600 blocks differ (not caught by the tolerance while the texts differ)`);
        fs.rmSync(path.join(outDir, 'unused.png'), {force : true});
    }

    // --- A second finger is ignored, and the canvas follows the window ---
    const sharp = await context.newPage();
    await sharp.goto('file://' + pagePath + '?view=GS_VIEW_SHOP');
    await sharp.waitForFunction(() => window.reefui.painted > 0);
    await settle(sharp);
    const fingers = await sharp.evaluate(async () => {
        const canvas = document.getElementById('screen');
        const at = (id, type, x, y) => canvas.dispatchEvent(new PointerEvent(
            type, {pointerId : id, clientX : x, clientY : y, bubbles : true, isPrimary : id === 1}));
        at(1, 'pointerdown', 480, 320); // the first finger, on nothing that acts
        at(2, 'pointerdown', 915, 38);  // a second finger on the shop's close button
        at(2, 'pointerup', 915, 38);
        await new Promise((r) => setTimeout(r, 600));
        const during = window.reefui.stack();
        at(1, 'pointerup', 480, 320);
        return during;
    });
    check(fingers === 'TAG_SHOP TAG_BASEMENU_UNDER',
          `a second finger's tap on the close button does nothing (${fingers})`);
    await sharp.setViewportSize({width : 640, height : 900});
    await sharp.waitForTimeout(300);
    const size = await sharp.evaluate(() => {
        const c = document.getElementById('screen');
        return [ c.width, c.height ];
    });
    check(size[0] === 640 && size[1] === 900, `the canvas follows a resize (${size.join(' x ')})`);
    console.log(`a whole frame of the shop at 640 x 900 pixels: ${
        (await sharp.evaluate(() => window.reefui.paintMs)).toFixed(1)} ms in the player's call`);
    await sharp.close();

    const phone = await browser.newContext(
        {viewport : {width : 390, height : 844}, deviceScaleFactor : 3, hasTouch : true, isMobile : true});
    const tall = await phone.newPage();
    await tall.goto('file://' + pagePath + '?view=GS_VIEW_SHOP');
    await tall.waitForFunction(() => window.reefui.painted > 0);
    await settle(tall);
    const pixels = await tall.evaluate(() => {
        const c = document.getElementById('screen');
        return [ c.width, c.height ];
    });
    check(pixels[0] === 1170 && pixels[1] === 2532,
          `at a pixel ratio of 3 the canvas has ${pixels.join(' x ')} pixels`);
    await tall.screenshot({path : path.join(outDir, 'phone-shop.png')});
    console.log(`a whole frame of the shop at 1170 x 2532 pixels: ${
        (await tall.evaluate(() => window.reefui.paintMs)).toFixed(1)} ms in the player's call`);
    await phone.close();

    // --- Without WebAssembly, and with a bad address, the page says so ---
    const bare = await context.newPage();
    await bare.addInitScript(() => { Object.defineProperty(window, 'WebAssembly', {value : undefined}); });
    await bare.goto('file://' + pagePath);
    await bare.waitForTimeout(300);
    const said = await bare.locator('#status').textContent();
    check(/needs WebAssembly/.test(said), `without WebAssembly: "${said}"`);
    await bare.close();
    const wrong = await context.newPage();
    await wrong.goto('file://' + pagePath + '?view=GS_VIEW_SHOPP');
    await wrong.waitForFunction(() => window.reefui && window.reefui.error);
    const why = await wrong.locator('#status').textContent();
    check(/view=GS_VIEW_SHOPP/.test(why), `a bad view: "${why}"`);
    await wrong.close();

    // --- The split files from a local server ---
    const types = {
        '.html' : 'text/html',
        '.js' : 'text/javascript',
        '.wasm' : 'application/wasm',
        '.data' : 'application/octet-stream'
    };
    const server = http.createServer((req, res) => {
        const file =
            path.join(splitDir, path.basename(new URL(req.url, 'http://x').pathname) || 'reefui.html');
        if (!fs.existsSync(file)) {
            res.writeHead(404);
            res.end();
            return;
        }
        res.writeHead(200, {'Content-Type' : types[path.extname(file)] || 'application/octet-stream'});
        fs.createReadStream(file).pipe(res);
    });
    await new Promise((r) => server.listen(0, '127.0.0.1', r));
    const served = await context.newPage();
    const serveErrors = [];
    served.on('console', (m) => {
        if (m.type() === 'error') serveErrors.push(m.text());
    });
    const begin = Date.now();
    await served.goto(`http://127.0.0.1:${server.address().port}/reefui.html?view=GS_VIEW_SHOP`);
    await served.waitForFunction(() => window.reefui && window.reefui.painted > 0, null, {timeout : 15000});
    const first = Date.now() - begin;
    const timing = await served.evaluate(() => performance.now());
    console.log(`first frame ${first} ms after navigation (split files, local server; page clock ${
        timing.toFixed(0)} ms)`);
    check(serveErrors.length === 0, 'the split files play from a server without console error' +
                                        (serveErrors.length ? ': ' + serveErrors.join(' | ') : ''));
    await served.close();
    server.close();
} finally {
    await browser.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
