// The information box a form raises: a modal dialog above every window, centred over the
// form that raised it, with the rest of the page inert until the person answers it with OK,
// Enter or Esc. The keys stay inside the box. The desk's event thread waits for the answer;
// the box goes when the desk says it has closed.

import { keysElementOf, focusQuietly } from './accessible.js';
import { dialogIsOpen, shownDialog, setShownDialog } from './box-state.js';
import { send } from './connection.js';
import { focusFormList } from './form-list.js';
import { windows, activeView } from './views.js';
import { desk, clamp } from './windows.js';

const dialogBox = document.getElementById('dialog');
const dialogTitle = document.getElementById('dialog-title');
const dialogText = document.getElementById('dialog-text');
const dialogOk = document.getElementById('dialog-ok');
const dialogMargin = 8;

let dialogAnswered = false;
let focusBeforeDialog = null;

export function showDialog(shown) {
  if (!shown) {
    hideDialog();
    return;
  }
  if (dialogIsOpen() && shownDialog().id === shown.id) return;
  setShownDialog(shown);
  dialogAnswered = false;
  dialogTitle.textContent = shown.title;
  dialogText.textContent = shown.text;
  if (!dialogBox.open) {
    focusBeforeDialog = document.activeElement;
    dialogBox.showModal();
  }
  placeDialogOver(windows.get(shown.window));
  dialogOk.focus();
}

function hideDialog() {
  if (!dialogIsOpen()) return;
  setShownDialog(null);
  if (dialogBox.open) dialogBox.close();
  restoreFocusAfterDialog();
}

// Back to the active window, or to where the focus was when the box came.
function restoreFocusAfterDialog() {
  if (activeView && windows.get(activeView.handle) === activeView) focusQuietly(keysElementOf(activeView));
  else if (focusBeforeDialog && focusBeforeDialog.isConnected && focusBeforeDialog !== document.body) focusBeforeDialog.focus();
  else focusFormList();
  focusBeforeDialog = null;
}

function answerDialog() {
  if (!dialogIsOpen() || dialogAnswered) return;
  dialogAnswered = true;
  send('/api/dialog', { id: shownDialog().id });
}

// Centred over the window, or over the desk, and wholly on the screen.
function placeDialogOver(view) {
  const over = (view ? view.element : desk).getBoundingClientRect();
  const size = dialogBox.getBoundingClientRect();
  const left = clamp(over.left + (over.width - size.width) / 2, dialogMargin, innerWidth - size.width - dialogMargin);
  const top = clamp(over.top + (over.height - size.height) / 2, dialogMargin, innerHeight - size.height - dialogMargin);
  dialogBox.style.left = `${Math.round(left)}px`;
  dialogBox.style.top = `${Math.round(top)}px`;
}

export function listenToDialog() {
  dialogOk.addEventListener('click', answerDialog);
  // A press on the box or its backdrop leaves the focus on OK, the box's one control.
  dialogBox.addEventListener('mousedown', (event) => {
    if (event.target !== dialogOk) event.preventDefault();
  });
  dialogBox.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' || event.key === 'Escape') {
      event.preventDefault();
      answerDialog();
    } else if (event.key === 'Tab') {
      // OK is the one control of the box: Tab stays on it rather than leaving for the browser.
      event.preventDefault();
      dialogOk.focus();
    }
  });
  // Esc as the browser reports it.
  dialogBox.addEventListener('cancel', (event) => {
    event.preventDefault();
    answerDialog();
  });
  // A browser may close a box on its own (Esc pressed again and again): that is an answer. The
  // close of a box the desk closed is none, even when it comes once the next box is shown: the
  // box is open again then.
  dialogBox.addEventListener('close', () => {
    if (!dialogIsOpen() || dialogBox.open) return;
    answerDialog();
    setShownDialog(null);
    restoreFocusAfterDialog();
  });
}
