// The windows of the open forms on the desk: made and taken away as the desk opens and closes
// forms, placed where they cover no other window or else in a cascade that leaves every title
// bar in sight, moved by their title bar within reach, raised, and the one the person works
// in: the active window, whose form takes the keys and shows its focus. Every other form is
// drawn by the desk as an unfocused form.

import { keysElementOf, focusQuietly } from './accessible.js';
import { dialogIsOpen } from './box-state.js';
import { send } from './connection.js';
import { makeTextSink, listenToTextInput } from './text-input.js';
import { windows, activeView, setActiveView, forgetView, openViewOf, frontWindow } from './views.js';

export const desk = document.getElementById('desk');

const placesLeft = new Map();  // title -> where its window was when it closed
let topLayer = 1;
let activeToldDesk;         // the window the desk was last told of (undefined: not told yet)

const placeMargin = 16;
const placeStep = 24;
const cascadeColumnStep = 160;
const reachableStrip = 96;  // of a title bar that stays on the desk while a window is dragged

// What the rest of the page does with the windows, registered as the page starts: the
// listeners each window gets as it is made, what follows a window's going, and the form list,
// which marks the windows open and the active one and takes the keys once none is left.
const madeListeners = [];
const removedListeners = [];
let formListFollower = { windowsChanged() {}, noWindowLeft() {} };

export function whenWindowMade(listener) { madeListeners.push(listener); }
export function whenWindowRemoved(listener) { removedListeners.push(listener); }
export function followWindowsInFormList(follower) { formListFollower = follower; }

function makeWindow(description) {
  const element = document.createElement('section');
  element.className = 'window';
  element.dataset.title = description.title;
  element.dataset.window = String(description.window);
  element.setAttribute('aria-label', description.title);
  element.tabIndex = -1;  // holds the keys while the form's focus is on nothing else the page shows

  const titleBar = document.createElement('div');
  titleBar.className = 'title';
  const menuButton = document.createElement('button');
  menuButton.type = 'button';
  menuButton.className = 'menu';
  menuButton.tabIndex = -1;  // Alt+Space opens the menu from the keyboard
  menuButton.title = 'Window menu (Alt+Space)';
  menuButton.setAttribute('aria-label', `Window menu of ${description.title}`);
  menuButton.setAttribute('aria-haspopup', 'menu');
  menuButton.setAttribute('aria-expanded', 'false');
  menuButton.setAttribute('aria-keyshortcuts', 'Alt+Space');
  menuButton.textContent = '\u2261';
  const titleText = document.createElement('span');
  titleText.textContent = description.title;
  // Which build of its module the form runs, for a designer who builds it again and again.
  if (description.build) {
    element.dataset.build = description.build;
    titleText.title = `runs ${description.build}`;
  }
  const closeButton = document.createElement('button');
  closeButton.type = 'button';
  closeButton.className = 'close';
  closeButton.tabIndex = -1;  // Ctrl+F4 closes the window from the keyboard
  closeButton.title = 'Close (Ctrl+F4)';
  closeButton.setAttribute('aria-label', `Close ${description.title}`);
  closeButton.textContent = '\u00d7';
  titleBar.append(menuButton, titleText, closeButton);

  const face = document.createElement('div');
  face.className = 'face';
  const canvas = document.createElement('canvas');
  canvas.width = description.width;
  canvas.height = description.height;
  canvas.style.width = `${description.width}px`;
  canvas.style.height = `${description.height}px`;
  // The picture is for the eye: the accessible copy over it (accessible.js) is what a screen
  // reader reads, and the canvas's tooltip is no second name.
  canvas.setAttribute('aria-hidden', 'true');
  const sink = makeTextSink(description.title);
  face.append(canvas, sink);
  element.append(titleBar, face);
  desk.append(element);

  const view = {
    handle: description.window, title: description.title, element, titleBar, menuButton, canvas, sink,
    context: canvas.getContext('2d'), width: description.width, height: description.height,
    frameShown: 0, framesDrawn: 0, patchesDrawn: { rgba: 0, png: 0 }, drawing: Promise.resolve(),
  };
  closeButton.addEventListener('click', () => closeWindow(view));
  closeButton.addEventListener('pointerdown', (event) => event.stopPropagation());
  // A press anywhere on the window makes it the active one and leaves the keys with it.
  element.addEventListener('mousedown', (event) => event.preventDefault());
  element.addEventListener('pointerdown', (event) => { if (event.target !== canvas) activate(view); });
  for (const listener of madeListeners) listener(view);
  listenToTextInput(view);
  dragByTitle(view);
  return view;
}

