// The page in a real browser: Debian's chromium, headless, driven through playwright-core.
//
// It plays the tour's own script (reefui tour --script) on the page with the mouse, at the points and with
// the pauses the tour used, from the logo through the title, the aquarium, the shop (a category, a good),
// the bag and the options popup. At each of those screens it checks the stack against the tour's and holds
// what the page drew to the tour's native picture and texts of it (kScreens, below, says how), then shows
// that the same screen with one label changed by a letter fails. Any console error fails it.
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

// A screen is held to the native picture of it in three ways, each where it tells most.
//  - Its texts: every word the native screen paints (texts.tsv of the tour) must be drawn by the page as
//    often. This is what catches a label changed by a letter: in pixels a letter is a block or two of 9600,
//    fewer than the browser's glyphs differ from pango's over a screen of text (measured: the shop's tab
//    "All" written "Alt" changed 2 more blocks), and no per-block threshold, alignment or window a letter
//    wide told them apart (measured per text box, shifted up to 2 pixels to fit best: the worst honest box
//    differed by up to 90 levels in a letter-wide window, a changed letter by as little as 15).
//  - Away from text (8 x 8 blocks not within kReach pixels of a text's ink): the share of blocks whose mean
//    colour differs by more than kBlockLevels in some channel. Art, backdrops and frames are drawn by one
//    look on both sides: 0 blocks differ on five of the screens, run after run, so 0.2 % (some 15 blocks)
//    is allowed there; where fish swim (the aquarium, and beneath the options popup) the page's picture is
//    taken a few of its own frames after the tour's, and 4.2 to 4.4 % and 0.4 to 0.7 % were measured.
//  - Where text is, the same share of its blocks: the browser's glyphs are not pango's, and the native
//    build's halo behind low-contrast texts and its heavier weight are not drawn. These figures come back
//    the same run after run; each allows one point more than measured, so that a screen whose texts are
//    all drawn wrong (another font, size or place) fails while a label's own differences pass.
// A screen gone wrong (another panel, a stale frame, a missing backdrop) differs in 2 to 90 % of the blocks
// away from text.
const kBlockLevels = 24;
const kReach = 3;
const kScreens = {
    '02-title' : {text : 0.193, art : 0.002},              // measured 18.3 % and 0 %
    '05-aquarium' : {text : 0.061, art : 0.06},            // 5.1 % and 3.3 to 4.4 % (fish)
    '10-shop' : {text : 0.015, art : 0.002},               // 0.5 % and 0 %
    '11-shop-decoration-tab' : {text : 0.04, art : 0.002}, // 3.0 % and 0 %
    '12-shop-buy' : {text : 0.06, art : 0.002},            // 5.0 % and 0 %
    '14-inventory' : {text : 0.019, art : 0.002},          // 0.9 % and 0 %
    '21-options' : {text : 0.02, art : 0.015},             // 1.0 % and 0.4 to 0.7 % (fish beneath the popup)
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

// What each native screen paints as text, by screen (app/tour_pages.h: texts.tsv).
const readTexts = (dir) => {
    const out = {};
    for (const line of fs.readFileSync(path.join(dir, 'texts.tsv'), 'utf8').split('\n')) {
        const tab = line.indexOf('\t');
        if (tab < 0) continue;
        const text = line.slice(tab + 1).replace(/\\(.)/g, (_, c) => (c === 'n'   ? '\n'
                                                                      : c === 't' ? '\t'
                                                                                  : c));
        (out[line.slice(0, tab)] ||= []).push(text);
    }
    return out;
};
const nativeTexts = readTexts(nativeDir);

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

// --- What the page draws as text, recorded in the page, and a label changed by a letter on demand ---------
// Every fillText and strokeText the page makes is noted with the box its ink covers in canvas pixels (the
// screenshot's pixels at a pixel ratio of 1), so that the comparison knows where text is. With
// `window.reefuiTest.mutate` set to a text, that text is drawn with one letter changed (its middle letter or
// digit, to one that looks alike where there is one), as a stale or wrong label would show.
function recordTexts() {
    const alike = {
        l : 't',
        t : 'l',
        i : 'l',
        o : 'e',
        e : 'o',
        a : 'o',
        n : 'h',
        h : 'n',
        r : 'f',
        f : 'r',
        u : 'n',
        m : 'n',
        c : 'e',
        s : 'z',
        d : 'b',
        b : 'd',
        g : 'q',
        p : 'q',
        k : 'h',
        y : 'v',
        v : 'y',
        w : 'v',
        x : 'z',
        z : 's',
        j : 'i',
        q : 'g',
        0 : '8',
        1 : '7',
        2 : '3',
        3 : '8',
        4 : '1',
        5 : '6',
        6 : '5',
        7 : '1',
        8 : '3',
        9 : '8'
    };
    const test = window.reefuiTest = {texts : [], mutate : null};
    test.changed = (text) => {
        const at = [...text.matchAll(/[A-Za-z0-9]/g) ].map((m) => m.index);
        if (!at.length) return text;
        const i = at[Math.floor(at.length / 2)], c = text[i], lower = c.toLowerCase();
        const to = alike[lower] || String.fromCharCode(lower.charCodeAt(0) + 1);
        return text.slice(0, i) + (c === lower ? to : to.toUpperCase()) + text.slice(i + 1);
    };
    for (const name of ['fillText', 'strokeText']) {
        const original = CanvasRenderingContext2D.prototype[name];
        CanvasRenderingContext2D.prototype[name] = function(text, x, y, ...rest) {
            text = String(text);
            const drawn = text === test.mutate ? test.changed(text) : text;
            const t = this.getTransform(), pad = name === 'strokeText' ? this.lineWidth / 2 : 0;
            const xs = [], ys = [];
            for (const s of new Set([ text, drawn ])) {
                const m = this.measureText(s);
                const l = x - m.actualBoundingBoxLeft - pad, r = x + m.actualBoundingBoxRight + pad;
                const top = y - m.actualBoundingBoxAscent - pad,
                      bottom = y + m.actualBoundingBoxDescent + pad;
                for (const [u, v] of [[ l, top ], [ r, top ], [ l, bottom ], [ r, bottom ]]) {
                    xs.push(t.a * u + t.c * v + t.e);
                    ys.push(t.b * u + t.d * v + t.f);
                }
            }
            test.texts.push({
                text,
                drawn,
                at : [ t.a, t.b, t.c, t.d, t.e, t.f, x, y ].join(),
                box : [ Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys) ]
            });
            return original.call(this, drawn, x, y, ...rest);
        };
    }
}

