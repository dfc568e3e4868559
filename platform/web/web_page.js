// web_page.js: the page's side of the web backend: windows and controls as accessible elements, and every input queued for the program, never handed to it.
//
// The program calls these functions (web_page.h says what each is for) to
// build and change the page. The page's own event handlers decide nothing
// and never call the program: they queue what the user did, and web_wait,
// the one place the program sleeps, resumes it in a task of its own once
// something is queued. A handler only prevents the browser's own action
// for what the program takes itself: the keys it handles, text typed into
// its fields, pastes and cuts, presses on its arrows and menus.

var LibraryVelmoraPage = {
  $VP: {
    // The numbers shared with the program, by name: its event kinds, scroll
    // bar parts, control kinds, window states and key flags. The program
    // hands them over when it starts (web_init); the script spells none.
    EVENT: null, PART: null, CONTROL: null, SHOWN: null, KEY: null,
    FONT: 'bold 12px "MS Sans Serif", "Microsoft Sans Serif", Tahoma, "DejaVu Sans", Arial, sans-serif',
    MARKS: ['', '\u26D4', '?', '!', 'i'],
    queue: [], wake: null, items: {}, boxes: {}, desktop: null, notice: null, canvas: null, focusing: 0,
    openMenu: null, endHold: null,
    // How much wider and taller than the dialog font measures the reader's
    // settings make the letters (a minimum font size, text spacing): the
    // controls' places and sizes grow by as much.
    fx: 1, fy: 1,

    init: function(protocol) {
      if (VP.desktop) return;
      VP.EVENT = protocol.EVENT; VP.PART = protocol.PART; VP.CONTROL = protocol.CONTROL;
      VP.SHOWN = protocol.SHOWN; VP.KEY = protocol.KEY;
      VP.desktop = document.getElementById('desktop');
      VP.notice = document.getElementById('notice');
      VP.canvas = document.createElement('canvas').getContext('2d');
      VP.canvas.font = VP.FONT;
      var channel = new MessageChannel();
      channel.port1.onmessage = function() { var w = VP.wake; VP.wake = null; if (w) w(); };
      VP.resume = function() { channel.port2.postMessage(0); };
      document.addEventListener('keydown', function(e) { VP.onKey(e, true); }, true);
      document.addEventListener('keyup', function(e) { VP.onKey(e, false); }, true);
      document.addEventListener('selectionchange', VP.onSelection);
      document.addEventListener('pointerdown', VP.onPointerAnywhere, true);
      document.addEventListener('focusin', VP.onFocus);
      window.addEventListener('resize', VP.arrange);
      // A held arrow lets go when the pointer is let go anywhere, and when
      // the page loses the keyboard or is hidden: the release may then
      // happen where the page never hears of it.
      window.addEventListener('pointerup', function(e) { if (VP.endHold) VP.endHold(true, e.pointerId); }, true);
      window.addEventListener('blur', function() { if (VP.endHold) VP.endHold(false); });
      document.addEventListener('visibilitychange', function() { if (document.hidden && VP.endHold) VP.endHold(false); });
      VP.watchLetters();
      // Whether the program waits with no input left: for a driver that
      // must know when what it gave has been taken.
      Module['idle'] = function() { return !VP.queue.length && VP.wake !== null; };
    },

    push: function(k, h, a, b, f, t) {
      VP.queue.push({k: k, h: h || 0, a: a || 0, b: b || 0, f: f || 0, t: t || ''});
      if (VP.wake) VP.resume();
    },

    el: function(tag, cls, parent) {
      var e = document.createElement(tag);
      if (cls) e.className = cls;
      if (parent) parent.appendChild(e);
      return e;
    },

    // The handle of the window or control an element belongs to.
    handleOf: function(e) {
      for (; e && e !== document; e = e.parentNode) if (e.dataset && e.dataset.h) return +e.dataset.h;
      return 0;
    },

    // The keys the page takes: none with Control or the system key (they
    // are the browser's and the clipboard's), and of the function keys
    // only F10 and Alt+F4; the rest of them stay the browser's.
    virtualKey: function(e) {
      if (e.keyCode && e.keyCode !== 229) return e.keyCode;
      if (/^[0-9]$/.test(e.key)) return e.key.charCodeAt(0);
      if (/^[a-z]$/i.test(e.key)) return e.key.toUpperCase().charCodeAt(0);
      return 0;
    },
    onKey: function(e, down) {
      if (!VP.desktop.contains(e.target) && e.target !== document.body) return;
      var field = e.target.tagName === 'INPUT' ? e.target : null;
      // Tab leaves the field, so it ends the composition there and moves
      // on; a key the browser still counts as composed after the field
      // ended its composition is the program's, or the keyboard goes dead.
      if (down && field && field._composing && e.key === 'Tab' && e.keyCode !== 229) VP.endComposition(field);
      if ((e.isComposing && field && field._composing) || e.keyCode === 229 || e.key === 'Dead' || e.key === 'Unidentified' ||
          e.key === 'Process') return;
      if (e.metaKey || (e.ctrlKey && !e.altKey)) return;
      var vk = VP.virtualKey(e);
      if (!vk) return;
      if (vk >= 0x70 && vk <= 0x87 && vk !== 0x79 && !(vk === 0x73 && e.altKey)) return;
      e.preventDefault();
      if (e.target.tagName === 'INPUT') VP.syncSelection(e.target);
      var text = down && Array.from(e.key).length === 1 ? e.key : '';
      var box = e.target.closest && e.target.closest('[data-box]');
      VP.push(VP.EVENT.Key, box ? +box.dataset.box : VP.handleOf(e.target), vk, 0,
              (down ? VP.KEY.Down : 0) | (e.repeat ? VP.KEY.Repeat : 0) | (e.shiftKey ? VP.KEY.Shift : 0) |
              (e.ctrlKey ? VP.KEY.Control : 0) | (e.altKey ? VP.KEY.Alt : 0), text);
    },

    // A field: the page's own editing is allowed only where the program
    // cannot do it (a composition, a phone keyboard's replacements); what
    // it did is then undone and told as an edit.
    makeField: function(input, h) {
      input._v = ''; input._s = [0, 0];
      input.addEventListener('beforeinput', function(e) {
        VP.syncSelection(input);
        if (e.isComposing || input._composing || e.inputType === 'insertCompositionText') return;
        switch (e.inputType) {
          case 'insertText': e.preventDefault(); if (e.data) VP.push(VP.EVENT.Text, h, 0, 0, 0, e.data); return;
          case 'deleteContentBackward': case 'deleteContentForward':
            e.preventDefault();
            var vk = e.inputType === 'deleteContentBackward' ? 8 : 46;
            VP.push(VP.EVENT.Key, h, vk, 0, VP.KEY.Down); VP.push(VP.EVENT.Key, h, vk, 0, 0);
            return;
          case 'insertLineBreak': case 'insertParagraph':
            e.preventDefault(); VP.push(VP.EVENT.Key, h, 13, 0, VP.KEY.Down); VP.push(VP.EVENT.Key, h, 13, 0, 0); return;
          case 'historyUndo': case 'historyRedo': e.preventDefault(); return;
          case 'insertFromDrop': case 'insertFromPaste':
            e.preventDefault();
            if (e.dataTransfer) VP.push(VP.EVENT.Paste, h, 0, 0, 0, e.dataTransfer.getData('text/plain'));
            return;
        }
      });
      input.addEventListener('input', function() { if (!input._composing) VP.undoEdit(input, h); });
      input.addEventListener('compositionstart', function() { input._composing = true; });
      input.addEventListener('compositionend', function() {
        input._composing = false;
        setTimeout(function() { VP.undoEdit(input, h); }, 0);
      });
      // The browser does not always end a composition whose field loses the
      // focus; what it composed so far is then taken as typed.
      input.addEventListener('focusout', function() { if (input._composing) VP.endComposition(input); });
      input.addEventListener('paste', function(e) {
        e.preventDefault();
        VP.syncSelection(input);
        VP.push(VP.EVENT.Paste, h, 0, 0, 0, e.clipboardData ? e.clipboardData.getData('text/plain') : '');
      });
      input.addEventListener('cut', function(e) {
        e.preventDefault();
        VP.syncSelection(input);
        if (input.readOnly || input.selectionStart === input.selectionEnd) return;
        e.clipboardData.setData('text/plain', input.value.slice(input.selectionStart, input.selectionEnd));
        VP.push(VP.EVENT.Cut, h);
      });
    },
    endComposition: function(input) {
      input._composing = false;
      VP.undoEdit(input, VP.handleOf(input));
    },
    undoEdit: function(input, h) {
      var was = input._v, now = input.value;
      if (now === was) return;
      var end = Math.min(input.selectionEnd, now.length), after = now.length - end;
      if (after > was.length || now.slice(end) !== was.slice(was.length - after)) after = 0;
      var before = 0;
      while (before < was.length - after && before < now.length - after && was[before] === now[before]) ++before;
      input.value = was;
      input.setSelectionRange(Math.min(input._s[0], input._s[1]), Math.max(input._s[0], input._s[1]),
                              input._s[1] < input._s[0] ? 'backward' : 'forward');
      VP.push(VP.EVENT.Edit, h, before, was.length - after, 0, now.slice(before, now.length - after));
    },
    // A selection the pointer made is told before anything that acts on
    // it, though the browser reports it only later.
    onSelection: function() {
      var input = document.activeElement;
      if (input && input.tagName === 'INPUT') VP.syncSelection(input);
    },
    syncSelection: function(input) {
      if (!input._s || input._composing || input.value !== input._v) return;
      var backward = input.selectionDirection === 'backward';
      var anchor = backward ? input.selectionEnd : input.selectionStart, cursor = backward ? input.selectionStart : input.selectionEnd;
      if (anchor === input._s[0] && cursor === input._s[1]) return;
      input._s = [anchor, cursor];
      VP.push(VP.EVENT.Caret, VP.handleOf(input), anchor, cursor);
    },
    onFocus: function(e) {
      var h = VP.handleOf(e.target);
      if (h && h !== VP.focusing && VP.items[h] && VP.items[h].control) VP.push(VP.EVENT.Focus, h);
    },
    // Only fields take the focus from the pointer; every other part of a
    // window leaves it where it is, as in a window, until the program moves it.
    onPointerAnywhere: function(e) {
      if (VP.openMenu && !e.target.closest('.menubar')) VP.push(VP.EVENT.MenuDismiss);
      if (VP.desktop.contains(e.target) && e.target.tagName !== 'INPUT') e.preventDefault();
    },

    // A scroll bar: two arrows, and between them a track and a thumb when
    // it is long enough. The press, the pointer leaving and coming back,
    // the thumb dragged and the release are told; an assistive tool's
    // click on an arrow is one step.
    makeScrollBar: function(bar, h, w, ht) {
      var vertical = ht >= w, length = vertical ? ht : w, breadth = vertical ? w : ht;
      var arrowLength = length >= 3 * breadth ? breadth : length / 2;
      var name = bar.getAttribute('aria-label') || '';
      bar.removeAttribute('aria-label');
      // An arrow's button is at least 24 pixels each way on the screen, for
      // a finger, and grows away from the other arrow; its face keeps the
      // size the template gives it.
      function isArrow(kind) { return kind === VP.PART.LineUp || kind === VP.PART.LineDown; }
      function part(kind, start, size) {
        var look = kind === VP.PART.LineUp ? 'up' : kind === VP.PART.LineDown ? 'down' : kind === VP.PART.Thumb ? 'thumb' : 'track';
        var p = VP.el(isArrow(kind) ? 'button' : 'div', 'sb-part sb-' + look, bar);
        p._kind = kind;
        p.style[vertical ? 'height' : 'width'] = size + 'px';
        p.style[vertical ? 'width' : 'height'] = breadth + 'px';
        if (kind === VP.PART.LineUp) p.style[vertical ? 'bottom' : 'right'] = (length - start - size) + 'px';
        else p.style[vertical ? 'top' : 'left'] = start + 'px';
        if (isArrow(kind)) {
          p.tabIndex = -1;
          p.setAttribute('aria-label', name + (kind === VP.PART.LineUp ? ' up' : ' down'));
          var face = VP.el('span', 'face', p);
          face.style[vertical ? 'height' : 'width'] = size + 'px';
          face.style[vertical ? 'width' : 'height'] = breadth + 'px';
          face.style[kind === VP.PART.LineUp ? (vertical ? 'bottom' : 'right') : (vertical ? 'top' : 'left')] = '0';
          face.classList.add(kind === VP.PART.LineUp ? (vertical ? 'up' : 'left') : (vertical ? 'down' : 'right'));
          p.addEventListener('click', function(e) {
            if (e.detail === 0) VP.push(VP.EVENT.ScrollStep, h, kind === VP.PART.LineUp ? 1 : 0);
          });
        } else p.setAttribute('aria-hidden', 'true');
        return p;
      }
      part(VP.PART.LineUp, 0, arrowLength);
      var track = null, thumb = null;
      if (arrowLength === breadth) {
        track = part(VP.PART.PageUp, arrowLength, length - 2 * arrowLength);
        thumb = part(VP.PART.Thumb, arrowLength, breadth);
      }
      part(VP.PART.LineDown, length - arrowLength, arrowLength);
      var pressed = null, over = true;
      function position(e) {
        var r = bar.getBoundingClientRect(), k = (vertical ? r.height / ht : r.width / w) || 1;
        var at = ((vertical ? e.clientY - r.top : e.clientX - r.left) / k) - arrowLength - breadth / 2;
        var travel = length - 2 * arrowLength - breadth;
        return travel > 0 ? Math.max(0, Math.min(100, Math.round(at * 100 / travel))) : 0;
      }
      function moveThumb(pos) {
        thumb.style[vertical ? 'top' : 'left'] = (arrowLength + (length - 2 * arrowLength - breadth) * pos / 100) + 'px';
      }
      bar.addEventListener('pointerdown', function(e) {
        var p = e.target.closest('.sb-part');
        if (!p || e.button !== 0) return;
        var kind = p._kind, pos = 0;
        if (kind === VP.PART.PageUp || kind === VP.PART.PageDown) {
          var t = thumb.getBoundingClientRect();
          kind = (vertical ? e.clientY < t.top : e.clientX < t.left) ? VP.PART.PageUp : VP.PART.PageDown;
        }
        if (kind === VP.PART.Thumb) pos = thumb._pos || 0;
        pressed = {kind: kind, part: p, pointer: e.pointerId};
        over = true;
        bar.setPointerCapture(e.pointerId);
        VP.endHold = function(released, pointer) { if (!released || pointer === pressed.pointer) end(released); };
        VP.push(VP.EVENT.ScrollPress, h, kind, pos);
      });
      bar.addEventListener('pointermove', function(e) {
        if (!pressed) return;
        if (pressed.kind === VP.PART.Thumb) {
          var pos = position(e);
          if (pos !== thumb._pos) { thumb._pos = pos; moveThumb(pos); VP.push(VP.EVENT.ScrollThumb, h, pos); }
          return;
        }
        var r = pressed.part.getBoundingClientRect();
        var inside = e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
        if (inside !== over) { over = inside; VP.push(VP.EVENT.ScrollPointer, h, inside ? 1 : 0); }
      });
      function end(released) {
        if (!pressed) return;
        pressed = null;
        VP.endHold = null;
        VP.push(released ? VP.EVENT.ScrollRelease : VP.EVENT.ScrollLost, h);
      }
      bar.addEventListener('pointerup', function() { end(true); });
      bar.addEventListener('pointercancel', function() { end(false); });
      bar.addEventListener('lostpointercapture', function() { end(false); });
    },

    // The windows are scaled together to fit the page (on a phone) or to
    // be read easily (on a desktop), and placed by the page: the first at
    // the top in the middle, one with an owner over the middle of it. Never
    // below three quarters: a window that is then larger than the page (at
    // a high zoom, or a phone's keyboard up) is reached by scrolling, and
    // the focused control is scrolled into view.
    arrange: function() {
      var wins = Array.from(VP.desktop.querySelectorAll('.win:not([hidden])'));
      if (!wins.length) return;
      var main = wins.find(function(w) { return !w._owner; }) || wins[0];
      var root = document.documentElement, vw = root.clientWidth, vh = root.clientHeight;
      var k = Math.max(0.75, Math.min(2, (vw - 16) / (main.offsetWidth + 8), (vh - 16) / (main.offsetHeight + 8)));
      root.style.setProperty('--k', k);
      var right = 0, bottom = 0;
      wins.forEach(function(w) {
        var owner = w._owner && VP.items[w._owner] ? VP.items[w._owner].node : null;
        var top = 8 / k + 4;
        if (owner && !owner.hidden) top = owner.offsetTop + Math.max(0, (owner.offsetHeight - w.offsetHeight) / 2);
        var left = Math.max(4, (vw / k - w.offsetWidth) / 2);
        w.style.left = left + 'px';
        w.style.top = Math.max(4, top) + 'px';
        right = Math.max(right, left + w.offsetWidth + 4);
        bottom = Math.max(bottom, Math.max(4, top) + w.offsetHeight + 4);
      });
      var fits = right * k <= vw && bottom * k <= vh;
      VP.desktop.style.width = (fits ? vw / k : Math.max(vw / k, right)) + 'px';
      VP.desktop.style.height = (fits ? vh / k : Math.max(vh / k, bottom)) + 'px';
      root.style.overflow = fits ? 'hidden' : 'auto';
      if (!fits && VP.desktop.contains(document.activeElement)) VP.reveal(document.activeElement);
    },
    reveal: function(node) {
      if (document.documentElement.style.overflow === 'auto') node.scrollIntoView({block: 'nearest', inline: 'nearest'});
    },

    // The reader's letters: the dialog font measured on the page, against
    // the same text measured as the layer laid the dialog out. When the
    // reader's settings make it wider or taller, every control moves and
    // grows by as much, so that no label or button loses a word and nothing
    // overlaps; the letters themselves are left as the reader set them.
    watchLetters: function() {
      VP.probe = VP.el('div', 'static', document.body);
      VP.probe.id = 'measure';
      VP.probe.setAttribute('aria-hidden', 'true');
      var sample = VP.el('div', 'static', document.body);
      sample.id = 'measure-watch';
      sample.setAttribute('aria-hidden', 'true');
      sample.textContent = 'Forward Power: 100.00';
      // Measured now, on the page that has nothing else to lay out: letters
      // as the dialog font measures them need no measuring of each text.
      var r = sample.getBoundingClientRect(), m = VP.canvas.measureText(sample.textContent);
      VP.plainLetters = Math.abs(r.width / m.width - 1) < 0.01 &&
                        Math.abs(r.height / (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) - 1) < 0.01;
      // A style sheet added or a setting changed later changes the sample's
      // size; its first size is the one the windows are laid out with.
      var seen = null;
      if (window.ResizeObserver) new ResizeObserver(function(entries) {
        var size = entries[0].contentRect.width + 'x' + entries[0].contentRect.height;
        if (seen !== null && size !== seen) { VP.plainLetters = false; VP.refit(); }
        seen = size;
      }).observe(sample);
    },
    // Texts as the page sets them, each at the dialog font's size or at the
    // one given, measured together in one layout.
    textSizes: function(texts) {
      VP.probe.textContent = '';
      var lines = texts.map(function(t) {
        var line = VP.el('div', '', VP.probe);
        line.textContent = t.text;
        if (t.fontSize) line.style.fontSize = t.fontSize;
        return line;
      });
      return lines.map(function(line) { var r = line.getBoundingClientRect(); return {width: r.width, height: r.height}; });
    },
    refit: function() {
      if (!VP.probe) return;
      var m = VP.canvas.measureText('Ag'), line = m.fontBoundingBoxAscent + m.fontBoundingBoxDescent;
      var dialogs = Object.keys(VP.items).map(function(h) { return VP.items[h]; }).filter(function(i) { return !i.control; });
      // Every line of the labels and buttons, against its width in the dialog
      // font; a result line, in letters of half the size, against its field.
      var texts = [{text: 'Ag'}], wants = [];
      dialogs.forEach(function(dlg) {
        dlg.controls.forEach(function(c) {
          var node = VP.items[c].node;
          if (node.classList.contains('static') || node.classList.contains('button'))
            node.textContent.split('\n').forEach(function(text) {
              var nominal = VP.canvas.measureText(text).width;
              if (nominal > 0) { texts.push({text: text}); wants.push(function(size) { return size.width / nominal; }); }
            });
          if (node.readOnly && node.value) {
            texts.push({text: node.value, fontSize: '50%'});
            wants.push(function(size) { return (size.width + 6) / node._rect.w; });
          }
        });
      });
      // Plain letters measure on the page as in the dialog font, at any size.
      var sizes = VP.plainLetters ? texts.map(function(t) {
        var k = t.fontSize ? parseFloat(t.fontSize) / 100 : 1, m = VP.canvas.measureText(t.text);
        return {width: m.width * k, height: line};
      }) : VP.textSizes(texts);
      var fy = sizes[0].height / line, fx = 1;
      wants.forEach(function(want, i) { fx = Math.max(fx, want(sizes[i + 1])); });
      // Measures that differ by a rounding are the same.
      fx = fx < 1.01 ? 1 : fx;
      fy = fy < 1.01 ? 1 : fy;
      var changed = fx !== VP.fx || fy !== VP.fy;
      VP.fx = fx; VP.fy = fy;
      if (changed) dialogs.forEach(function(dlg) {
        dlg.client.style.width = dlg.width * fx + 'px';
        dlg.client.style.height = dlg.height * fy + 'px';
        dlg.controls.forEach(function(c) { VP.place(VP.items[c].node); });
      });
      dialogs.forEach(function(dlg) {
        dlg.controls.forEach(function(c) { if (VP.items[c].node.readOnly) VP.fitLetters(VP.items[c].node); });
      });
      if (changed) VP.arrange();
    },
    // A control where the template puts it, grown with the letters; a scroll
    // bar, which has no letters, is drawn at the template's size and scaled.
    place: function(node) {
      var r = node._rect;
      node.style.left = r.x * VP.fx + 'px';
      node.style.top = r.y * VP.fy + 'px';
      if (node.classList.contains('scrollbar')) {
        node.style.transform = VP.fx === 1 && VP.fy === 1 ? '' : 'scale(' + VP.fx + ',' + VP.fy + ')';
        return;
      }
      if (node.classList.contains('icon')) return;
      node.style.width = r.w * VP.fx + 'px';
      node.style.height = r.h * VP.fy + 'px';
    },
    // A read-only field's text too wide for it is drawn in smaller letters,
    // down to half their size, so that it shows whole; its tooltip has it too.
    fitLetters: function(input) {
      input.style.fontSize = '';
      if (VP.plainLetters && VP.canvas.measureText(input.value).width + 6 <= input._rect.w * VP.fx) {
        input.title = '';
        return;
      }
      var size = parseFloat(getComputedStyle(input).fontSize), least = size / 2;
      while (input.scrollWidth > input.clientWidth && size > least) {
        size = Math.max(least, size - 0.5);
        input.style.fontSize = size + 'px';
      }
      input.title = input.scrollWidth > input.clientWidth || input.style.fontSize ? input.value : '';
    },

    caption: function(win, h, title, closeBox, onClose) {
      var bar = VP.el('div', 'caption', win);
      var text = VP.el('span', 'title', bar);
      text.id = 'title-' + h;
      // When the title was painted: the time to the dialog, for the page's start-up measure.
      text.setAttribute('elementtiming', 'velmora-dialog');
      text.textContent = title;
      if (closeBox) {
        var close = VP.el('button', 'closebox', bar);
        close.tabIndex = -1;
        close.setAttribute('aria-label', 'Close ' + title);
        close.addEventListener('click', onClose);
      }
      return text;
    },
  },

  web_init__deps: ['$VP'],
  web_init: function(protocol) { VP.init(JSON.parse(UTF8ToString(protocol))); },

  web_font_units: function(out) {
    var m = VP.canvas.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    HEAP32[out >> 2] = Math.floor((m.width + 26) / 52);
    HEAP32[(out >> 2) + 1] = Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
  },

  web_text_width: function(text) { return Math.ceil(VP.canvas.measureText(UTF8ToString(text)).width); },

  web_add_dialog: function(h, title, width, height, closeBox, modal, owner) {
    title = UTF8ToString(title);
    var win = VP.el('section', 'win', VP.desktop);
    win.dataset.h = h;
    win.hidden = true;
    win._owner = owner;
    win.setAttribute('role', 'dialog');
    win.setAttribute('aria-labelledby', 'title-' + h);
    if (modal) win.setAttribute('aria-modal', 'true');
    VP.caption(win, h, title, closeBox, function() { VP.push(VP.EVENT.Close, h); });
    var menubar = VP.el('div', 'menubar', win);
    menubar.hidden = true;
    var client = VP.el('div', 'client', win);
    client.style.width = width * VP.fx + 'px';
    client.style.height = height * VP.fy + 'px';
    var icon = VP.el('button', 'minimised', VP.desktop);
    icon.hidden = true;
    icon.tabIndex = -1;
    icon.textContent = title;
    icon.setAttribute('aria-label', 'Restore ' + title);
    icon.addEventListener('click', function() { VP.push(VP.EVENT.Restore, h); });
    VP.items[h] = {node: win, client: client, menubar: menubar, icon: icon, modal: modal, controls: [], width: width, height: height};
  },

  web_add_control: function(hDlg, h, kind, x, y, w, ht, text, name, align, flags, pixels, iconW, iconH) {
    var dlg = VP.items[hDlg];
    text = UTF8ToString(text);
    name = UTF8ToString(name);
    var node;
    switch (kind) {
      case VP.CONTROL.Edit:
        node = VP.el('input', 'edit');
        node.type = 'text';
        node.spellcheck = false;
        node.autocomplete = 'off';
        node.setAttribute('autocapitalize', 'off');
        node.setAttribute('autocorrect', 'off');
        if (flags & 2) {
          node.readOnly = true;
          node.classList.add('display');
        // Every field the program lets the user type into takes a number.
        } else node.inputMode = 'decimal';
        if (name) node.setAttribute('aria-label', name);
        node.value = node._v = text;
        VP.makeField(node, h);
        break;
      case VP.CONTROL.Button:
        node = VP.el('button', 'button');
        node.textContent = text;
        if (flags & 16) node.classList.add('default');
        node.addEventListener('click', function() { VP.push(VP.EVENT.Click, h); });
        break;
      case VP.CONTROL.Static:
        node = VP.el('div', 'static');
        node.id = 'static-' + h;
        node.textContent = text;
        break;
      case VP.CONTROL.Icon:
        node = VP.el('canvas', 'icon');
        node.setAttribute('aria-hidden', 'true');
        if (pixels) {
          node.width = iconW; node.height = iconH;
          w = iconW; ht = iconH;
          var image = node.getContext('2d').createImageData(iconW, iconH);
          for (var i = 0; i < iconW * iconH; ++i) {
            var argb = HEAPU32[(pixels >> 2) + i];
            image.data.set([(argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >>> 24], 4 * i);
          }
          node.getContext('2d').putImageData(image, 0, 0);
        }
        break;
      case VP.CONTROL.ScrollBar:
        node = VP.el('div', 'scrollbar');
        if (name) node.setAttribute('aria-label', name);
        break;
    }
    if (!node) return;
    node.dataset.h = h;
    if (kind === VP.CONTROL.Edit || kind === VP.CONTROL.Button) node.tabIndex = -1;
    node._rect = {x: x, y: y, w: w, h: ht};
    if (kind === VP.CONTROL.Icon || kind === VP.CONTROL.ScrollBar) {
      node.style.width = w + 'px';
      node.style.height = ht + 'px';
    }
    VP.place(node);
    node.style.textAlign = ['left', 'center', 'right'][align];
    if (!(flags & 1) && kind === VP.CONTROL.Edit) node.classList.add('borderless');
    node.hidden = !(flags & 4);
    if (!(flags & 8)) node.disabled = true;
    dlg.client.appendChild(node);
    if (kind === VP.CONTROL.ScrollBar) VP.makeScrollBar(node, h, w, ht);
    if (kind === VP.CONTROL.Static && dlg.modal) {
      var described = VP.items[hDlg].node.getAttribute('aria-describedby');
      VP.items[hDlg].node.setAttribute('aria-describedby', (described ? described + ' ' : '') + node.id);
    }
    VP.items[h] = {node: node, control: true, dialog: hDlg};
    dlg.controls.push(h);
  },

  web_remove: function(h) {
    var item = VP.items[h];
    if (!item) return;
    (item.controls || []).forEach(function(c) { delete VP.items[c]; });
    if (item.icon) item.icon.remove();
    if (VP.openMenu && VP.openMenu.h === h) VP.openMenu = null;
    item.node.remove();
    delete VP.items[h];
    VP.arrange();
  },

  web_set_text: function(h, text) {
    var item = VP.items[h];
    if (!item) return;
    text = UTF8ToString(text);
    if (item.control) {
      item.node.textContent = text;
      VP.refit();
    } else {
      item.node.querySelector('.title').textContent = text;
      item.icon.textContent = text;
    }
  },

  web_set_field: function(h, text, anchor, cursor) {
    var item = VP.items[h];
    if (!item) return;
    var input = item.node;
    text = UTF8ToString(text);
    input._v = text;
    input._s = [anchor, cursor];
    if (input.value !== text) input.value = text;
    input.setSelectionRange(Math.min(anchor, cursor), Math.max(anchor, cursor), cursor < anchor ? 'backward' : 'forward');
    if (input.readOnly) VP.refit();
  },

  web_set_shown: function(h, state) {
    var item = VP.items[h];
    if (!item) return;
    item.node.hidden = state !== VP.SHOWN.Normal;
    if (item.icon) item.icon.hidden = state !== VP.SHOWN.Minimised;
    if (!item.control && state === VP.SHOWN.Normal && !VP.shownOnce) {
      VP.shownOnce = true;
      performance.mark('velmora-dialog-shown');
      // The page's loading state gives way to the program's first window.
      var loading = document.getElementById('loading');
      if (loading) loading.hidden = true;
      VP.desktop.removeAttribute('aria-busy');
      // For the page's own script, which waits for the window before it
      // does what can wait.
      setTimeout(function() { document.dispatchEvent(new Event('velmora-shown')); }, 0);
    }
    VP.refit();
    VP.arrange();
  },

  web_set_enabled: function(h, enabled) {
    var item = VP.items[h];
    if (!item) return;
    if (item.control) {
      item.node.disabled = !enabled;
      item.node.querySelectorAll('button').forEach(function(b) { b.disabled = !enabled; });
    } else {
      item.node.inert = !enabled;
      item.node.classList.toggle('inactive', !enabled);
    }
  },

  web_focus: function(h) {
    var item = VP.items[h];
    if (!item) return;
    var target = item.control ? item.node : item.node.querySelector('.client');
    if (!item.control) target.tabIndex = -1;
    VP.focusing = h;
    target.focus({preventScroll: true});
    VP.focusing = 0;
    if (item.control) VP.reveal(target);
  },

  web_menu_begin: function(hDlg) {
    var item = VP.items[hDlg];
    item.menubar.textContent = '';
    item.menubar.hidden = true;
    item.menubar.setAttribute('role', 'menubar');
    item.menubar.setAttribute('aria-label', item.node.querySelector('.title').textContent);
    VP.building = {h: hDlg, stack: [item.menubar], levels: [[]]};
  },

  web_menu_item: function(depth, text, flags) {
    var b = VP.building;
    b.stack.length = depth + 1;
    var parent = b.stack[depth];
    var node = VP.el(depth === 0 ? 'button' : 'div', depth === 0 ? 'menu-title' : 'menu-item', parent);
    node.tabIndex = -1;
    if (flags & 2) {
      node.className = 'menu-separator';
      node.setAttribute('role', 'separator');
    } else {
      node.setAttribute('role', 'menuitem');
      node.textContent = UTF8ToString(text);
    }
    if (flags & 4) node.setAttribute('aria-disabled', 'true');
    if (flags & 8) node.setAttribute('aria-checked', 'true');
    var index = Array.prototype.indexOf.call(parent.querySelectorAll(':scope > [role=menuitem], :scope > [role=separator]'), node);
    var h = b.h, level = depth - 1;
    if (depth === 0) {
      node.addEventListener('pointerdown', function() { VP.push(VP.EVENT.MenuTitle, h, index); });
      node.addEventListener('click', function(e) { if (e.detail === 0) VP.push(VP.EVENT.MenuTitle, h, index); });
    } else {
      node.addEventListener('pointerdown', function() { VP.push(VP.EVENT.MenuItem, h, level, index, VP.KEY.Down); });
      node.addEventListener('pointerup', function() { VP.push(VP.EVENT.MenuItem, h, level, index, 0); });
      node.addEventListener('click', function(e) {
        if (e.detail === 0) { VP.push(VP.EVENT.MenuItem, h, level, index, VP.KEY.Down); VP.push(VP.EVENT.MenuItem, h, level, index, 0); }
      });
    }
    if (flags & 1) {
      node.setAttribute('aria-haspopup', 'menu');
      node.setAttribute('aria-expanded', 'false');
      var popup = VP.el('div', 'popup', parent);
      popup.setAttribute('role', 'menu');
      popup.hidden = true;
      popup.setAttribute('aria-label', node.textContent);
      node._popup = popup;
      b.stack[depth + 1] = popup;
    }
  },

  web_menu_end: function() {
    var b = VP.building;
    VP.items[b.h].menubar.hidden = b.stack[0].children.length === 0;
    VP.building = null;
    VP.arrange();
  },

  web_show_menu: function(hDlg, path, count) {
    var item = VP.items[hDlg];
    if (!item) return;
    var bar = item.menubar;
    bar.querySelectorAll('.popup').forEach(function(p) { p.hidden = true; });
    bar.querySelectorAll('.selected').forEach(function(n) { n.classList.remove('selected'); });
    bar.querySelectorAll('[aria-expanded]').forEach(function(n) { n.setAttribute('aria-expanded', 'false'); });
    VP.openMenu = count ? {h: hDlg} : null;
    var level = bar, focus = null;
    for (var i = 0; i < count; ++i) {
      var at = HEAP32[(path >> 2) + i];
      var entries = level.querySelectorAll(':scope > [role=menuitem], :scope > [role=separator]');
      var entry = at >= 0 ? entries[at] : null;
      if (!entry) { focus = focus || level; break; }
      entry.classList.add('selected');
      focus = entry;
      if (i + 1 < count && entry._popup) {
        var popup = entry._popup;
        entry.setAttribute('aria-expanded', 'true');
        popup.hidden = false;
        popup.style.left = (i === 0 ? entry.offsetLeft : entry.offsetLeft + entry.offsetWidth) + 'px';
        popup.style.top = (i === 0 ? entry.offsetTop + entry.offsetHeight : entry.offsetTop) + 'px';
        level = popup;
      }
    }
    if (focus) { focus.tabIndex = -1; focus.focus({preventScroll: true}); }
  },

  web_announce: function(text) {
    text = UTF8ToString(text);
    // The same words again are still a change, so they are read again.
    VP.notice.textContent = VP.notice.textContent === text ? text + '\u00A0' : text;
  },

  web_show_box: function(n, owner, caption, text, mark, closeBox) {
    caption = UTF8ToString(caption);
    var box = VP.el('section', 'win box', VP.desktop);
    box.dataset.box = n;
    box._owner = owner;
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-modal', 'true');
    box.setAttribute('aria-labelledby', 'title-box' + n);
    box.setAttribute('aria-describedby', 'text-box' + n);
    VP.caption(box, 'box' + n, caption, closeBox, function() { VP.push(VP.EVENT.BoxClose, n); });
    var body = VP.el('div', 'box-body', box);
    if (mark) {
      var m = VP.el('span', 'mark mark-' + mark, body);
      m.textContent = VP.MARKS[mark];
      m.setAttribute('aria-hidden', 'true');
    }
    var words = VP.el('p', 'box-text', body);
    words.id = 'text-box' + n;
    words.textContent = UTF8ToString(text);
    VP.el('div', 'box-buttons', box);
    box._others = Array.from(VP.desktop.children).filter(function(w) { return w !== box && !w.inert; });
    box._others.forEach(function(w) { w.inert = true; });
    VP.boxes[n] = box;
    VP.arrange();
  },

  web_box_button: function(n, label) {
    var box = VP.boxes[n], row = box.querySelector('.box-buttons');
    var index = row.children.length;
    var b = VP.el('button', 'button', row);
    b.tabIndex = -1;
    b.textContent = UTF8ToString(label);
    b.addEventListener('click', function() { VP.push(VP.EVENT.BoxButton, n, index); });
  },

  web_focus_box_button: function(n, index) {
    var b = VP.boxes[n] && VP.boxes[n].querySelectorAll('.box-buttons button')[index];
    if (b) b.focus({preventScroll: true});
  },

  web_remove_box: function(n) {
    var box = VP.boxes[n];
    if (!box) return;
    box._others.forEach(function(w) { w.inert = false; });
    box.remove();
    delete VP.boxes[n];
  },

  // Input already queued ends the wait at once, without putting the stack
  // away; handleSleep is still the way in, since it is also what ends the
  // resumption of a stack put away before.
  web_wait: function(timeout) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (VP.queue.length) { wakeUp(); return; }
      var timer = timeout >= 0 ? setTimeout(function() { VP.wake = null; callUserCallback(wakeUp); }, timeout) : 0;
      VP.wake = function() { clearTimeout(timer); callUserCallback(wakeUp); };
    });
  },

  // An event's text goes to the program as the UTF-16 units the page
  // holds, a lone surrogate included: the program's rules decide what a
  // field takes of it, not a conversion on the way.
  web_peek_event: function(out) {
    var e = VP.queue[0];
    if (!e) return -1;
    HEAP32.set([e.k, e.h, e.a, e.b, e.f], out >> 2);
    return e.t.length;
  },

  web_take_event: function(text, room) {
    var e = VP.queue.shift();
    if (!e) return;
    for (var i = 0; i < e.t.length && i < room; ++i) HEAPU16[(text >> 1) + i] = e.t.charCodeAt(i);
  },
};

autoAddDeps(LibraryVelmoraPage, '$VP');
mergeInto(LibraryManager.library, LibraryVelmoraPage);
