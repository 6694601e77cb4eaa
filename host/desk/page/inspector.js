// The inspector: for a designer, what lies under the pointer on a form. While it is on (F2,
// or the Inspect button in the bar) a pointer move over a window asks the desk for the
// topmost object there, and a panel shows its name, class, rect in twips (relative to its
// parent, as the description writes it), parent, item code and the code of the image-table
// picture it draws. Looking changes nothing on the form: the moves still reach it as ever.
// The button stays out of the Tab order, between the bar's record button and the form list;
// the keys have F2.

import { post } from './connection.js';

const inspectButton = document.getElementById('inspect');
const inspectPanel = document.getElementById('inspection');
let inspecting = false;
let inspectAsked = null;   // the last point asked for: {window, x, y}
let inspectOnItsWay = false;
let inspectNext = null;
export let lastInspection = null;

export function switchInspector() {
  inspecting = !inspecting;
  inspectButton.setAttribute('aria-pressed', String(inspecting));
  inspectPanel.hidden = !inspecting;
  if (!inspecting) {
    inspectPanel.textContent = '';
    lastInspection = null;
  }
}

async function askInspection(body) {
  if (inspectOnItsWay) {
    inspectNext = body;
    return;
  }
  inspectOnItsWay = true;
  await post('/api/inspect', body);
  inspectOnItsWay = false;
  if (inspectNext) {
    const latest = inspectNext;
    inspectNext = null;
    askInspection(latest);
  }
}

// Called by the pointer's moves over a window (pointer.js).
export function inspectAt(view, point) {
  if (!inspecting) return;
  inspectAsked = { window: view.handle, x: point.x, y: point.y };
  askInspection(inspectAsked);
}

export function showInspection(found) {
  lastInspection = found;
  if (!inspecting) return;
  if (found === null) {
    inspectPanel.textContent = 'nothing here';
    return;
  }
  const rows = [
    ['name', found.name], ['class', found.class], ['rect', found.rect.join(', ')],
    ['parent', found.parent ?? '-'], ['item code', found.itemCode ?? '-'], ['draws', found.imageCode ?? '-'],
  ];
  inspectPanel.replaceChildren(...rows.map(([label, value]) => {
    const row = document.createElement('div');
    const term = document.createElement('b');
    term.textContent = `${label} `;
    row.append(term, String(value));
    return row;
  }));
}

export function listenToInspectButton() {
  inspectButton.addEventListener('mousedown', (event) => event.preventDefault());
  inspectButton.addEventListener('click', switchInspector);
}