// Makes the page paint its next frame whole (with the text `mutate` changed by a letter, or none changed)
// and answers the texts drawn in that frame. Its texts are drawn live, not blitted from the pictures the
// page keeps of them, so that each is seen (and changed) where it is drawn; keptAgainstLive holds the kept
// texts to the live ones.
async function repaint(page, mutate) {
    return page.evaluate(async (mutate) => {
        reefPlayer.keepTexts(false);
        const test = window.reefuiTest;
        test.mutate = mutate;
        test.texts = [];
        const painted = window.reefui.painted;
        window.reefui.forget();
        while (window.reefui.painted === painted) await new Promise((r) => requestAnimationFrame(r));
        const texts = test.texts.slice();
        await new Promise((r) => requestAnimationFrame(r));
        return texts;
    }, mutate);
}

// --- Pictures compared in the browser itself (it decodes PNG; nothing else is needed) -----------------
// The share of 8 x 8 blocks whose mean colour differs by more than kBlockLevels in some channel, counted
// apart where text is (a block touching a text's box grown by kReach pixels) and everywhere else.
async function compare(cmp, actual, expected, marked, texts) {
    const result = await cmp.evaluate(
        async ([ a, e, levels, reach, boxes ]) => {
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
            const W = A.w, H = A.h, inText = new Uint8Array(W * H);
            for (const [x0, y0, x1, y1] of boxes)
                for (let y = Math.max(0, Math.floor(y0) - reach); y < Math.min(H, Math.ceil(y1) + reach); ++y)
                    inText.fill(1, y * W + Math.max(0, Math.floor(x0) - reach),
                                y * W + Math.min(W, Math.ceil(x1) + reach));
            const mark = E.g.getImageData(0, 0, W, H);
            const counts = {text : [ 0, 0 ], art : [ 0, 0 ]}; // [blocks, differing]
            for (let by = 0; by + 8 <= H; by += 8)
                for (let bx = 0; bx + 8 <= W; bx += 8) {
                    const sum = [ 0, 0, 0, 0, 0, 0 ];
                    let text = false;
                    for (let y = by; y < by + 8; ++y)
                        for (let x = bx; x < bx + 8; ++x) {
                            text = text || inText[y * W + x] === 1;
                            for (let k = 0, i = 4 * (y * W + x); k < 3; ++k) {
                                sum[k] += A.data[i + k];
                                sum[3 + k] += E.data[i + k];
                            }
                        }
                    const count = counts[text ? 'text' : 'art'];
                    ++count[0];
                    if (Math.max(...[0, 1, 2].map((k) => Math.abs(sum[k] - sum[3 + k]) / 64)) <= levels)
                        continue;
                    ++count[1];
                    for (let y = by; y < by + 8; ++y)
                        for (let x = bx; x < bx + 8; ++x) {
                            const i = 4 * (y * W + x);
                            mark.data[i] = 255, mark.data[i + 1] = text ? 160 : 0,
                            mark.data[i + 2] = text ? 0 : 255;
                        }
                }
            E.g.putImageData(mark, 0, 0);
            const blob = await E.c.convertToBlob({type : 'image/png'});
            const bytes = new Uint8Array(await blob.arrayBuffer());
            let s = '';
            for (let i = 0; i < bytes.length; i += 0x8000)
                s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
            const share = (c) => c[1] / Math.max(1, c[0]);
            return {sameSize : true, text : share(counts.text), art : share(counts.art), marked : btoa(s)};
        },
        [
            actual.toString('base64'), expected.toString('base64'), kBlockLevels, kReach,
            texts.map((t) => t.box)
        ]);
    if (result.marked && marked) fs.writeFileSync(marked, Buffer.from(result.marked, 'base64'));
    return result;
}

