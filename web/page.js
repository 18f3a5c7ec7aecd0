// The page: starts the wasm with the address's parameters, sizes the canvas to the window at the device's
// pixel ratio, turns pointer events into the host's touch, and paints the frames that changed on the
// browser's animation clock. Runs inside the wasm's own script (a --pre-js), beside Module.

(function() {
var canvas, ctx, status;
var pointer = null; // the one pointer that is the touch; a second finger is ignored
var last = 0;       // the time of the previous animation frame, ms
var width = 0, height = 0;
// What the page's tests read: frames drawn and painted, and the last frame's own painting time; for
// bench/web, when the wasm was ready, the game had started and the first frame was painted (ms after
// navigation).
var stats = window.reefui = {
    painted : 0,
    frames : 0,
    paintMs : 0,
    assetsMs : 0, // from the wasm's start to its fonts loaded, which the first frame waits for
    started : false,
    error : '',
    stack : function() { return UTF8ToString(Module._reef_stack()); },
    // For bench/web: the next frame whole, and a painting time that waits for the canvas's own drawing.
    forget : function() { Module._reef_forget(); },
    flush : false,
};

function say(text, failed) {
    status.textContent = text;
    status.hidden = !text;
    status.className = failed ? 'failed' : '';
}

// An asset of the page's: in its own files (the single page holds them all), else beside the page (the split
// files: every asset in the page's folder).
function asset(name) {
    var inside = '/assets/' + name;
    if (FS.analyzePath(inside).exists) return Promise.resolve(FS.readFile(inside));
    return fetch(name.split('/').pop()).then(function(r) {
        if (!r.ok) throw new Error(name + ': ' + r.status + ' ' + r.statusText);
        return r.arrayBuffer();
    });
}

// The language's fonts, as web/fonts.py cut them: each slot a family of a regular and a bold face.
function loadFonts(language) {
    var slots = 0, loads = [];
    FS.readFile('/assets/fonts.tsv', {encoding : 'utf8'}).split('\n').forEach(function(line) {
        var w = line.split('\t');
        if (w.length !== 4 || w[0] !== language) return;
        slots = Math.max(slots, +w[1] + 1);
        loads.push(asset('fonts/' + w[3]).then(function(bytes) {
            var face = new FontFace('reef-' + w[1], bytes, {weight : w[2]});
            document.fonts.add(face);
            return face.load();
        }));
    });
    if (!loads.length) return Promise.reject(new Error('no fonts for the language ' + language));
    reefPlayer.setFonts(slots);
    return Promise.all(loads);
}

// The glyph atlases: the one the pixel ratio needs before it is drawn, each once.
var atlases = 0, atlasLoads = {};
function atlasScale() {
    return Math.min(3, Math.max(1, Math.ceil((window.devicePixelRatio || 1) - 0.01)));
}
function loadAtlas(scale) {
    if (atlasLoads[scale]) return atlasLoads[scale];
    return atlasLoads[scale] = asset('glyphs@' + scale + 'x.png')
                                   .then(function(bytes) {
                                       return createImageBitmap(new Blob([ bytes ], {type : 'image/png'}));
                                   })
                                   .then(function(bitmap) {
                                       reefPlayer.setImage(scale, bitmap);
                                       atlases |= 1 << (scale - 1);
                                       Module._reef_atlas(atlases);
                                   });
}

function fit() {
    var ratio = window.devicePixelRatio || 1;
    loadAtlas(atlasScale());
    width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
}

function touch(phase, event) {
    var box = canvas.getBoundingClientRect(), ratio = canvas.width / box.width;
    Module._reef_touch(phase, (event.clientX - box.left) * ratio, (event.clientY - box.top) * ratio);
}

function frame(now) {
    var seconds = last ? (now - last) / 1000 : 0;
    last = now;
    fit();
    var at = Module._reef_frame(seconds, width, height);
    stats.frames++;
    if (at) {
        var begin = performance.now();
        reefPlayer.play(ctx, HEAPU32.buffer, at >> 2, function() { last = 0; });
        if (stats.flush) ctx.getImageData(0, 0, 1, 1); // a read waits for every drawing before it
        stats.paintMs = performance.now() - begin;
        if (!stats.painted++) {
            say('');
            stats.firstAt = performance.now();
        }
    }
    requestAnimationFrame(frame);
}

function start() {
    stats.readyAt = performance.now();
    // The atlas decodes while the game starts; the fonts load once the language is known.
    var begin = performance.now();
    var atlas = loadAtlas(atlasScale());
    var query = new URLSearchParams(location.search);
    var problem = Module.ccall(
        'reef_start', 'string', [ 'string', 'string', 'number' ],
        [ query.get('view') || '', query.get('language') || '', query.get('labels') === '1' ? 1 : 0 ]);
    if (problem) {
        stats.error = problem;
        say('reefui cannot start: ' + problem, true);
        return;
    }
    stats.started = true;
    stats.startedAt = performance.now();
    canvas.addEventListener('pointerdown', function(e) {
        if (pointer !== null) return;
        pointer = e.pointerId;
        try {
            canvas.setPointerCapture(e.pointerId);
        } catch (error) { /* a pointer already gone */
        }
        touch(0, e);
    });
    canvas.addEventListener('pointermove', function(e) {
        if (e.pointerId === pointer) touch(1, e);
    });
    var up = function(e) {
        if (e.pointerId !== pointer) return;
        pointer = null;
        touch(2, e);
    };
    canvas.addEventListener('pointerup', up);
    canvas.addEventListener('pointercancel', up);
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    // The first frame waits for the language's fonts; the atlas of the pixel ratio, decoding meanwhile,
    // brings the icons a frame or two later (most first screens have none).
    atlas.catch(function(error) {
        say('reefui cannot load its icons: ' + (error.message || error), true);
        console.error('reefui: ' + (error.message || error));
    });
    loadFonts(UTF8ToString(Module._reef_language()))
        .then(
            function() {
                stats.assetsMs = performance.now() - begin;
                frame(performance.now()); // the first frame now, not at the next animation frame
            },
            function(error) {
                stats.error = String(error.message || error);
                say('reefui cannot load its fonts: ' + stats.error, true);
                console.error('reefui: ' + stats.error);
            });
}

canvas = document.getElementById('screen');
status = document.getElementById('status');
ctx = canvas.getContext('2d');
Module.onRuntimeInitialized = start;
Module.printErr = function(text) {
    console.warn(text);
};
})();