export function closeWindow(view) {
  send('/api/close', { window: view.handle });
}

// The windows as the desk lists them. A window that opens comes to the front as the active
// one, unless it is one of those the page finds on connecting (the page starts on the form
// list); a window that closes leaves the one below it active.
let windowsListed = new Map();  // handle -> description, as the desk last listed them

export function showWindows(descriptions, firstOfStream) {
  windowsListed = new Map(descriptions.map((description) => [description.window, description]));
  removeWindowsNotListed(!layoutHeard);
  for (const description of descriptions) {
    if (windows.has(description.window)) continue;
    const view = makeWindow(description);
    windows.set(description.window, view);
    // A form opened again (reopened by the desk when its files change) comes back where it was.
    const earlier = placesLeft.get(view.title);
    if (earlier) {
      moveWindow(view, earlier.left, earlier.top);
      fitIntoView(view);
    } else {
      placeNewWindow(view);
    }
    raise(view);
    // Until the desk's layout is heard, windows that come are the desk's start forms: the
    // layout says which of them the person worked in. A form opened after it is the person's.
    if (!firstOfStream && layoutHeard) activate(view);
  }
  formListFollower.windowsChanged();
  layoutChanged();
}

// A desk started anew may give a handle to another form. While it is still opening its start
// forms (its layout not yet heard) a window it does not list yet stays: it is most likely one
// of them, and comes back as it was.
function removeWindowsNotListed(keepUnlisted) {
  for (const [handle, view] of windows) {
    const description = windowsListed.get(handle);
    if (!description && keepUnlisted) continue;
    if (!description || description.title !== view.title) removeWindow(view);
  }
}

// The desk as the person left it, which the desk gives each stream once it has opened its
// forms: every window listed goes back to its place, in its stacking, and the one the person
// worked in is active again. From then on the page tells the desk of every change.
let layoutHeard = false;
let layoutTold = '';

export function showLayout(layout, firstOfStream) {
  if (!firstOfStream) return;
  removeWindowsNotListed(false);
  for (const place of layout.windows) {
    const view = openViewOf(place.title);
    if (!view) continue;
    moveWindow(view, place.left, place.top);
    fitIntoView(view);
    view.element.style.zIndex = String(++topLayer);
  }
  const active = layout.active ? openViewOf(layout.active) : null;
  if (active) activate(active);
  layoutHeard = true;
  layoutChanged();
}

// A desk reached anew gives its layout before it hears the page's.
export function forgetLayoutHeard() {
  layoutHeard = false;
  layoutTold = '';
}

export function currentLayout() {
  const stacked = [...windows.values()].sort((first, second) =>
    Number(first.element.style.zIndex) - Number(second.element.style.zIndex));
  return {
    windows: stacked.map((view) => ({ title: view.title, left: view.element.offsetLeft, top: view.element.offsetTop })),
    active: activeView ? activeView.title : null,
  };
}

// Told once the step that changed it is over, and only when it did change.
let layoutTelling = false;
export function layoutChanged() {
  if (!layoutHeard || layoutTelling) return;
  layoutTelling = true;
  queueMicrotask(() => {
    layoutTelling = false;
    if (!layoutHeard) return;
    const layout = currentLayout();
    const text = JSON.stringify(layout);
    if (text === layoutTold) return;
    layoutTold = text;
    send('/api/layout', layout);
  });
}

