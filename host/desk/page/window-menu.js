// The window menu, as desktops have it: Alt+Space or the button at the left of a window's
// title bar opens it, with Move, Bring to front and Close. Its items are one stop: the arrows,
// Home and End move along them, Enter or Space chooses, Esc or a press elsewhere closes it and
// the keys go back to the window.
//
// Move takes the arrow keys (with Shift, larger steps), Enter leaves the window where it is,
// Esc puts it back where it was; a press anywhere leaves it where it is, as Enter does.

import { dialogIsOpen } from './box-state.js';
import { windows } from './views.js';
import { whenWindowMade, whenWindowRemoved, closeWindow, layoutChanged, activate, clamp, moveWindow, keepReachable, bringIntoView, showAndActivate } from './windows.js';

const windowMenu = document.getElementById('window-menu');
const announcement = document.getElementById('announcement');
const moveStep = 8;
const largeMoveStep = 48;

let menuView = null;  // the window whose menu is open
let moving = null;    // {view, from: {left, top}} while a window moves by the keys

const windowMenuItems = {
  move: (view) => startMoving(view),
  front: (view) => showAndActivate(view),
  close: (view) => closeWindow(view),
};

function windowMenuButtons() { return [...windowMenu.querySelectorAll('[role="menuitem"]')]; }

function windowMenuIsOpen() { return menuView !== null; }

export function openWindowMenu(view) {
  if (dialogIsOpen()) return;
  endMoving(true);
  activate(view);
  menuView = view;
  view.menuButton.setAttribute('aria-expanded', 'true');
  windowMenu.setAttribute('aria-label', `Window ${view.title}`);
  windowMenu.hidden = false;
  const under = view.menuButton.getBoundingClientRect();
  const size = windowMenu.getBoundingClientRect();
  windowMenu.style.left = `${Math.round(clamp(under.left, 0, innerWidth - size.width))}px`;
  windowMenu.style.top = `${Math.round(clamp(under.bottom, 0, innerHeight - size.height))}px`;
  windowMenuButtons()[0].focus();
}

// Closes the menu; the keys go back to its window unless an item sends them elsewhere.
function closeWindowMenu(backToWindow) {
  if (!menuView) return;
  const view = menuView;
  menuView = null;
  windowMenu.hidden = true;
  view.menuButton.setAttribute('aria-expanded', 'false');
  if (backToWindow && windows.get(view.handle) === view) activate(view);
}

function chooseFromWindowMenu(item) {
  const view = menuView;
  closeWindowMenu(true);
  if (view && windows.get(view.handle) === view) windowMenuItems[item.dataset.item](view);
}

export function listenToWindowMenu() {
  whenWindowMade((view) => view.menuButton.addEventListener('click', () => {
    if (menuView === view) closeWindowMenu(true);
    else openWindowMenu(view);
  }));
  // A window that goes takes its menu and its move by the keys with it.
  whenWindowRemoved((view) => {
    if (menuView === view) closeWindowMenu(false);
    if (moving && moving.view === view) endMoving(false);
  });
  for (const item of windowMenuButtons()) item.addEventListener('click', () => chooseFromWindowMenu(item));
  windowMenu.addEventListener('keydown', (event) => {
    const items = windowMenuButtons();
    const here = items.indexOf(document.activeElement);
    const target = menuTargetOf(event.key, here, items.length);
    if (target === undefined) return;
    event.preventDefault();
    event.stopPropagation();
    if (target === 'close') closeWindowMenu(true);
    else items[target].focus();
  });
  // A press outside the menu closes it; the press goes on to what it was on.
  document.addEventListener('pointerdown', (event) => {
    if (windowMenuIsOpen() && !windowMenu.contains(event.target) && !event.target.closest?.('button.menu')) {
      closeWindowMenu(false);
    }
    if (moving) endMoving(false);
  }, true);
  windowMenu.addEventListener('focusout', (event) => {
    if (windowMenuIsOpen() && !windowMenu.contains(event.relatedTarget)) closeWindowMenu(false);
  });
  document.addEventListener('keydown', takeMovingKey, true);
}

function menuTargetOf(key, here, count) {
  switch (key) {
    case 'ArrowDown': return (here + 1) % count;
    case 'ArrowUp': return (here - 1 + count) % count;
    case 'Home': return 0;
    case 'End': return count - 1;
    case 'Escape':
    case 'Tab': return 'close';
    default: return undefined;
  }
}

function startMoving(view) {
  moving = { view, from: { left: view.element.offsetLeft, top: view.element.offsetTop } };
  view.element.classList.add('moving');
  announce(`Moving ${view.title}: the arrow keys move it, with Shift further; Enter leaves it there, Esc puts it back`);
}

// Ends a move by the keys: where the window is now, or back where it was.
function endMoving(putBack) {
  if (!moving) return;
  const { view, from } = moving;
  moving = null;
  view.element.classList.remove('moving');
  if (putBack) moveWindow(view, from.left, from.top);
  announce(putBack ? `${view.title} is back in its place` : `${view.title} moved`);
  layoutChanged();
}

const moveDirections = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };

// While a window moves, its keys are the move's: none reaches the form.
function takeMovingKey(event) {
  if (!moving) return;
  const view = moving.view;
  event.preventDefault();
  event.stopPropagation();
  if (event.key === 'Enter') return endMoving(false);
  if (event.key === 'Escape') return endMoving(true);
  const direction = moveDirections[event.key];
  if (!direction) return;
  const step = event.shiftKey ? largeMoveStep : moveStep;
  const place = keepReachable(view, view.element.offsetLeft + direction[0] * step,
    view.element.offsetTop + direction[1] * step);
  moveWindow(view, place.left, place.top);
  bringIntoView(view);
}

function announce(text) {
  announcement.textContent = text;
}