// The words of the texts a screen draws, as a count of each: a text drawn twice at one place (its outline,
// then its glyphs) counts once; only words with a letter or a digit and no pictograph count (icons are
// pictures natively); where the lines break does not matter.
const wordCounts = (texts) => {
    const counts = new Map();
    for (const text of texts)
        for (const word of text.split(/\s+/))
            if (/[\p{L}\p{N}]/u.test(word) && !/\p{Extended_Pictographic}/u.test(word))
                counts.set(word, (counts.get(word) || 0) + 1);
    return counts;
};
const pageTexts = (texts) => [...new Map(texts.map((t) => [t.at + '|' + t.drawn, t.drawn])).values()];
// The words `native` holds more often than `page` does, as "-word"; then, apart, those the page holds more
// often, as "+word". Only the first fail a screen: the page also draws, as texts, the titles the native
// renderer draws as art (which it does not note as texts), and the texts that lie wholly outside a slide's
// view (clipped away, unseen), which the native renderer skips.
function wordDifference(page, native) {
    const lacking = [], extra = [];
    for (const [word, n] of native)
        for (let i = n - (page.get(word) || 0); i > 0; --i) lacking.push('-' + word);
    for (const [word, n] of page)
        for (let i = n - (native.get(word) || 0); i > 0; --i) extra.push('+' + word);
    return {lacking, extra};
}

