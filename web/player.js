// Plays a paint buffer (web/paint_buffer.h) onto a canvas 2D context: one call a frame, the buffer read
// straight out of the wasm's memory. Nothing here knows the look; it only carries out painter calls.
var reefPlayer = (function() {
    var MAGIC = 0x31464552;
    var decoder = new TextDecoder();
    var images = [];        // defined images by number: an ImageBitmap once decoded (1 to 3: the glyph atlases)
    // The page's own fonts (web/fonts.py), in the order a text looks in them, the last a box for any
    // character: the only ones a text is set in, so that a character the others lack shows as a box rather
    // than being taken from the machine's fonts.
    var families = '"reef-0"', slots = 1;
    var LINE_HEIGHT = 1.17; // the sans serif's line spacing, in sizes
    var LEAST_SHRINK = 0.6, ONE_LINE_SHRINK = 0.75;

    function colour(w) {
        return 'rgba(' + (w >>> 24) + ',' + ((w >>> 16) & 255) + ',' + ((w >>> 8) & 255) + ',' +
               (w & 255) / 255 + ')';
    }
    function font(flags, size) {
        return (flags & 1 ? 'bold ' : '') + size.toFixed(2) + 'px ' + families;
    }
    function roundRect(ctx, x, y, w, h, r) {
        ctx.moveTo(x + r, y);
        ctx.arcTo(x + w, y, x + w, y + h, r);
        ctx.arcTo(x + w, y + h, x, y + h, r);
        ctx.arcTo(x, y + h, x, y, r);
        ctx.arcTo(x, y, x + w, y, r);
        ctx.closePath();
    }

    // Where a line may break, as pango breaks it: after a space (which the line then drops), and beside a
    // character of the CJK scripts (ideographs, kana, Hangul syllables, full-width forms), but never before
    // a closing mark or a small kana, nor after an opening mark.
    var CJK = /[\u2e80-\u9fff\uac00-\ud7af\uf900-\ufaff\ufe30-\ufe4f\uff00-\uffef]/;
    var NO_BREAK_BEFORE = /[)\]}\u3001\u3002\u3009\u300b\u300d\u300f\u3011\u3015\u3017\u3019\u301b\u301e\u301f\u3005\u303b\u309b-\u309e\u30a0\u30fb-\u30fe\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308e\u3095\u3096\u30a1\u30a3\u30a5\u30a7\u30a9\u30c3\u30e3\u30e5\u30e7\u30ee\u30f5\u30f6\u31f0-\u31ff\uff01\uff09\uff0c\uff0e\uff1a\uff1b\uff1f\uff3d\uff5d\uff60\uff61\uff63\uff64\uff65!,.:;?\u2026\u2025\u00bb\u2019\u201d]/;
    var NO_BREAK_AFTER = /[(\[{\u3008\u300a\u300c\u300e\u3010\u3014\u3016\u3018\u301a\u301d\uff08\uff3b\uff5b\uff5f\uff62\u00ab\u2018\u201c]/;
    // A paragraph's pieces between break opportunities, each with what joins it to the one before.
    function pieces(paragraph) {
        var out = [], piece = '', join = '', before = '';
        Array.from(paragraph).forEach(function(c) {
            if (c === ' ') {
                out.push({text : piece, join : join});
                piece = '', join = ' ', before = ' ';
                return;
            }
            if (piece && (CJK.test(c) || CJK.test(before)) && !NO_BREAK_BEFORE.test(c) &&
                !NO_BREAK_AFTER.test(before)) {
                out.push({text : piece, join : join});
                piece = '', join = '';
            }
            piece += c;
            before = c;
        });
        out.push({text : piece, join : join});
        return out;
    }

    // The height of a line and its baseline, in sizes: the fonts' own, the CJK face's where the line holds
    // its characters, as pango spaces a line by the tallest font in it.
    var metrics = {};
    function lineMetrics(ctx, flags, line) {
        var slot = slots > 1 && CJK.test(line) ? 1 : 0;
        var key = slot + ':' + (flags & 1);
        if (!metrics[key]) {
            var saved = ctx.font;
            ctx.font = (flags & 1 ? 'bold ' : '') + '100px "reef-' + slot + '"';
            var m = ctx.measureText('x');
            var ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
            ctx.font = saved;
            if (!(ascent > 0)) return {ascent : LINE_HEIGHT * 0.8, height : LINE_HEIGHT}; // not loaded
            metrics[key] = {ascent : ascent / 100, height : (ascent + descent) / 100};
        }
        return metrics[key];
    }

    // Lines of a run at a size: broken where pango breaks no wider than `wrap`, set smaller while one still
    // is wider (a label just missing one line is set on one line), never below 60 % of the size asked for.
    function lay(ctx, text, size, flags, wrap) {
        var paragraphs = text.split('\n');
        ctx.font = font(flags, size);
        if (!(wrap > 0)) return {size : size, lines : paragraphs};
        if (paragraphs.length === 1) {
            var one = ctx.measureText(text).width;
            if (one > wrap && wrap / one >= ONE_LINE_SHRINK) {
                ctx.font = font(flags, size * wrap / one); // the font the run is shown in
                return {size : size * wrap / one, lines : paragraphs};
            }
        }
        for (var s = size;;) {
            ctx.font = font(flags, s);
            var lines = [], widest = 0;
            paragraphs.forEach(function(p) {
                var line = '';
                pieces(p).forEach(function(piece, i) {
                    var longer = i ? line + piece.join + piece.text : piece.text;
                    if (line && ctx.measureText(longer).width > wrap) {
                        lines.push(line);
                        line = piece.text;
                    } else
                        line = longer;
                });
                lines.push(line);
            });
            lines.forEach(function(l) { widest = Math.max(widest, ctx.measureText(l).width); });
            if (widest <= wrap * 1.01 || s <= size * LEAST_SHRINK) return {size : s, lines : lines};
            s = Math.max(size * LEAST_SHRINK, s * Math.min(wrap / widest, 0.97));
        }
    }

    // What measuring decides, by what it measured: a run's lines, a glyph's size and place. Texts are laid
    // out alike frame after frame; a font that arrives later measures anew.
    var measured = new Map();
    var MEASURED_LIMIT = 2048;
    if (typeof document === 'object' && document.fonts)
        document.fonts.addEventListener('loadingdone', function() {
            measured.clear();
            forgetTexts();
        });
    function remembered(key, measure) {
        var m = measured.get(key);
        if (m === undefined) {
            if (measured.size >= MEASURED_LIMIT) measured.clear();
            measured.set(key, m = measure());
        }
        return m;
    }

    // A text as the calls that draw it: its font and alignment, and each line's fillText or strokeText.
    function textPlan(ctx, x, y, size, flags, wrap, run, width) {
        var laid = remembered('t' + flags + ' ' + size + ' ' + wrap + ' ' + run, function() {
            var l = lay(ctx, run, size, flags, wrap);
            l.font = ctx.font; // the font lay left set
            return l;
        });
        ctx.font = laid.font;
        var spaced = laid.lines.map(function(line) { return lineMetrics(ctx, flags, line); });
        var height = spaced.reduce(function(sum, m) { return sum + m.height * laid.size; }, 0);
        var top = flags & 16 ? y : flags & 32 ? y - height : y - height / 2;
        var align = flags & 4 ? 'center' : flags & 8 ? 'right' : 'left';
        var plan = {font : laid.font, align : align, lineWidth : 0, calls : []};
        // Heavy: the sans serif has no face heavier than bold, so the line is shown twice, the second time
        // a little to the right; its stems thicken and its gaps (an i's dot, an e's eye) stay open. Its
        // outline is one stroke over both, widened by the shift, so that a halo is not laid on twice.
        var shift = flags & 128 ? Math.max(0.5, laid.size * 0.045) : 0;
        if (width > 0) plan.lineWidth = 2 * width + shift;
        laid.lines.forEach(function(line, i) {
            var at = top + spaced[i].ascent * laid.size;
            top += spaced[i].height * laid.size;
            if (width > 0) {
                plan.calls.push(true, line, x + shift / 2, at);
                return;
            }
            plan.calls.push(false, line, x, at);
            if (shift > 0) plan.calls.push(false, line, x + shift, at);
        });
        return plan;
    }

    function drawPlan(ctx, plan) {
        ctx.font = plan.font;
        ctx.textAlign = plan.align;
        ctx.textBaseline = 'alphabetic';
        if (plan.lineWidth > 0) {
            ctx.lineWidth = plan.lineWidth;
            ctx.lineJoin = 'round';
        }
        for (var i = 0, c = plan.calls; i < c.length; i += 4) {
            if (c[i])
                ctx.strokeText(c[i + 1], c[i + 2], c[i + 3]);
            else
                ctx.fillText(c[i + 1], c[i + 2], c[i + 3]);
        }
    }

    // The box a plan's ink can touch, in the coordinates it is drawn in: each call's measured ink, an
    // outline's half width around it, and a pixel more for the edges' shading.
    function planBox(ctx, plan) {
        ctx.font = plan.font;
        ctx.textAlign = plan.align;
        ctx.textBaseline = 'alphabetic';
        var box = {x0 : Infinity, y0 : Infinity, x1 : -Infinity, y1 : -Infinity};
        for (var i = 0, c = plan.calls; i < c.length; i += 4) {
            var m = ctx.measureText(c[i + 1]), grow = (c[i] ? plan.lineWidth / 2 : 0) + 1;
            box.x0 = Math.min(box.x0, c[i + 2] - m.actualBoundingBoxLeft - grow);
            box.x1 = Math.max(box.x1, c[i + 2] + m.actualBoundingBoxRight + grow);
            box.y0 = Math.min(box.y0, c[i + 3] - m.actualBoundingBoxAscent - grow);
            box.y1 = Math.max(box.y1, c[i + 3] + m.actualBoundingBoxDescent + grow);
        }
        return box;
    }

    // A pictograph (an arrow, a symbol, a dingbat, an emoji), as the look tells them from letters.
    var PICTOGRAPH = /[\u2190-\u2bff]|[\u{1f000}-\u{10ffff}]/u;

    // A glyph as large as its ink fits the box, centred on its ink.
    function glyphPlan(ctx, x, y, w, h, flags, run) {
        var fitted = remembered('g' + flags + ' ' + w + ' ' + h + ' ' + run, function() {
            ctx.textAlign = 'left';
            ctx.textBaseline = 'alphabetic';
            var size = Math.max(1, h * 0.8);
            ctx.font = font(flags, size);
            var m = ctx.measureText(run);
            var iw = m.actualBoundingBoxLeft + m.actualBoundingBoxRight;
            var ih = m.actualBoundingBoxAscent + m.actualBoundingBoxDescent;
            if ((flags & 2) && !PICTOGRAPH.test(run)) {
                // Words are fitted by their font's letter height, not their own, as natively: "Move" is
                // set as large as "Shop" beside it.
                var hg = ctx.measureText('Hg');
                ih = Math.max(ih, hg.actualBoundingBoxAscent + hg.actualBoundingBoxDescent);
            }
            if (iw > 0 && ih > 0) {
                var fit = Math.min(w / iw, h / ih);
                size *= fit;
                ctx.font = font(flags, size);
                m = ctx.measureText(run);
            }
            return {
                font : ctx.font,
                size : size,
                dx : w / 2 - (m.actualBoundingBoxRight - m.actualBoundingBoxLeft) / 2,
                dy : h / 2 + (m.actualBoundingBoxAscent - m.actualBoundingBoxDescent) / 2
            };
        });
        var left = x + fitted.dx, base = y + fitted.dy;
        var plan = {font : fitted.font, align : 'left', lineWidth : 0, calls : []};
        if (flags & 64) {
            plan.lineWidth = Math.max(2, fitted.size * 0.12);
            plan.calls.push(true, run, left, base);
        }
        plan.calls.push(false, run, left, base);
        return plan;
    }

    // Kept pictures (web/paint_buffer.h, Picture): each drawn once into a canvas of its own, by a hash of its
    // body's words, and blitted where the same body comes again. A body is kept the second time it is met,
    // so that a piece that moves by fractions of a pixel (a slide) costs no picture a frame. The pictures
    // kept are bounded by their pixels, the least recently used forgotten first.
    var pictures = new Map();     // hash -> {words, canvas, pixels}: pictures and groups (below)
    var met = new Map();          // hash -> true: bodies met once
    var picturePixels = 0;
    var MET_LIMIT = 4096;         // bodies remembered as met
    var PICTURE_SCREENS = 4;      // the pixels kept, in canvases of the one played onto
    var WHOLE = 1e-3;             // a translation this near a whole pixel is one
    var FEW_WORDS = 8;            // a body this short draws nothing much: no picture
    var keeping = true;           // false: every body drawn live (for the browser test)
    var keepingTexts = true;      // false: every text drawn live
    var screenPixels = 0;         // the pixels of the canvas played onto

    function hashOf(u, from, to) {
        var h = 0x811c9dc5 ^ (to - from);
        for (var i = from; i < to; ++i) h = Math.imul(h ^ u[i], 0x01000193);
        return h >>> 0;
    }
    function sameWords(kept, u, from, to) {
        if (kept.length !== to - from) return false;
        for (var i = from; i < to; ++i)
            if (kept[i - from] !== u[i]) return false;
        return true;
    }
    // Draws `canvas` with its top left at the whole pixel (x, y), whatever the transform `at` is (the state
    // run() keeps): by an offset where the transform is exactly a whole-pixel translation, else by setting
    // it.
    function blit(ctx, canvas, x, y, at) {
        var dx = x - at.e, dy = y - at.f;
        if (at.a === 1 && at.b === 0 && at.c === 0 && at.d === 1 && dx === Math.round(dx) &&
            dy === Math.round(dy))
            return ctx.drawImage(canvas, dx, dy);
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, x, y);
        ctx.drawImage(canvas, 0, 0);
        ctx.restore();
    }
    // Whether the transform `at` is a translation: its other parts within rounding of none (a scale by 3 and
    // then by a third, in floats, is one), so that what it draws lands within a thousandth of a pixel of
    // where the translation alone puts it.
    var STRAIGHT = 1e-7;
    function plain(at) {
        return Math.abs(at.a - 1) <= STRAIGHT && Math.abs(at.b) <= STRAIGHT && Math.abs(at.c) <= STRAIGHT &&
               Math.abs(at.d - 1) <= STRAIGHT;
    }
    // Whether the transform `at` is a translation by whole pixels.
    function whole(at) {
        return plain(at) && Math.abs(at.e - Math.round(at.e)) <= WHOLE &&
               Math.abs(at.f - Math.round(at.f)) <= WHOLE;
    }
    function newCanvas(w, h) {
        if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(w, h);
        var c = document.createElement('canvas');
        c.width = w, c.height = h;
        return c;
    }
    // A picture's canvas and its context: without an alpha channel where what is drawn into it paints every
    // pixel opaque, so that blitting it is a copy.
    function pictureCanvas(w, h, opaque) {
        var canvas = newCanvas(w, h);
        return {canvas : canvas, ctx : canvas.getContext('2d', {alpha : !opaque})};
    }
    // The picture whose body lies in words [from, to), `w` x `h` pixels (opaque all over, or not): blitted,
    // true; or false, when the body is to be played live (not kept here, or not yet).
    function picture(ctx, buffer, u, from, to, w, h, opaque, onImage, at) {
        if (!keeping || at.alpha !== 1 || to - from < FEW_WORDS || !whole(at)) return false;
        var x = Math.round(at.e), y = Math.round(at.f);
        var hash = hashOf(u, from, to), kept = pictures.get(hash);
        if (kept && sameWords(kept.words, u, from, to)) {
            pictures.delete(hash); // the most recently used last
            pictures.set(hash, kept);
            blit(ctx, kept.canvas, x, y, at);
            return true;
        }
        var budget = PICTURE_SCREENS * screenPixels;
        if (!met.has(hash) || w * h > budget) {
            if (met.size >= MET_LIMIT) met.clear();
            met.set(hash, true);
            return false;
        }
        var made = pictureCanvas(w, h, opaque), canvas = made.canvas;
        // An image not decoded yet: played live until it is.
        if (!run(made.ctx, buffer, from, to, onImage, false, state(0, 0))) return false;
        if (kept) forget(hash);
        blit(ctx, keep(hash, u.slice(from, to), canvas, w * h, budget), x, y, at);
        return true;
    }
    // Keeps the picture drawn into `canvas` by `words` under `hash`, within `budget` pixels of pictures;
    // answers what to blit.
    function keep(hash, words, canvas, pixels, budget) {
        // An image bitmap: a canvas drawn from is copied at every draw, an image is not.
        if (canvas.transferToImageBitmap) canvas = canvas.transferToImageBitmap();
        pictures.set(hash, {words : words, canvas : canvas, pixels : pixels});
        picturePixels += pixels;
        for (var oldest of pictures.keys()) {
            if (picturePixels <= budget) break;
            forget(oldest);
        }
        return canvas;
    }
    function forget(hash) {
        picturePixels -= pictures.get(hash).pixels;
        pictures.delete(hash);
    }

    // Kept groups: pieces drawn one after another with nothing between them but kept pictures (a screen's
    // backdrop and the panels on it, a bar and its buttons) are kept as one picture of all of them, by the
    // words of them all, where it is not much larger than what they show: the screen's pixels blitted once
    // instead of every layer's. A group is kept when the frame before drew it too, so that pieces that
    // change frame after frame (a slide's) cost no picture a frame.
    var GROUP_SPARSENESS = 1.25;  // a group's box is at most this many times the pixels its pictures show
    var groupsNow = new Set(), groupsBefore = new Set(); // the groups met in this frame and the one before

    // The group of pieces from word `from` on: each a balanced run of operations from a SAVE, drawing
    // nothing but kept pictures and kept texts (in colours set within the group), with whole-pixel
    // translations only. Answers where they end (`to`), the box of what their pictures and texts show within
    // their clips, how many there are, and where a group could next begin (`next`).
    function groupAt(u, f, from, end) {
        var g = {to : from, next : end, count : 0, x0 : 0, y0 : 0, x1 : 0, y1 : 0, opaque : false};
        var under = null; // the first picture's box, where it is opaque: it may cover the group
        var depth = 0, area = 0, count = 0, stack = [], at = state(0, 0);
        var clip = [ -Infinity, -Infinity, Infinity, Infinity ], path = null, paths = 0;
        var x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity; // what the pictures show so far
        for (var i = from; i < end;) {
            var head = u[i], op = head & 255, a = i + 1, next = a + (head >>> 8), stop = false;
            if (depth === 0 && op !== 1) break;
            switch (op) {
            case 1:
                stack.push(at.a, at.b, at.c, at.d, at.e, at.f, at.fill, at.stroke, clip);
                ++depth;
                break;
            case 2:
                clip = stack.pop(), at.stroke = stack.pop(), at.fill = stack.pop(), at.f = stack.pop();
                at.e = stack.pop(), at.d = stack.pop(), at.c = stack.pop(), at.b = stack.pop();
                at.a = stack.pop();
                --depth;
                break;
            case 3: transform(at, f, a); break;
            case 5: path = null, paths = 0; break;
            case 10: // a rectangle, where the transform is a translation: a clip of it alone is a box
                var x = at.e + f[a], y = at.f + f[a + 1], box = [ x, y, x + f[a + 2], y + f[a + 3] ];
                path = paths++ || !plain(at) ? null : box;
                break;
            case 6: case 7: case 8: case 9: case 11: case 12: case 26: path = null, ++paths; break;
            case 19:
                if (path)
                    clip = [
                        Math.max(clip[0], path[0]), Math.max(clip[1], path[1]), Math.min(clip[2], path[2]),
                        Math.min(clip[3], path[3])
                    ];
                break;
            case 13: at.fill = u[a]; break;
            case 14: at.stroke = u[a]; break;
            case 15: case 16: at.fill = null; break; // a gradient: no text in it is kept
            case 22: case 23: case 24: { // a text, where it is kept
                var outlined = op === 23 || (op === 24 && (u[a + 4] & 64) !== 0);
                var key = textKey(u, i, next, at, op !== 23, outlined);
                var text = key && keptText(key, u, i, next);
                if (!text) {
                    stop = true;
                    break;
                }
                var ox = key.ex + text.ox, oy = key.ey + text.oy;
                var bx0 = Math.max(ox, Math.floor(clip[0])), by0 = Math.max(oy, Math.floor(clip[1]));
                var bx1 = Math.min(ox + text.canvas.width, Math.ceil(clip[2]));
                var by1 = Math.min(oy + text.canvas.height, Math.ceil(clip[3]));
                if (bx1 > bx0 && by1 > by0) {
                    x0 = Math.min(x0, bx0), y0 = Math.min(y0, by0);
                    x1 = Math.max(x1, bx1), y1 = Math.max(y1, by1);
                    area += (bx1 - bx0) * (by1 - by0);
                    ++count;
                }
                break;
            }
            case 27: {
                if (!whole(at) || next + u[a + 2] > end) {
                    stop = true;
                    break;
                }
                var tx = Math.round(at.e), ty = Math.round(at.f);
                var px0 = Math.max(tx, Math.floor(clip[0])), py0 = Math.max(ty, Math.floor(clip[1]));
                var px1 = Math.min(tx + u[a], Math.ceil(clip[2]));
                var py1 = Math.min(ty + u[a + 1], Math.ceil(clip[3]));
                if (px1 > px0 && py1 > py0) {
                    if (!count && (head >>> 8) > 3 && u[a + 3] & 1) under = [ px0, py0, px1, py1 ];
                    x0 = Math.min(x0, px0), y0 = Math.min(y0, py0);
                    x1 = Math.max(x1, px1), y1 = Math.max(y1, py1);
                    area += (px1 - px0) * (py1 - py0);
                    ++count;
                }
                next += u[a + 2];
                break;
            }
            default: stop = true; // something drawn live
            }
            if (stop) break;
            i = next;
            if (depth !== 0) continue;
            // A piece has ended: kept in the group while the group stays dense.
            if (count > g.count && (x1 - x0) * (y1 - y0) > GROUP_SPARSENESS * area) break;
            if (g.to === from) g.next = i;
            g.to = i, g.count = count, g.x0 = x0, g.y0 = y0, g.x1 = x1, g.y1 = y1;
            g.opaque =
                under !== null && under[0] === x0 && under[1] === y0 && under[2] === x1 && under[3] === y1;
        }
        if (g.to === from) g.next = Math.max(i, from + 1);
        return g;
    }

    // The group of pieces in words [from, g.to): blitted, true; or false, when they are to be played live.
    function group(ctx, buffer, u, from, g, onImage, at) {
        // From an exact whole pixel, so that its texts fall within a pixel as where they were kept.
        if (g.count < 2 || at.alpha !== 1 || !plain(at) || at.e !== Math.round(at.e) ||
            at.f !== Math.round(at.f))
            return false;
        var hash = hashOf(u, from, g.to), kept = pictures.get(hash);
        var x = Math.round(at.e) + g.x0, y = Math.round(at.f) + g.y0, w = g.x1 - g.x0, h = g.y1 - g.y0;
        groupsNow.add(hash);
        if (kept && sameWords(kept.words, u, from, g.to)) {
            pictures.delete(hash);
            pictures.set(hash, kept);
            blit(ctx, kept.canvas, x, y, at);
            return true;
        }
        var budget = PICTURE_SCREENS * screenPixels;
        if (!groupsBefore.has(hash) || w * h > budget) return false;
        var made = pictureCanvas(w, h, g.opaque), canvas = made.canvas, c = made.ctx;
        c.translate(-g.x0, -g.y0);
        if (!run(c, buffer, from, g.to, onImage, false, state(-g.x0, -g.y0))) return false;
        if (kept) forget(hash);
        blit(ctx, keep(hash, u.slice(from, g.to), canvas, w * h, budget), x, y, at);
        return true;
    }

    // Kept texts: a text drawn where the transform is a translation is kept as a picture of its ink, by its
    // operation's words, the styles it is drawn in and where it falls within a pixel, and blitted at a whole
    // pixel's offset wherever the same comes again: the same pixels as drawn live, without laying it out or
    // setting it again. Kept, as pictures, the second time met; forgotten when the fonts change.
    var texts = new Map();        // hash -> {words, fill, stroke, fx, fy, canvas, ox, oy, pixels}
    var textPixels = 0;
    var TEXT_SCREENS = 1;         // the pixels kept in texts, in canvases of the one played onto

    function forgetTexts() {
        texts.clear();
        textPixels = 0;
    }
    // What a text whose operation lies in words [from, to) is kept by, in the state `at`, filled (`fills`)
    // and outlined (`outlines`) in its styles: its hash, its colour words and where it falls within a pixel;
    // null where it cannot be kept (a style that is no colour, an alpha, a transform that is no translation).
    function textKey(u, from, to, at, fills, outlines) {
        var fill = fills ? at.fill : 0, stroke = outlines ? at.stroke : 0;
        if (!keeping || !keepingTexts || fill === null || stroke === null || at.alpha !== 1 || !plain(at))
            return null;
        var ex = Math.floor(at.e), ey = Math.floor(at.f), fx = at.e - ex, fy = at.f - ey;
        var hash = hashOf(u, from, to);
        hash = Math.imul(hash ^ fill, 0x01000193);
        hash = Math.imul(hash ^ stroke, 0x01000193);
        hash = Math.imul(hash ^ Math.round(fx * 65536) ^ (Math.round(fy * 65536) << 16), 0x01000193) >>> 0;
        return {hash : hash, fill : fill, stroke : stroke, ex : ex, ey : ey, fx : fx, fy : fy};
    }
    // The text kept by `key` for the operation in words [from, to), if there is one.
    function keptText(key, u, from, to) {
        var kept = texts.get(key.hash);
        return kept && kept.fill === key.fill && kept.stroke === key.stroke && kept.fx === key.fx &&
                       kept.fy === key.fy && sameWords(kept.words, u, from, to)
                   ? kept
                   : null;
    }
    // Shows the text whose operation lies in words [from, to), in the state `at` (filled in its fill style
    // where it `fills`, outlined in its stroke style where it `outlines`), its plan made by `make`.
    function showText(ctx, u, from, to, at, fills, outlines, make) {
        var key = textKey(u, from, to, at, fills, outlines);
        if (!key) return drawPlan(ctx, make(ctx));
        var hash = key.hash, fill = key.fill, stroke = key.stroke, ex = key.ex, ey = key.ey, fx = key.fx,
            fy = key.fy;
        var kept = keptText(key, u, from, to);
        if (kept) {
            texts.delete(hash); // the most recently used last
            texts.set(hash, kept);
            return blit(ctx, kept.canvas, ex + kept.ox, ey + kept.oy, at);
        }
        kept = texts.get(hash);
        var plan = make(ctx);
        if (!met.has(hash)) {
            if (met.size >= MET_LIMIT) met.clear();
            met.set(hash, true);
            return drawPlan(ctx, plan);
        }
        var box = planBox(ctx, plan), budget = TEXT_SCREENS * screenPixels;
        var ox = Math.floor(fx + box.x0), oy = Math.floor(fy + box.y0);
        var w = Math.ceil(fx + box.x1) - ox, h = Math.ceil(fy + box.y1) - oy;
        if (!(w >= 1 && h >= 1 && w * h <= budget)) return drawPlan(ctx, plan);
        var canvas = newCanvas(w, h), c = canvas.getContext('2d');
        c.fillStyle = ctx.fillStyle;
        c.strokeStyle = ctx.strokeStyle;
        c.translate(fx - ox, fy - oy);
        drawPlan(c, plan);
        if (canvas.transferToImageBitmap) canvas = canvas.transferToImageBitmap();
        if (kept) forgetText(hash);
        texts.set(hash, {
            words : u.slice(from, to),
            fill : fill,
            stroke : stroke,
            fx : fx,
            fy : fy,
            canvas : canvas,
            ox : ox,
            oy : oy,
            pixels : w * h
        });
        textPixels += w * h;
        for (var oldest of texts.keys()) {
            if (textPixels <= budget) break;
            forgetText(oldest);
        }
        blit(ctx, canvas, ex + ox, ey + oy, at);
    }
    function forgetText(hash) {
        textPixels -= texts.get(hash).pixels;
        texts.delete(hash);
    }

    function defineImage(bytes, id, onImage) {
        if (images[id] !== undefined) return;
        images[id] = null; // decoding
        createImageBitmap(new Blob([ bytes.slice() ], {type : 'image/png'})).then(function(bitmap) {
            images[id] = bitmap;
            if (onImage) onImage(id);
        });
    }

    // Plays the buffer that starts at word `at` of the wasm's memory. `onImage` is told when a defined image
    // has been decoded, so that the frames that use it can be painted again.
    function play(ctx, buffer, at, onImage) {
        var u = new Uint32Array(buffer);
        if (u[at] !== MAGIC) throw new Error('reefui: not a paint buffer at word ' + at);
        screenPixels = ctx.canvas.width * ctx.canvas.height;
        var before = groupsBefore;
        groupsBefore = groupsNow;
        groupsNow = before;
        groupsNow.clear();
        var t = ctx.getTransform(), s = state(t.e, t.f);
        s.a = t.a, s.b = t.b, s.c = t.c, s.d = t.d;
        s.alpha = ctx.globalAlpha;
        run(ctx, buffer, at + 2, at + 2 + u[at + 1], onImage, true, s);
    }

    // The transform of `at` multiplied by the one in words a to a + 5, as the canvas's transform().
    function transform(at, f, a) {
        var A = at.a, B = at.b, C = at.c, D = at.d;
        at.a = A * f[a] + C * f[a + 1], at.b = B * f[a] + D * f[a + 1];
        at.c = A * f[a + 2] + C * f[a + 3], at.d = B * f[a + 2] + D * f[a + 3];
        at.e += A * f[a + 4] + C * f[a + 5], at.f += B * f[a + 4] + D * f[a + 5];
    }

    // What run() knows of the canvas's state, as SAVE and RESTORE nest it: the transform (a b c d e f, as
    // the canvas's), the alpha, and the colour words of the styles (null for a style that is no colour).
    function state(e, f) {
        return {a : 1, b : 0, c : 0, d : 1, e : e, f : f, alpha : 1, fill : null, stroke : null, saved : []};
    }

    // Plays the operations in words [from, end) from the state `at`; false if an image they draw was not
    // decoded yet. At the `top` of a frame, pieces are kept in groups.
    function run(ctx, buffer, from, end, onImage, top, at) {
        var u = new Uint32Array(buffer), f = new Float32Array(buffer), b = new Uint8Array(buffer);
        var bytes = function(i) { return b.subarray(4 * (i + 1), 4 * (i + 1) + u[i]); };
        var string = function(i) { return decoder.decode(bytes(i)); };
        var whole = true;
        var grouped = from; // where a group may begin
        for (var i = from; i < end;) {
            var head = u[i], op = head & 255, a = i + 1, start = i;
            i = a + (head >>> 8);
            switch (op) {
            case 1:
                if (top && keeping && start >= grouped) {
                    var g = groupAt(u, f, start, end);
                    if (group(ctx, buffer, u, start, g, onImage, at)) {
                        i = g.to;
                        break;
                    }
                    grouped = g.count >= 2 ? g.to : g.next; // a group not kept yet is played piece by piece
                }
                ctx.save();
                at.saved.push(at.a, at.b, at.c, at.d, at.e, at.f, at.alpha, at.fill, at.stroke);
                break;
            case 2:
                ctx.restore();
                if (at.saved.length) {
                    var saved = at.saved;
                    at.stroke = saved.pop(), at.fill = saved.pop(), at.alpha = saved.pop();
                    at.f = saved.pop(), at.e = saved.pop(), at.d = saved.pop(), at.c = saved.pop();
                    at.b = saved.pop(), at.a = saved.pop();
                }
                break;
            case 3:
                ctx.transform(f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4], f[a + 5]);
                transform(at, f, a);
                break;
            case 4: ctx.globalAlpha = at.alpha *= f[a]; break;
            case 5: ctx.beginPath(); break;
            case 6: ctx.moveTo(f[a], f[a + 1]); break;
            case 7: ctx.lineTo(f[a], f[a + 1]); break;
            case 8: ctx.bezierCurveTo(f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4], f[a + 5]); break;
            case 9: ctx.closePath(); break;
            case 10: ctx.rect(f[a], f[a + 1], f[a + 2], f[a + 3]); break;
            case 11: roundRect(ctx, f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4]); break;
            case 12:
                ctx.moveTo(f[a] + f[a + 2], f[a + 1]);
                ctx.ellipse(f[a], f[a + 1], f[a + 2], f[a + 3], 0, 0, 2 * Math.PI);
                ctx.closePath();
                break;
            case 13: ctx.fillStyle = colour(at.fill = u[a]); break;
            case 14: ctx.strokeStyle = colour(at.stroke = u[a]); break;
            case 15:
            case 16: {
                var radial = op === 16,
                    g = radial
                            ? ctx.createRadialGradient(f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4], f[a + 5])
                            : ctx.createLinearGradient(f[a], f[a + 1], f[a + 2], f[a + 3]);
                var s = a + (radial ? 6 : 4);
                for (var k = 0, n = u[s]; k < n; ++k)
                    g.addColorStop(f[s + 1 + 2 * k], colour(u[s + 2 + 2 * k]));
                ctx.fillStyle = g;
                at.fill = null;
                break;
            }
            case 17: ctx.fill(); break;
            case 18:
                ctx.lineWidth = f[a];
                ctx.lineJoin = 'round';
                ctx.stroke();
                break;
            case 19: ctx.clip(); break;
            case 20: {
                var image = images[u[a]];
                if (image)
                    ctx.drawImage(image, f[a + 1], f[a + 2], f[a + 3], f[a + 4], f[a + 5], f[a + 6], f[a + 7],
                                  f[a + 8]);
                else
                    whole = false;
                break;
            }
            case 21: defineImage(bytes(a + 1), u[a], onImage); break;
            case 22:
                showText(ctx, u, start, i, at, true, false, function(c) {
                    return textPlan(c, f[a], f[a + 1], f[a + 2], u[a + 3], f[a + 4], string(a + 5), 0);
                });
                break;
            case 23:
                showText(ctx, u, start, i, at, false, true, function(c) {
                    return textPlan(c, f[a], f[a + 1], f[a + 2], u[a + 3], f[a + 4], string(a + 6), f[a + 5]);
                });
                break;
            case 24:
                showText(ctx, u, start, i, at, true, (u[a + 4] & 64) !== 0, function(c) {
                    return glyphPlan(c, f[a], f[a + 1], f[a + 2], f[a + 3], u[a + 4], string(a + 5));
                });
                break;
            case 25:
                ctx.save();
                ctx.setTransform(1, 0, 0, 1, 0, 0);
                ctx.globalAlpha = 1;
                ctx.fillStyle = colour(u[a]);
                ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
                ctx.restore();
                break;
            case 26: ctx.arc(f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4]); break;
            case 27: // the body follows; skipped when its picture was blitted, else played as it comes
                var body = Math.min(end, i + u[a + 2]), opaque = (head >>> 8) > 3 && (u[a + 3] & 1) !== 0;
                if (picture(ctx, buffer, u, i, body, u[a], u[a + 1], opaque, onImage, at)) i = body;
                break;
            default: break; // a later operation: skipped by its length
            }
        }
        return whole;
    }

    return {
        play : play,
        font : font,
        // How a run is laid out in a box `wrap` wide: its size, lines and the font it is shown in.
        lay : function(ctx, text, size, flags, wrap) {
            var l = lay(ctx, text, size, flags, wrap);
            l.font = ctx.font;
            return l;
        },
        // The fonts' slots the page loaded as "reef-0", "reef-1", ...
        setFonts : function(count) {
            var names = [];
            slots = Math.max(1, count);
            for (var i = 0; i < slots; ++i) names.push('"reef-' + i + '"');
            families = names.join(', ');
            metrics = {};
            measured.clear();
            forgetTexts();
        },
        setImage : function(id, bitmap) { images[id] = bitmap; },
        // Whether pictures are kept: with false, every kept picture's body, group and text is played live.
        keepPictures : function(on) { keeping = on; },
        // Whether texts are kept (while pictures are): with false, each is laid out and drawn every frame.
        keepTexts : function(on) { keepingTexts = on; },
    };
})();
if (typeof module === 'object') module.exports = reefPlayer;
