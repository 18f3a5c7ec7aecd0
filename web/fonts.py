#!/usr/bin/python3
"""Cuts the native build's fonts down to what the page writes, for the page to load as its only fonts.

usage: web/fonts.py TEXTS_DIR OUT_DIR

TEXTS_DIR holds CODE.txt for each language: every character that language's page may write (reefui_web_assets
writes them). For each language, every character goes to the font the native renderer takes it from: the
first font of fontconfig's list for the text font, the weight and the language's layout language that has
it, as pango takes it. Each font is cut to the characters it is taken for (pyftsubset, as woff2) into
OUT_DIR/fonts/, and OUT_DIR/fonts.tsv says what each language loads: a line a font, `code slot weight file`,
the slots in the order a text looks in them. A character no font has is an error naming it and the language.

Each language's last slot is reef-missing (missing.woff2, made here): a hollow box for every character, so
that a character the page writes and its fonts lack (a text made at run time) shows as a box, as pango
shows one, rather than being taken from whatever fonts the browser's machine has.
"""
import os
import subprocess
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

TEXT_FONT = 'DejaVu Sans'  # render/look.h's kTextFont
# What each table's texts are laid out in (host/languages.cpp's layout languages).
LAYOUT = {'ko': 'ko', 'en': 'en', 'ja': 'ja', 'zh-Hant': 'zh-tw', 'zh-Hans': 'zh-cn', 'xx': 'en'}
WEIGHTS = {400: 'regular', 700: 'bold'}  # a heavier text is drawn in the bold, as natively


def font_list(language, weight):
    """fontconfig's fonts for the text font, in the order pango looks in them: (file, index) pairs."""
    pattern = '%s:lang=%s:weight=%s' % (TEXT_FONT, language, WEIGHTS[weight])
    out = subprocess.run(['fc-match', '-s', '-f', '%{file}\t%{index}\n', pattern], check=True,
                         capture_output=True, text=True).stdout
    return [(f, int(i)) for f, i in (line.split('\t') for line in out.splitlines() if '\t' in line)]


_cmaps = {}


def cmap(font):
    if font not in _cmaps:
        file, index = font
        try:
            _cmaps[font] = set(TTFont(file, fontNumber=index, lazy=True).getBestCmap() or {})
        except Exception:  # a font fontTools cannot read is one pango could not take a character from here
            _cmaps[font] = set()
    return _cmaps[font]


def assign(texts, fonts, what):
    """Each character of `texts` (but line breaks) by the first of `fonts` that has it: font -> characters."""
    taken, missing = {}, []
    for c in sorted(set(texts) - {'\n', '\r'}):
        font = next((f for f in fonts if ord(c) in cmap(f)), None)
        if font is None:
            missing.append(c)
        else:
            taken.setdefault(font, set()).add(c)
    if missing:
        raise SystemExit('fonts.py: %s: no installed font has %s' %
                         (what, ', '.join('U+%04X %r' % (ord(c), c) for c in missing)))
    return taken


MISSING = 'missing.woff2'


def write_missing(path):
    """A font of one glyph, a hollow box 0.6 em wide, for every character from U+0021 on (one range of a
    format 13 character map), with DejaVu Sans's ascent and descent so that a line keeps its height."""
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(['.notdef', 'box'])
    fb.setupCharacterMap({})
    pen = TTGlyphPen(None)
    for contour in ([(60, 0), (60, 700), (540, 700), (540, 0)], [(120, 60), (480, 60), (480, 640), (120, 640)]):
        pen.moveTo(contour[0])
        for point in contour[1:]:
            pen.lineTo(point)
        pen.closePath()
    fb.setupGlyf({'.notdef': TTGlyphPen(None).glyph(), 'box': pen.glyph()})
    fb.setupHorizontalMetrics({'.notdef': (600, 0), 'box': (600, 60)})
    fb.setupHorizontalHeader(ascent=928, descent=-236)
    fb.setupNameTable({'familyName': 'reef-missing', 'styleName': 'Regular'})
    fb.setupOS2(sTypoAscender=928, sTypoDescender=-236, usWinAscent=928, usWinDescent=236)
    fb.setupPost()
    every = CmapSubtable.newSubtable(13)
    every.platformID, every.platEncID, every.language = 3, 10, 0
    every.cmap = dict.fromkeys(range(0x21, 0x110000), 'box')
    fb.font['cmap'].tables.append(every)
    fb.font.flavor = 'woff2'
    fb.save(path)


def name_of(font):
    file, index = font
    stem = os.path.splitext(os.path.basename(file))[0]
    return '%s-%d.woff2' % (stem, index) if file.lower().endswith('.ttc') else stem + '.woff2'


def main(argv):
    if len(argv) != 3:
        raise SystemExit('usage: web/fonts.py TEXTS_DIR OUT_DIR')
    texts_dir, out_dir = argv[1], argv[2]
    codes = sorted(f[:-4] for f in os.listdir(texts_dir) if f.endswith('.txt'))
    if not codes:
        raise SystemExit('fonts.py: %s: no CODE.txt' % texts_dir)
    wanted = {}    # font -> characters, over every language
    manifest = []  # (code, slot, weight, file)
    for code in codes:
        if code not in LAYOUT:
            raise SystemExit('fonts.py: %s/%s.txt: not a language of the page' % (texts_dir, code))
        with open(os.path.join(texts_dir, code + '.txt'), encoding='utf-8') as f:
            texts = f.read()
        for weight in WEIGHTS:
            fonts = font_list(LAYOUT[code], weight)
            taken = assign(texts, fonts, '%s.txt, weight %d' % (code, weight))
            used = [f for f in fonts if f in taken]
            for slot, font in enumerate(used):
                wanted.setdefault(font, set()).update(taken[font])
                manifest.append((code, slot, weight, name_of(font)))
            manifest.append((code, len(used), weight, MISSING))
    os.makedirs(os.path.join(out_dir, 'fonts'), exist_ok=True)
    for font, chars in sorted(wanted.items()):
        file, index = font
        text = os.path.join(out_dir, 'fonts', name_of(font) + '.txt')
        with open(text, 'w', encoding='utf-8') as f:
            f.write(''.join(sorted(chars)))
        subprocess.run(['pyftsubset', file, '--font-number=%d' % index, '--text-file=' + text,
                        '--flavor=woff2', '--no-hinting', '--drop-tables+=FFTM', '--output-file=' +
                        os.path.join(out_dir, 'fonts', name_of(font))], check=True)
        os.remove(text)
    write_missing(os.path.join(out_dir, 'fonts', MISSING))
    with open(os.path.join(out_dir, 'fonts.tsv'), 'w', encoding='utf-8') as f:
        for line in manifest:
            f.write('%s\t%d\t%d\t%s\n' % line)


if __name__ == '__main__':
    main(sys.argv)
