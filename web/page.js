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

function fit() {
    var ratio = window.devicePixelRatio || 1;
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
    frame(performance.now()); // the first frame now, not at the next animation frame
}

canvas = document.getElementById('screen');
status = document.getElementById('status');
ctx = canvas.getContext('2d');
Module.onRuntimeInitialized = start;
Module.printErr = function(text) {
    console.warn(text);
};
})();