function removeWindow(view) {
  const wasActive = activeView === view;
  for (const listener of removedListeners) listener(view);
  placesLeft.set(view.title, { left: view.element.offsetLeft, top: view.element.offsetTop });
  view.element.remove();
  forgetView(view);
  layoutChanged();
  if (!wasActive) return;
  setActiveView(null);
  document.title = 'olva desk';
  const below = frontWindow();
  if (below) activate(below);
  else formListFollower.noWindowLeft();
}

function raise(view) {
  if (view === frontWindow() && view.element.style.zIndex) return;
  view.element.style.zIndex = String(++topLayer);
  layoutChanged();
}

// Raises the window and gives it the keys.
export function activate(view) {
  raise(view);
  setActive(view);
  const keys = keysElementOf(view);
  if (!dialogIsOpen() && document.activeElement !== keys) focusQuietly(keys);
}

// Called as the focus moves between the windows and the form list, however it moved.
export function setActive(view) {
  if (view === activeView) return;
  setActiveView(view);
  for (const other of windows.values()) other.element.classList.toggle('active', other === view);
  document.title = view ? `${view.title} \u2013 olva desk` : 'olva desk';
  formListFollower.windowsChanged();
  tellDeskActive();
  layoutChanged();
}

function tellDeskActive() {
  const window = activeView ? activeView.handle : null;
  if (window === activeToldDesk) return;
  activeToldDesk = window;
  send('/api/active', { window });
}

// A desk reached anew knows nothing of the page's active window.
export function retellDeskActive() {
  activeToldDesk = undefined;
  tellDeskActive();
}

// Places and reach, in the desk's own coordinates (its scrolled content).

function boundsOf(view) {
  const element = view.element;
  return {
    left: element.offsetLeft, top: element.offsetTop,
    right: element.offsetLeft + element.offsetWidth, bottom: element.offsetTop + element.offsetHeight,
  };
}

function titleBarBoundsOf(view) {
  const bounds = boundsOf(view);
  bounds.bottom = bounds.top + titleBarHeightOf(view);
  return bounds;
}

function titleBarHeightOf(view) {
  return view.element.clientTop + view.titleBar.offsetTop + view.titleBar.offsetHeight;
}

function visibleDeskArea() {
  return {
    left: desk.scrollLeft, top: desk.scrollTop,
    right: desk.scrollLeft + desk.clientWidth, bottom: desk.scrollTop + desk.clientHeight,
  };
}

function overlaps(first, second) {
  return first.left < second.right && first.right > second.left && first.top < second.bottom && first.bottom > second.top;
}

export function clamp(value, lowest, highest) {
  return Math.max(lowest, Math.min(value, highest));
}

export function moveWindow(view, left, top) {
  view.element.style.left = `${Math.round(left)}px`;
  view.element.style.top = `${Math.round(top)}px`;
}

function placeNewWindow(view) {
  const size = { width: view.element.offsetWidth, height: view.element.offsetHeight };
  const area = visibleDeskArea();
  const others = [...windows.values()].filter((other) => other !== view);
  const place = firstFreePlace(size, others.map(boundsOf), area) ??
    firstCascadePlace(size, others.map(titleBarBoundsOf), titleBarHeightOf(view), area);
  moveWindow(view, place.left, place.top);
}

// A window kept at a place the page no longer shows (it is smaller now, or scrolled back),
// out of reach of the pointer, comes wholly into view, as far as it fits, a margin from the
// edges.
function fitIntoView(view) {
  const bounds = boundsOf(view);
  const reachable = keepReachable(view, bounds.left, bounds.top);
  if (reachable.left === bounds.left && reachable.top === bounds.top) return;
  const area = visibleDeskArea();
  const width = bounds.right - bounds.left;
  const height = bounds.bottom - bounds.top;
  moveWindow(view, clamp(bounds.left, area.left + placeMargin, Math.max(area.left, area.right - width - placeMargin)),
    clamp(bounds.top, area.top + placeMargin, Math.max(area.top, area.bottom - height - placeMargin)));
}

// The first place of a grid over the visible desk where the window covers no other.
function firstFreePlace(size, others, area) {
  for (let top = area.top + placeMargin; top + size.height <= area.bottom; top += placeStep) {
    for (let left = area.left + placeMargin; left + size.width <= area.right; left += placeStep) {
      const place = { left, top, right: left + size.width, bottom: top + size.height };
      if (!others.some((other) => overlaps(place, other))) return place;
    }
  }
  return null;
}

