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
            if (one > wrap && wrap / one >= ONE_LINE_SHRINK)
                return {size : size * wrap / one, lines : paragraphs};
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

    function text(ctx, x, y, size, flags, wrap, run, width) {
        var laid = lay(ctx, run, size, flags, wrap);
        var spaced = laid.lines.map(function(line) { return lineMetrics(ctx, flags, line); });
        var height = spaced.reduce(function(sum, m) { return sum + m.height * laid.size; }, 0);
        var top = flags & 16 ? y : flags & 32 ? y - height : y - height / 2;
        ctx.textAlign = flags & 4 ? 'center' : flags & 8 ? 'right' : 'left';
        ctx.textBaseline = 'alphabetic';
        // Heavy: the sans serif has no face heavier than bold, so the line is shown twice, the second time
        // a little to the right; its stems thicken and its gaps (an i's dot, an e's eye) stay open. Its
        // outline is one stroke over both, widened by the shift, so that a halo is not laid on twice.
        var shift = flags & 128 ? Math.max(0.5, laid.size * 0.045) : 0;
        laid.lines.forEach(function(line, i) {
            var at = top + spaced[i].ascent * laid.size;
            top += spaced[i].height * laid.size;
            if (width > 0) {
                ctx.lineWidth = 2 * width + shift;
                ctx.lineJoin = 'round';
                ctx.strokeText(line, x + shift / 2, at);
                return;
            }
            ctx.fillText(line, x, at);
            if (shift > 0) ctx.fillText(line, x + shift, at);
        });
    }

    // A glyph as large as its ink fits the box, centred on its ink.
    function glyph(ctx, x, y, w, h, flags, run) {
        var size = Math.max(1, h * 0.8);
        ctx.font = font(flags, size);
        ctx.textAlign = 'left';
        ctx.textBaseline = 'alphabetic';
        var m = ctx.measureText(run);
        var iw = m.actualBoundingBoxLeft + m.actualBoundingBoxRight;
        var ih = m.actualBoundingBoxAscent + m.actualBoundingBoxDescent;
        // A word (no title, no pictograph) is fitted by its font's letter height, not its own, as natively.
        if (flags & 2 && !/[\u2190-\u2bff]|[\u{1F000}-\u{10FFFF}]/u.test(run)) {
            var letters = ctx.measureText('Hg');
            ih = Math.max(ih, letters.actualBoundingBoxAscent + letters.actualBoundingBoxDescent);
        }
        if (iw > 0 && ih > 0) {
            var fit = Math.min(w / iw, h / ih);
            size *= fit;
            ctx.font = font(flags, size);
            m = ctx.measureText(run);
        }
        var left = x + w / 2 - (m.actualBoundingBoxRight - m.actualBoundingBoxLeft) / 2;
        var base = y + h / 2 + (m.actualBoundingBoxAscent - m.actualBoundingBoxDescent) / 2;
        if (flags & 64) {
            ctx.lineWidth = Math.max(2, size * 0.12);
            ctx.lineJoin = 'round';
            ctx.strokeText(run, left, base);
        }
        ctx.fillText(run, left, base);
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
        var u = new Uint32Array(buffer), f = new Float32Array(buffer), b = new Uint8Array(buffer);
        if (u[at] !== MAGIC) throw new Error('reefui: not a paint buffer at word ' + at);
        var end = at + 2 + u[at + 1];
        var bytes = function(i) { return b.subarray(4 * (i + 1), 4 * (i + 1) + u[i]); };
        var string = function(i) { return decoder.decode(bytes(i)); };
        for (var i = at + 2; i < end;) {
            var head = u[i], op = head & 255, a = i + 1;
            i = a + (head >>> 8);
            switch (op) {
            case 1: ctx.save(); break;
            case 2: ctx.restore(); break;
            case 3: ctx.transform(f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4], f[a + 5]); break;
            case 4: ctx.globalAlpha *= f[a]; break;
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
            case 13: ctx.fillStyle = colour(u[a]); break;
            case 14: ctx.strokeStyle = colour(u[a]); break;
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
                break;
            }
            case 21: defineImage(bytes(a + 1), u[a], onImage); break;
            case 22: text(ctx, f[a], f[a + 1], f[a + 2], u[a + 3], f[a + 4], string(a + 5), 0); break;
            case 23: text(ctx, f[a], f[a + 1], f[a + 2], u[a + 3], f[a + 4], string(a + 6), f[a + 5]); break;
            case 24: glyph(ctx, f[a], f[a + 1], f[a + 2], f[a + 3], u[a + 4], string(a + 5)); break;
            case 25:
                ctx.save();
                ctx.setTransform(1, 0, 0, 1, 0, 0);
                ctx.globalAlpha = 1;
                ctx.fillStyle = colour(u[a]);
                ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
                ctx.restore();
                break;
            case 26: ctx.arc(f[a], f[a + 1], f[a + 2], f[a + 3], f[a + 4]); break;
            default: break; // a later operation: skipped by its length
            }
        }
    }

    return {
        play : play,
        font : font,
        // The fonts' slots the page loaded as "reef-0", "reef-1", ...
        setFonts : function(count) {
            var names = [];
            slots = Math.max(1, count);
            for (var i = 0; i < slots; ++i) names.push('"reef-' + i + '"');
            families = names.join(', ');
            metrics = {};
        },
        setImage : function(id, bitmap) { images[id] = bitmap; },
    };
})();
if (typeof module === 'object') module.exports = reefPlayer;
