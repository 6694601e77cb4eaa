// What browser tests wait on: frame numbers, the status line, the box, the focus, latencies.
// Only a desk started for tests serves this module and has its page load it; the product page
// has no hooks.

import { answersOf, everyInputSeenTo } from './answers.js';
import { inputHeldForCopy } from './clipboard.js';
import { pageName, connection, outbox, sending, moveOnItsWay } from './connection.js';
import { dialogShown, dialogIsOpen } from './dialog.js';
import { formList, openViewOf } from './form-list.js';
import { pressLatencies, pressDeskShares } from './frames.js';
import { lastInspection } from './inspector.js';
import { noticeLine } from './notices.js';
import { recordingFile } from './recording.js';
import { windows, activeView, currentLayout, viewOfElement } from './windows.js';

window.olvaDesk = {
  pageName,
  windows: () => [...windows.values()].map((view) => ({
    window: view.handle, title: view.title, frame: view.frameShown, framesDrawn: view.framesDrawn,
    patchesDrawn: Object.assign({}, view.patchesDrawn),
  })),
  frame: (title) => {
    const view = openViewOf(title);
    return view ? view.frameShown : 0;
  },
  status: () => document.getElementById('status').textContent,
  dialog: () => (dialogShown ? { title: dialogShown.title, text: dialogShown.text, window: dialogShown.window } : null),
  notice: () => noticeLine.textContent,
  inspection: () => lastInspection,
  recording: () => recordingFile,
  connection: () => connection.state,
  active: () => (activeView ? activeView.title : null),
  // The windows from the back to the front with their places, and the active one.
  layout: currentLayout,
  // Where the keys go: "dialog", "list", a window's title, or "none".
  keysGoTo: () => {
    if (dialogIsOpen()) return 'dialog';
    if (formList.contains(document.activeElement)) return 'list';
    const view = viewOfElement(document.activeElement);
    return view ? view.title : 'none';
  },
  pressLatencies: () => pressLatencies.slice(),
  pressDeskShares: () => pressDeskShares.slice(),
  // What the desk last said the window's focus field has selected.
  selection: (title) => {
    const view = openViewOf(title);
    return view ? answersOf(view).selection : null;
  },
  // What the desk last said the window's focus field holds: its text, cursor and marker.
  focusField: (title) => {
    const view = openViewOf(title);
    const mirror = view && view.mirror;
    const object = mirror && mirror.objects.find((candidate) => candidate.id === mirror.focus);
    return object && object.role === 'textbox' ? { value: object.value ?? '', cursor: object.cursor, marker: object.marker } : null;
  },
  // Nothing left to send, and every input sent answered by the desk and drawn.
  idle: () => outbox.length === 0 && !sending && !moveOnItsWay && inputHeldForCopy === null && everyInputSeenTo(),
};