// The cascade: down and to the right by a title bar's height at a time, in columns side by
// side, at the first place that covers no title bar and fits the visible desk, or else the
// first that covers no title bar.
function firstCascadePlace(size, titleBars, titleBarHeight, area) {
  const step = titleBarHeight + 4;
  let fallback = null;
  for (let column = 0; column < 8; ++column) {
    for (let row = 0; row < 24; ++row) {
      const left = area.left + placeMargin + column * cascadeColumnStep + row * step;
      const top = area.top + placeMargin + row * step;
      const place = { left, top, right: left + size.width, bottom: top + size.height };
      if (titleBars.some((bar) => overlaps(place, bar))) continue;
      if (place.right <= area.right && place.bottom <= area.bottom) return place;
      fallback ??= place;
    }
  }
  return fallback ?? { left: area.left + placeMargin, top: area.top + placeMargin };
}

// Where a pointer is in the desk's coordinates, however far the desk has scrolled.
function deskPoint(pointer) {
  const box = desk.getBoundingClientRect();
  return {
    x: pointer.clientX - box.left - desk.clientLeft + desk.scrollLeft,
    y: pointer.clientY - box.top - desk.clientTop + desk.scrollTop,
  };
}

// A window may hang over an edge of the visible desk, but its title bar stays on it: never
// above the top, and a strip of it always inside left and right and above the bottom.
export function keepReachable(view, left, top) {
  const area = visibleDeskArea();
  const width = view.element.offsetWidth;
  const strip = Math.min(width, reachableStrip);
  return {
    left: clamp(left, area.left - width + strip, area.right - strip),
    top: clamp(top, area.top, area.bottom - titleBarHeightOf(view)),
  };
}

function dragByTitle(view) {
  const titleBar = view.titleBar;
  titleBar.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || event.target.closest('button')) return;
    event.preventDefault();
    activate(view);
    const start = deskPoint(event);
    const grab = { x: start.x - view.element.offsetLeft, y: start.y - view.element.offsetTop };
    let pointer = { clientX: event.clientX, clientY: event.clientY };
    const follow = () => {
      const at = deskPoint(pointer);
      const place = keepReachable(view, at.x - grab.x, at.y - grab.y);
      moveWindow(view, place.left, place.top);
    };
    const moved = (move) => {
      pointer = { clientX: move.clientX, clientY: move.clientY };
      follow();
    };
    const end = () => {
      layoutChanged();
      titleBar.removeEventListener('pointermove', moved);
      titleBar.removeEventListener('pointerup', end);
      titleBar.removeEventListener('lostpointercapture', end);
      desk.removeEventListener('scroll', follow);
    };
    titleBar.setPointerCapture(event.pointerId);
    titleBar.addEventListener('pointermove', moved);
    titleBar.addEventListener('pointerup', end);
    titleBar.addEventListener('lostpointercapture', end);
    // The desk scrolling under a held pointer carries the window along with the pointer.
    desk.addEventListener('scroll', follow);
  });
}

// Scrolls the desk as little as needed to show the window, its title bar first when the
// whole does not fit.
export function bringIntoView(view) {
  const bounds = boundsOf(view);
  const area = visibleDeskArea();
  const width = area.right - area.left;
  const height = area.bottom - area.top;
  let left = area.left;
  let top = area.top;
  if (bounds.right > area.right) left = bounds.right - width;
  if (bounds.left < left || bounds.right - bounds.left > width) left = bounds.left;
  if (bounds.bottom > area.bottom) top = bounds.bottom - height;
  if (bounds.top < top || bounds.bottom - bounds.top > height) top = bounds.top;
  if (left !== area.left || top !== area.top) desk.scrollTo({ left, top, behavior: 'instant' });
}

// Raises the window, gives it the keys and scrolls it into sight.
export function showAndActivate(view) {
  activate(view);
  bringIntoView(view);
}
