// The accessible mirror of each window's form: for every object of the form a person can see
// or use, an element over the canvas with its role, name, state and value, as the desk
// describes them (the "access" events), so that a screen reader reads the form and speaks
// the focus as it moves. The elements are invisible but for the focus ring; the pointer goes
// through them to the canvas.
//
// The focus follows the host: the element of the object with the host's focus holds the
// page's focus while its window is active (the window itself while the host's focus is on
// nothing the mirror shows). A screen reader that puts the focus on another element moves
// the host's focus there, and on a tab clicks it, as a click on the tab would: the focus
// and the selection go there together. One that presses an element (a click with no
// pointer) clicks the form in its middle, as the pointer would. Keys pressed on an element go to the
// form as they do from the window itself, but for Space on a host button: the host's keys
// push nothing there, and the page's Space clicks it, as a button is expected to.
//
// F8 and Shift+F8 reach the controls the form's own Tab does not stop at (calendar paging,
// pictures that act on a click): Enter or Space clicks the one reached, Esc goes back to the
// form's focus, Tab goes back and on as the form's Tab.

import { dialogIsOpen } from './box-state.js';
import { listenToComposition } from './composition.js';
import { send } from './connection.js';
import { sendInput } from './frames.js';
import { isFormKey } from './key-forwarding.js';
import { textOfInput, typeIntoForm } from './text-input.js';
import { windows, activeView } from './views.js';

function mirrorOf(view) {
  if (!view.mirror) {
    const layer = document.createElement('div');
    layer.className = 'mirror';
    view.canvas.after(layer);
    view.mirror = { layer, elements: new Map(), focus: '', objects: [] };
    listenToMirror(view);
  }
  return view.mirror;
}

// The mirror changes after the frame that came before it is drawn: the picture first.
export function showAccessible(description) {
  const view = windows.get(description.window);
  if (!view) return;
  view.drawing = view.drawing.then(() => {
    if (windows.get(view.handle) === view) updateMirror(view, description);
  }).catch(() => {});
}

// The objects a description gives: all of them, or those of a patch put over the ones the
// mirror holds, which the desk sends only to a page that holds the description it follows. A
// textbox's value may come as the splice of the value it had ([from, removed, inserted]).
function objectsOf(mirror, description) {
  if (!description.patch) return description.objects;
  const objects = mirror.objects.slice(0, description.size);
  for (const { at, edit, ...object } of description.objects) {
    if (edit) {
      const [from, removed, inserted] = edit;
      const value = mirror.objects[at]?.value ?? '';
      object.value = value.slice(0, from) + inserted + value.slice(from + removed);
    }
    objects[at] = object;
  }
  return objects;
}

function updateMirror(view, description) {
  const mirror = mirrorOf(view);
  const hadFocus = mirror.layer.contains(document.activeElement) || document.activeElement === view.sink ||
    document.activeElement === view.element;
  const focusedBefore = document.activeElement;
  buildMirror(view, mirror, objectsOf(mirror, description));
  mirror.focus = description.focus;
  if (!hadFocus || view !== activeView || dialogIsOpen()) return;
  // A control reached by F8 keeps the focus until the person leaves it.
  if (focusedBefore && focusedBefore.isConnected && focusedBefore.dataset.pointerOnly === 'true' &&
      mirror.layer.contains(focusedBefore)) return;
  followHostFocus(view);
}

// The element the keys of the window go to: that of the host's focus, or the window itself.
export function keysElementOf(view) {
  const mirror = view.mirror;
  const element = mirror && mirror.focus ? mirror.elements.get(mirror.focus) : null;
  return element && element.isConnected ? element : view.element;
}

function followHostFocus(view) {
  const element = keysElementOf(view);
  if (document.activeElement === element) return;
  focusQuietly(element);
}

