// What browser tests wait on: frame numbers, the status line, the box, the focus, latencies.
// Only a desk started for tests serves this module and has its page load it; the product page
// has no hooks.

import { answersOf, everyInputSeenTo } from './answers.js';
import { dialogIsOpen, shownDialog } from './box-state.js';
import { connection, outbox, sending, moveOnItsWay } from './connection.js';
import { isHoldingInput } from './copy-hold.js';
import { formList } from './form-list.js';
import { pressLatencies, pressDeskShares } from './frames.js';
import { lastInspection } from './inspector.js';
import { noticeLine } from './notices.js';
import { pageName } from './page-name.js';
import { recordingFile } from './recording.js';
import { windows, activeView, openViewOf, viewOfElement } from './views.js';
import { currentLayout } from './windows.js';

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
  dialog: () => {
    const shown = shownDialog();
    return shown ? { title: shown.title, text: shown.text, window: shown.window } : null;
  },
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
  idle: () => outbox.length === 0 && !sending && !moveOnItsWay && !isHoldingInput() && everyInputSeenTo(),
};

