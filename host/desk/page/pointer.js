// The pointer on a window's picture, sent to its form as the host's pointer input: moves,
// presses and releases of the left and right buttons, double clicks, the wheel, and leaving
// the form.

import { tooltipAt } from './accessible.js';
import { dialogIsOpen } from './box-state.js';
import { sendInput } from './frames.js';
import { inspectAt } from './inspector.js';
import { activate } from './windows.js';

const buttonNames = { 0: 'left', 2: 'right' };

// Where the pointer is on the form, in the form's pixels at scale 1.
function formPoint(view, event) {
  const box = view.canvas.getBoundingClientRect();
  return {
    x: (event.clientX - box.left) * (view.width / box.width),
    y: (event.clientY - box.top) * (view.height / box.height),
  };
}

export function listenToPointer(view) {
  const canvas = view.canvas;
  canvas.addEventListener('pointerdown', (event) => {
    const button = buttonNames[event.button];
    if (!button || dialogIsOpen()) return;
    // No mouse events follow, so the focus stays where activate puts it.
    event.preventDefault();
    // The press leaves first; raising the window can wait for it.
    sendInput(view, Object.assign({ type: 'press', button, shift: event.shiftKey }, formPoint(view, event)),
      event.timeStamp);
    canvas.setPointerCapture(event.pointerId);
    activate(view);
  });
  canvas.addEventListener('pointerup', (event) => {
    const button = buttonNames[event.button];
    if (!button) return;
    sendInput(view, Object.assign({ type: 'release', button }, formPoint(view, event)), event.timeStamp);
  });
  canvas.addEventListener('pointermove', (event) => {
    const point = formPoint(view, event);
    const tooltip = tooltipAt(view, point);
    if (canvas.title !== tooltip) canvas.title = tooltip;
    sendInput(view, Object.assign({ type: 'move' }, point), event.timeStamp);
    inspectAt(view, point);
  });
  canvas.addEventListener('pointerleave', (event) => {
    // The desk takes no input while a box waits for its answer: the pointer leaving for the
    // box is no news to the form.
    if (event.buttons === 0 && !dialogIsOpen()) sendInput(view, { type: 'leave' }, event.timeStamp);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  listenToDoubleClick(view);
  listenToWheel(view);
}

// A double click selects the word under the pointer; the form has had both clicks first.
function listenToDoubleClick(view) {
  view.canvas.addEventListener('dblclick', (event) => {
    if (dialogIsOpen() || event.button !== 0) return;
    sendInput(view, Object.assign({ type: 'dblclick' }, formPoint(view, event)), event.timeStamp);
  });
}

// The wheel scrolls the memo under the pointer: the host takes whole lines, three a notch of
// a mouse wheel (Chromium reports a notch as 100 pixels); a touchpad's small turns add up.
const pixelsPerWheelLine = 100 / 3;
const linesPerWheelPage = 10;

function wheelLines(event) {
  if (event.deltaMode === WheelEvent.DOM_DELTA_LINE) return event.deltaY;
  if (event.deltaMode === WheelEvent.DOM_DELTA_PAGE) return event.deltaY * linesPerWheelPage;
  return event.deltaY / pixelsPerWheelLine;
}

function listenToWheel(view) {
  let turned = 0;
  view.canvas.addEventListener('wheel', (event) => {
    if (dialogIsOpen()) return;
    event.preventDefault();
    turned += wheelLines(event);
    const lines = Math.trunc(turned);
    if (lines === 0) return;
    turned -= lines;
    sendInput(view, Object.assign({ type: 'wheel', lines }, formPoint(view, event)), event.timeStamp);
  }, { passive: false });
}