// The page moving its own focus after the host's is no request to move the host's.
let followingHost = false;
export function focusQuietly(element) {
  followingHost = true;
  try {
    element.focus({ preventScroll: true });
  } finally {
    followingHost = false;
  }
}

function buildMirror(view, mirror, objects) {
  const kept = new Map();
  const domIds = new Map();
  for (const object of objects) {
    const tag = object.role === 'textbox' ? (object.multiline ? 'textarea' : 'input') : 'div';
    let element = mirror.elements.get(object.id);
    if (!element || element.tagName.toLowerCase() !== tag || element.dataset.role !== object.role) {
      element = document.createElement(tag);
      element.dataset.role = object.role;
      element.dataset.object = object.id;
    }
    kept.set(object.id, element);
    domIds.set(object.id, element.id || (element.id = `mirror-${view.handle}-${++mirrorIds}`));
  }
  for (const [id, element] of mirror.elements) if (!kept.has(id)) element.remove();
  mirror.elements = kept;
  mirror.objects = objects;

  const byId = new Map(objects.map((object) => [object.id, object]));
  for (const object of objects) {
    const element = kept.get(object.id);
    dress(element, object, domIds);
    const parent = object.parent ? byId.get(object.parent) : null;
    const container = parent ? kept.get(parent.id) : mirror.layer;
    const origin = parent ?? { x: 0, y: 0 };
    place(element, object.x - origin.x, object.y - origin.y, object.width, object.height);
    if (element.parentElement !== container) container.append(element);
  }
  // Elements keep the order of the objects, which is the form's order; most updates leave
  // it as it was, and moving no element spares the browser its work.
  const previous = new Map();
  for (const object of objects) {
    const element = kept.get(object.id);
    const container = element.parentElement;
    const before = previous.get(container) ?? null;
    const expectedNext = before ? before.nextElementSibling : container.firstElementChild;
    if (expectedNext !== element) container.insertBefore(element, before ? before.nextSibling : container.firstChild);
    previous.set(container, element);
  }
}
let mirrorIds = 0;

function place(element, left, top, width, height) {
  const placed = `${left},${top},${width},${height}`;
  if (element.dataset.placed === placed) return;
  element.dataset.placed = placed;
  Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
}

function setAttribute(element, name, value) {
  if (value === null || value === undefined || value === false || value === '') {
    if (element.hasAttribute(name)) element.removeAttribute(name);
  } else if (element.getAttribute(name) !== String(value)) {
    element.setAttribute(name, String(value));
  }
}

// Role, name, state and value of one element, as the ARIA practices give them.
function dress(element, object, domIds) {
  const role = object.role;
  const focusable = ['tab', 'button', 'textbox', 'option'].includes(role);
  if (focusable) element.tabIndex = -1;  // the form's Tab moves the focus, never the page's
  setAttribute(element, 'role', role === 'textbox' || role === 'text' ? null : role);
  setAttribute(element, 'aria-label', role === 'text' ? null : object.name);
  element.dataset.pointerOnly = object.pointerOnly ? 'true' : 'false';
  element.dataset.spaceClicks = object.spaceClicks ? 'true' : 'false';
  if (role === 'tab' || role === 'option') setAttribute(element, 'aria-selected', object.selected ? 'true' : 'false');
  if (role === 'button') {
    setAttribute(element, 'aria-keyshortcuts', object.default ? 'Enter' : null);
    setAttribute(element, 'aria-description', object.default ? 'default button' : null);
  }
  if (role === 'tablist') setAttribute(element, 'aria-orientation', object.vertical ? 'vertical' : null);
  if (role === 'tabpanel') setAttribute(element, 'aria-labelledby', object.labelledBy ? domIds.get(object.labelledBy) : null);
  if (role === 'tab') setAttribute(element, 'aria-controls', panelControlledBy(object, domIds));
  if (role === 'textbox') {
    setAttribute(element, 'autocomplete', 'off');
    element.spellcheck = false;
    // What an input method composes stays in the element until it ends.
    if (element.dataset.composing !== 'true') followField(element, object);
    standAtCursor(element, object);
  }
  if (role === 'text') showText(element, object.value ?? '', object.current);
}

