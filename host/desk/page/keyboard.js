// The keyboard between the windows, as desktops have it, and the keys of a window's form.
//
//   F6, Shift+F6           from a window to the form list, and back to the window
//   Ctrl+F6, Ctrl+Shift+F6 to the next (previous) window, in the order they opened, and the list
//   Ctrl+F4                closes the active window
//   F8, Shift+F8           to the next (previous) control only a click reaches (accessible.js)
//   F9                     starts or stops recording the session (recording.js)
//   Alt+Space              the active window's menu: Move, Bring to front, Close (window-menu.js)
//   F2                     shows or hides the inspector (inspector.js)
//
// Every other key pressed in a window is the form's: Tab and Shift+Tab, the arrows, Enter,
// Space, Esc, F1 and the rest go to the host as keys; characters come as text (text-input.js).
// With Ctrl the form takes the keys that edit its texts (Ctrl+A, Ctrl+Z, Ctrl+Y, Ctrl with the
// movement keys, Backspace and Delete); Ctrl+C, X and V come through the page's clipboard
// events (clipboard.js), and the other Ctrl keys stay the browser's.

import { reachPointerOnly } from './accessible.js';
import { dialogIsOpen } from './box-state.js';
import { formList, switchFormListAndWindow, focusFormList } from './form-list.js';
import { sendInput } from './frames.js';
import { switchInspector } from './inspector.js';
import { isFormKey } from './key-forwarding.js';
import { switchRecording } from './recording.js';
import { typeIntoForm } from './text-input.js';
import { windows, activeView, viewOfElement } from './views.js';
import { openWindowMenu } from './window-menu.js';
import { closeWindow, setActive, showAndActivate } from './windows.js';

export function listenToFormKeys(view) {
  view.sink.addEventListener('keydown', (event) => {
    // While an input method composes, its keys are its own.
    if (event.isComposing || event.keyCode === 229) return;
    if (!isFormKey(event)) return;
    event.preventDefault();
    sendInput(view, { type: 'key', key: event.key, shift: event.shiftKey, ctrl: event.ctrlKey }, event.timeStamp);
  });
  // The window itself has the keys while the form's focus is on nothing the mirror shows:
  // its keys and characters go to the form, and a key that starts a composition (a dead
  // key, an input method) hands the keys to the sink, where the browser composes.
  view.element.addEventListener('keydown', (event) => {
    if (event.target !== view.element) return;
    if (event.isComposing || event.keyCode === 229 || event.key === 'Dead') {
      view.sink.focus({ preventScroll: true });
      return;
    }
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (isFormKey(event)) {
      event.preventDefault();
      sendInput(view, { type: 'key', key: event.key, shift: event.shiftKey, ctrl: event.ctrlKey }, event.timeStamp);
    } else if (plain && [...event.key].length === 1) {
      event.preventDefault();
      typeIntoForm(view, event.key, event.timeStamp);
    }
  });
}

// The keys of the desk itself, before any window or the list sees them.
export function listenToDeskKeys() {
  document.addEventListener('keydown', (event) => {
    if (dialogIsOpen()) return;  // the box has the keys until it is answered
    const command = deskCommandOf(event);
    if (!command) return;
    event.preventDefault();
    event.stopPropagation();
    command();
  }, true);
  // A press on the desk's background, the bar or the status line leaves the keys where they
  // were, as a desktop does, rather than with the page itself.
  document.addEventListener('mousedown', (event) => {
    if (!(event.target instanceof Element) || !event.target.closest('button, textarea, dialog, section.window')) {
      event.preventDefault();
    }
  });
  // However the focus moved (keys, pointer, the page itself), the window it went to is the
  // active one, and none while it is on the form list.
  document.addEventListener('focusin', (event) => {
    const view = viewOfElement(event.target);
    if (view) setActive(view);
    else if (formList.contains(event.target)) setActive(null);
  });
}

function deskCommandOf(event) {
  if (event.code === 'Space' && event.altKey && !event.ctrlKey && !event.metaKey) {
    return activeView ? () => openWindowMenu(activeView) : null;
  }
  if (event.altKey || event.metaKey) return null;
  if (event.key === 'F6' && event.ctrlKey) return () => moveAlongWindows(event.shiftKey ? -1 : 1);
  if (event.key === 'F6') return switchFormListAndWindow;
  if (event.key === 'F4' && event.ctrlKey && !event.shiftKey) return closeActiveWindow;
  if (event.key === 'F8' && !event.ctrlKey) return () => reachPointerOnly(event.shiftKey ? -1 : 1);
  if (event.key === 'F9' && !event.ctrlKey && !event.shiftKey) return switchRecording;
  if (event.key === 'F2' && !event.ctrlKey && !event.shiftKey) return switchInspector;
  return null;
}

// The stops of Ctrl+F6: the form list, then each window in the order they opened.
function moveAlongWindows(direction) {
  const stops = [null, ...windows.values()];
  const here = Math.max(0, stops.indexOf(activeView));
  const next = stops[(here + direction + stops.length) % stops.length];
  if (next) showAndActivate(next);
  else focusFormList();
}

function closeActiveWindow() {
  if (activeView) closeWindow(activeView);
}
