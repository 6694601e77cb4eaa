// Copy, cut and paste: the browser's clipboard events, from its keys (Ctrl+C, Ctrl+X, Ctrl+V)
// and its menus, carry plain text between the person's clipboard and the active window's form.
//
// A copy takes what the focus field has selected once the desk has answered every input
// before it (answers.js). When they are answered already, the text goes to the clipboard at
// once; otherwise the copy waits for the answer and writes the text through the asynchronous
// clipboard, and input that comes meanwhile is held back and sent after the copy, in order: a
// paste or a key typed right after Ctrl+C acts after the copy, as on a desktop. The desk is
// told of the copy or the cut (a cut deletes the selection in the form). A paste goes to the
// form as one paste, not as typed keys, so that it is one step to undo and its line breaks
// stay line breaks in a memo.

import { answersOf, hasAllAnswers, selectionAfterInputSent } from './answers.js';
import { dialogIsOpen } from './box-state.js';
import { isHoldingInput, holdsInputForCopy, startHoldingInput, releaseHeldInput } from './copy-hold.js';
import { sendInput } from './frames.js';
import { showNotice, clearNotice } from './notices.js';
import { pageName } from './page-name.js';
import { windows, activeView } from './views.js';

const largestInputBody = 16 * 1024;  // the desk refuses a larger request

// The window whose form takes the clipboard: the active one, while its text sink or the
// window itself has the keys.
function clipboardView() {
  if (dialogIsOpen() || !activeView) return null;
  return activeView.element.contains(document.activeElement) ? activeView : null;
}

function copyOrCut(event, type) {
  const view = clipboardView();
  if (!view) return;
  event.preventDefault();
  if (!isHoldingInput() && hasAllAnswers(view)) {
    const text = answersOf(view).selection;
    if (!text) return;
    event.clipboardData.setData('text/plain', text);
    sendInput(view, { type }, event.timeStamp);
    return;
  }
  if (isHoldingInput()) {
    // Behind another copy that waits: its turn comes when that one is done.
    holdsInputForCopy(view, { type, copyWhenDue: true }, event.timeStamp);
    return;
  }
  copyWhenAnswered(view, type);
}

function copyWhenAnswered(view, type) {
  startHoldingInput();
  selectionAfterInputSent(view).then(async (text) => {
    let copied = null;
    if (text) {
      try {
        await navigator.clipboard.writeText(text);
        copied = text;
      } catch {
        showNotice('clipboard', 'the browser did not let the desk write to the clipboard');
      }
    }
    const held = releaseHeldInput();
    if (copied !== null) sendInput(view, { type }, performance.now());
    sendHeldInput(held, copied);
  });
}

// The input held behind a copy, in order. A paste among it pastes what that copy put on the
// clipboard, which the browser's paste event could not yet know. A further copy waits again,
// and holds what follows it.
function sendHeldInput(held, copied) {
  for (let index = 0; index < held.length; ++index) {
    const { view, fields, eventTime } = held[index];
    if (windows.get(view.handle) !== view) continue;
    if (fields.copyWhenDue) {
      copyWhenAnswered(view, fields.type);
      for (const later of held.slice(index + 1)) holdsInputForCopy(later.view, later.fields, later.eventTime);
      return;
    }
    if (fields.pastesCopy) sendPaste(view, copied ?? fields.text, eventTime);
    else sendInput(view, fields, eventTime);
  }
}

function paste(event) {
  const view = clipboardView();
  if (!view) return;
  event.preventDefault();
  const text = event.clipboardData.getData('text/plain');
  if (isHoldingInput()) {
    holdsInputForCopy(view, { type: 'paste', pastesCopy: true, text }, event.timeStamp);
    return;
  }
  sendPaste(view, text, event.timeStamp);
}

function sendPaste(view, text, eventTime) {
  if (!text) return;
  const body = { window: view.handle, page: pageName, seq: 0, type: 'paste', text };
  if (new TextEncoder().encode(JSON.stringify(body)).length + 20 > largestInputBody) {
    showNotice('clipboard', 'the text is too long to paste into the desk');
    return;
  }
  clearNotice('clipboard');
  sendInput(view, { type: 'paste', text }, eventTime);
}

export function listenToClipboard() {
  // The page has no selection of its own: without this the browser leaves copy and cut off.
  for (const name of ['beforecopy', 'beforecut']) {
    document.addEventListener(name, (event) => { if (clipboardView()) event.preventDefault(); });
  }
  document.addEventListener('copy', (event) => copyOrCut(event, 'copy'));
  document.addEventListener('cut', (event) => copyOrCut(event, 'cut'));
  document.addEventListener('paste', paste);
}