// A text as it reads, with the part the form marks (today in a calendar) as the current date.
function showText(element, value, current) {
  const shown = current ? `${current[0]},${current[1]}:${value}` : value;
  if (element.dataset.shown === shown) return;
  element.dataset.shown = shown;
  if (!current) {
    element.textContent = value;
    return;
  }
  const marked = document.createElement('span');
  marked.setAttribute('aria-current', 'date');
  marked.textContent = value.slice(current[0], current[1]);
  element.replaceChildren(value.slice(0, current[0]), marked, value.slice(current[1]));
}

// The browser marks a composition in the element under its cursor: that mark stays inside the
// cursor's line, where the desk draws the composition in the field.
const caretBelow = 3;

// A textbox is the field: its text exactly, and its cursor and selection wherever the keys,
// the pointer or the form put them, so that a screen reader speaks what the cursor moved
// over.
function followField(element, object) {
  const value = object.value ?? '';
  if (element.value !== value) element.value = value;
  const start = Math.min(object.cursor ?? value.length, object.marker ?? value.length);
  const end = Math.max(object.cursor ?? value.length, object.marker ?? value.length);
  const direction = (object.cursor ?? 0) < (object.marker ?? 0) ? 'backward' : 'forward';
  if (element.selectionStart !== start || element.selectionEnd !== end || element.selectionDirection !== direction) {
    element.setSelectionRange(start, end, direction);
  }
}

// While an input method composes, the focused textbox has its own cursor where the field's
// shows: its text is drawn at no size from that point, so the browser opens the input
// method's candidate window there.
function standAtCursor(element, object) {
  const caret = object.caret;
  // A one-line input takes no typing with its text at no size: its text keeps the mirror's
  // pixel-high letters, which put its cursor a little on from the field's.
  const noSize = element.tagName === 'TEXTAREA' ? '0px' : '';
  const atCaret = caret
    ? { paddingLeft: `${Math.max(0, caret.x - object.x)}px`, paddingTop: `${Math.max(0, caret.y + caret.height - caretBelow - object.y)}px`,
      fontSize: noSize, lineHeight: noSize }
    : { paddingLeft: '', paddingTop: '', fontSize: '', lineHeight: '' };
  for (const [property, setting] of Object.entries(atCaret)) {
    if (element.style[property] !== setting) element.style[property] = setting;
  }
}

// The main tab that is on controls the linked sub-group shown as its panel.
function panelControlledBy(tab, domIds) {
  if (!tab.selected) return null;
  for (const [id, domId] of domIds) {
    if (!id.endsWith('#panel')) continue;
    const panel = document.getElementById(domId);
    if (panel && panel.getAttribute('aria-labelledby') === domIds.get(tab.id)) return domId;
  }
  return null;
}

function listenToMirror(view) {
  const layer = view.mirror.layer;
  layer.addEventListener('keydown', (event) => takeMirrorKey(view, event));
  layer.addEventListener('focusin', (event) => mirrorFocused(view, event.target));
  layer.addEventListener('click', (event) => {
    const element = event.target.closest('[data-object]');
    if (element) clickElement(view, element, event.timeStamp);
  });
  layer.addEventListener('beforeinput', (event) => {
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    event.preventDefault();
    typeIntoForm(view, textOfInput(event), event.timeStamp);
  });
  layer.addEventListener('compositionstart', (event) => { event.target.dataset.composing = 'true'; });
  layer.addEventListener('compositionend', (event) => {
    event.target.dataset.composing = 'false';
    typeIntoForm(view, event.data || '', event.timeStamp);
    const object = view.mirror.objects.find((candidate) => candidate.id === event.target.dataset.object);
    if (object) {
      followField(event.target, object);
      standAtCursor(event.target, object);
    }
  });
  listenToComposition(view, layer);
}