// The page's whole frame drawn with its kept pictures, groups and texts (five whole frames first: a text
// is kept the second time it is met, a group of pictures and kept texts the second frame in a row that
// meets it) against the same frame drawn live: the share of 8 x 8 blocks whose mean differs by more than
// kKeptLevels in some channel. A picture's pixels differ from the live drawing's only on single pixels
// along the edges of the look's own clips. On a screen that moves (`still`: the aquarium's fish swim), one
// whole frame's buffer, taken as the page records it, is played six times with pictures kept and once
// live, at once, so that no frame of the game's comes between.
const kKeptLevels = 8;
async function keptAgainstLive(page, still) {
    return page.evaluate(async ([ levels, still ]) => {
        const c = document.getElementById('screen'), g = c.getContext('2d');
        const pixels = () => g.getImageData(0, 0, c.width, c.height).data;
        const whole = async () => {
            const painted = window.reefui.painted;
            window.reefui.forget();
            while (window.reefui.painted === painted) await new Promise((r) => requestAnimationFrame(r));
            return pixels();
        };
        let copy = null;
        if (still) {
            const record = Module._reef_frame;
            Module._reef_frame = (...args) => {
                const at = record(...args);
                if (at && !copy) {
                    const u = new Uint32Array(HEAPU32.buffer), n = u[(at >> 2) + 1] + 2;
                    copy = u.slice(at >> 2, (at >> 2) + n);
                }
                return at;
            };
            window.reefui.forget();
            while (!copy) await new Promise((r) => requestAnimationFrame(r));
            Module._reef_frame = record;
        }
        const frame = async () => {
            if (!still) return whole();
            reefPlayer.play(g, copy.buffer, 0, null);
            return pixels();
        };
        reefPlayer.keepTexts(true);
        for (let i = 0; i < 5; ++i) await frame();
        const kept = await frame();
        reefPlayer.keepPictures(false);
        const live = await frame();
        reefPlayer.keepPictures(true);
        reefPlayer.keepTexts(false);
        let blocks = 0, differing = 0, worst = 0;
        for (let by = 0; by + 8 <= c.height; by += 8)
            for (let bx = 0; bx + 8 <= c.width; bx += 8) {
                const sum = [ 0, 0, 0 ];
                for (let y = by; y < by + 8; ++y)
                    for (let x = bx, i = 4 * (y * c.width + bx); x < bx + 8; ++x, i += 4)
                        for (let k = 0; k < 3; ++k) sum[k] += kept[i + k] - live[i + k];
                const d = Math.max(...sum.map((v) => Math.abs(v) / 64));
                ++blocks;
                worst = Math.max(worst, d);
                if (d > levels) ++differing;
            }
        return {blocks, differing, worst};
    }, [ kKeptLevels, still ]);
}
const keptSays = (k) => `${k.differing} of ${k.blocks} blocks differ by more than ${kKeptLevels} levels ` +
                        `(the most ${k.worst.toFixed(1)})`;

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
    // What the message says as the page's parser puts it in, before any script has run.
    await page.addInitScript(recordTexts);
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
    console.log(
        `first frame ${(await page.evaluate(() => window.reefui.firstAt)).toFixed(0)} ms after navigation ` +
        `(from disk, on the page's clock)`);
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
            // The screen painted whole, then again with one label changed by a letter (its shortest of three
            // letters or more, one the native screen notes as a text where there is one: the title screen
            // shows only art's titles), then whole as it was.
            const nativeWords = wordCounts(nativeTexts[name] || []);
            const texts = await repaint(page, null);
            const shot = await page.screenshot();
            fs.writeFileSync(path.join(outDir, name + '.web.png'), shot);
            const labels = pageTexts(texts)
                               .filter((t) => (t.match(/[\p{L}\p{N}]/gu) || []).length >= 3)
                               .sort((a, b) => a.length - b.length);
            const label = labels.find((t) => t.split(/\s+/).every((w) => nativeWords.has(w))) || labels[0];
            const changedTexts = await repaint(page, label);
            const changedShot = await page.screenshot();
            fs.writeFileSync(path.join(outDir, name + '.changed.web.png'), changedShot);
            await repaint(page, null);
            const native = fs.readFileSync(path.join(nativeDir, name + '.png'));
            const r = await compare(cmp, shot, native, path.join(outDir, name + '.diff.png'), texts);
            const words = wordDifference(wordCounts(pageTexts(texts)), nativeWords);
            const c = await compare(cmp, changedShot, native, path.join(outDir, name + '.changed.diff.png'),
                                    changedTexts);
            const changedWords = wordDifference(wordCounts(pageTexts(changedTexts)), nativeWords);
            const limit = kScreens[name];
            const margins = (x) => `text blocks ${(100 * x.text).toFixed(2)} % (at most ${
                (100 * limit.text).toFixed(1)} %), other blocks ${(100 * x.art).toFixed(2)} % (at most ${
                (100 * limit.art).toFixed(1)} %)`;
            const passes = (x, w) =>
                x.sameSize && x.text <= limit.text && x.art <= limit.art && !w.lacking.length;
            check(passes(r, words), `${name}: every native word drawn` +
                                        (words.lacking.length ? ` (not: ${words.lacking.join(' ')})` : '') +
                                        `; ${margins(r)}`);
            if (words.extra.length) console.log(`  ${name}: also drawn: ${words.extra.join(' ')}`);
            check(label && !passes(c, changedWords),
                  `${name}: "${label}" drawn "${
                      changedTexts.find((t) => t.text === label)?.drawn}" is caught: ${
                      changedWords.lacking.join(' ') || 'no word lacking'}; ${margins(c)}`);
            compared.push(name);
            if (name === '10-shop') {
                // At rest the page draws nothing: frames go by, none is painted.
                const before = await page.evaluate(() => [window.reefui.painted, window.reefui.frames]);
                await page.waitForTimeout(500);
                const after = await page.evaluate(() => [window.reefui.painted, window.reefui.frames]);
                check(after[0] === before[0] && after[1] > before[1] + 10,
                      `10-shop: at rest, ${after[1] - before[1]} frames and ${after[0] - before[0]} painted`);
                references.shop = {shot, texts};
            }
        }
    }
    if (pressed) await page.mouse.up();
    const missing = Object.keys(kScreens).filter((name) => !compared.includes(name));
    check(missing.length === 0,
          'every screen was reached and compared' + (missing.length ? ': not ' + missing.join(', ') : ''));
    check(errors.length === 0, 'no console error' + (errors.length ? ': ' + errors.join(' | ') : ''));

    // --- What the comparison tells apart: another screen, and the native data's label changed by a letter
    if (references.shop) {
        const {shot, texts} = references.shop, limit = kScreens['10-shop'];
        const other = await compare(cmp, shot, fs.readFileSync(path.join(nativeDir, '14-inventory.png')),
                                    path.join(outDir, 'shop-against-inventory.diff.png'), texts);
        check(other.art > limit.art,
              `the shop against the native bag: ${
                  (100 * other.art).toFixed(2)} % of the blocks away from text differ`);
        const data = path.join(outDir, 'changed-data'), changedDir = path.join(outDir, 'changed-native');
        fs.rmSync(data, {recursive : true, force : true});
        fs.cpSync(path.join(root, 'data'), data, {recursive : true});
        const strings = path.join(data, 'strings', 'en.tsv');
        fs.writeFileSync(strings, fs.readFileSync(strings, 'utf8').replace(/\tAll\n/, '\tAlt\n'));
        execFileSync(reefui, [ 'tour', '--out', changedDir ],
                     {env : {...process.env, REEFUI_DATA : data}, stdio : 'ignore'});
        const r = await compare(cmp, shot, fs.readFileSync(path.join(changedDir, '10-shop.png')),
                                path.join(outDir, 'shop-changed-label.diff.png'), texts);
        const words =
            wordDifference(wordCounts(pageTexts(texts)), wordCounts(readTexts(changedDir)['10-shop'] || []));
        check(
            words.lacking.join(' ') === '-Alt',
            `the shop's tab "All" written "Alt" natively is caught: ${words.lacking.join(' ')}; text blocks ${
                (100 * r.text).toFixed(2)} %, other blocks ${(100 * r.art).toFixed(2)} %`);
    }

    // --- A second finger is ignored, and the canvas follows the window ---
    const sharp = await context.newPage();
    await sharp.goto('file://' + pagePath + '?view=GS_VIEW_SHOP');
    await sharp.waitForFunction(() => window.reefui.painted > 0);
    await settle(sharp);
    const kept = await keptAgainstLive(sharp, false);
    check(kept.differing === 0, `the shop's kept pictures look as its live drawing: ${keptSays(kept)}`);
    // A label a little too wide for its box is shown on one line in a smaller font, not overflowing.
    const shrunk = await sharp.evaluate(() => {
        const g = document.createElement('canvas').getContext('2d');
        const wide = reefPlayer.lay(g, 'Decoration', 20, 0, 0).font;
        g.font = wide;
        const width = g.measureText('Decoration').width;
        const l = reefPlayer.lay(g, 'Decoration', 20, 0, width * 0.9);
        g.font = l.font;
        return {lines : l.lines.length, size : l.size, width : g.measureText('Decoration').width, box : width * 0.9};
    });
    check(shrunk.lines === 1 && shrunk.width <= shrunk.box * 1.01,
          `a label 11 % too wide is set at ${shrunk.size.toFixed(1)} px on ${shrunk.lines} line, ` +
              `${shrunk.width.toFixed(1)} px in a ${shrunk.box.toFixed(1)} px box`);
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
    const keptSharp = await keptAgainstLive(tall, false);
    check(keptSharp.differing === 0,
          `at a pixel ratio of 3 the kept pictures look as the live drawing: ${keptSays(keptSharp)}`);
    await tall.screenshot({path : path.join(outDir, 'phone-shop.png')});
    console.log(`a whole frame of the shop at 1170 x 2532 pixels: ${
        (await tall.evaluate(() => window.reefui.paintMs)).toFixed(1)} ms in the player's call`);
    // The aquarium at a pixel ratio of 3: its art lies under the world's scale by 3 and back by a third,
    // a translation within rounding, and is kept there too.
    const sea = await phone.newPage();
    await sea.goto('file://' + pagePath + '?view=GS_VIEW_BASE');
    await sea.waitForFunction(() => window.reefui.painted > 0);
    await sea.waitForTimeout(500);
    const keptSea = await keptAgainstLive(sea, true);
    check(keptSea.differing === 0,
          `at a pixel ratio of 3 the aquarium's kept pictures look as the live drawing: ` + keptSays(keptSea));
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
    await served.goto(`http://127.0.0.1:${server.address().port}/reefui.html?view=GS_VIEW_SHOP`);
    await served.waitForFunction(() => window.reefui && window.reefui.firstAt, null, {timeout : 15000});
    console.log(`first frame ${(await served.evaluate(() => window.reefui.firstAt)).toFixed(0)} ms after ` +
                `navigation (split files, local server, on the page's clock)`);
    check(serveErrors.length === 0, 'the split files play from a server without console error' +
                                        (serveErrors.length ? ': ' + serveErrors.join(' | ') : ''));
    await served.close();
    server.close();
} finally {
    await browser.close();
}
console.log(`${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