// The assistive side put the focus on an element: the host's focus goes there too.
function mirrorFocused(view, element) {
  if (followingHost || !element.dataset.object) return;
  const id = element.dataset.object;
  if (id === view.mirror.focus || element.dataset.pointerOnly === 'true') return;
  if (element.dataset.role === 'option') return;  // a row is chosen by pressing it
  if (element.dataset.role === 'tab') clickElement(view, element, performance.now());
  else send('/api/focus', { window: view.handle, object: id });
}

function takeMirrorKey(view, event) {
  if (event.isComposing || event.keyCode === 229) return;
  const element = event.target;
  const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
  if (element.dataset.pointerOnly === 'true') {
    if (plain) takePointerOnlyKey(view, element, event);
  } else if (plain && event.key === ' ' && element.dataset.spaceClicks === 'true') {
    event.preventDefault();
    clickElement(view, element, event.timeStamp);
  } else if (isFormKey(event)) {
    event.preventDefault();
    sendInput(view, { type: 'key', key: event.key, shift: event.shiftKey, ctrl: event.ctrlKey }, event.timeStamp);
  } else if (plain && [...event.key].length === 1 && element.tagName === 'DIV') {
    // Characters typed on an element that takes no text go to the form as typed.
    event.preventDefault();
    typeIntoForm(view, event.key, event.timeStamp);
  }
}

function takePointerOnlyKey(view, element, event) {
  if (event.key === 'Enter' || event.key === ' ') {
    event.preventDefault();
    clickElement(view, element, event.timeStamp);
  } else if (event.key === 'Escape') {
    event.preventDefault();
    focusQuietly(keysElementOf(view));
  } else if (event.key === 'Tab') {
    event.preventDefault();
    focusQuietly(keysElementOf(view));
    sendInput(view, { type: 'key', key: 'Tab', shift: event.shiftKey }, event.timeStamp);
  }
}

// What a pointer does on the middle of the element: the host raises the same events (a press
// carries its place, so the pointer moves there first).
function clickElement(view, element, eventTime) {
  const object = view.mirror.objects.find((candidate) => candidate.id === element.dataset.object);
  if (!object || object.width <= 0 || object.height <= 0 || dialogIsOpen()) return;
  const place = { x: object.x + object.width / 2, y: object.y + object.height / 2 };
  sendInput(view, Object.assign({ type: 'press', button: 'left', shift: false }, place), eventTime);
  sendInput(view, Object.assign({ type: 'release', button: 'left' }, place), eventTime);
}

// The name of what is under the pointer, and the key that acts on it where one does, as the
// canvas's tooltip.
export function tooltipAt(view, point) {
  const objects = view.mirror ? view.mirror.objects : [];
  let found = null;
  for (const object of objects) {
    if (!object.name || object.width <= 0 || object.height <= 0) continue;
    if (point.x < object.x || point.y < object.y || point.x >= object.x + object.width || point.y >= object.y + object.height) continue;
    // The innermost: an object comes after the container it sits in.
    found = object;
  }
  if (!found) return '';
  if (found.default) return `${found.name} (Enter)`;
  if (found.pointerOnly) return `${found.name} (F8)`;
  return found.name;
}

// F8 and Shift+F8: the next (previous) control of the active window that only a click
// reaches, and after the last, back to the form's focus.
export function reachPointerOnly(direction) {
  const view = activeView;
  if (!view || !view.mirror) return;
  const stops = [...view.mirror.layer.querySelectorAll('[data-pointer-only="true"]')];
  if (stops.length === 0) return;
  const here = stops.indexOf(document.activeElement);
  const next = here < 0 ? (direction > 0 ? 0 : stops.length - 1) : here + direction;
  focusQuietly(next < 0 || next >= stops.length ? keysElementOf(view) : stops[next]);
}
