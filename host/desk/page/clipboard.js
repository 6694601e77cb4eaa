// Copy, cut and paste: the browser's clipboard events, from its keys (Ctrl+C, Ctrl+X, Ctrl+V)
// and its menus, carry plain text between the person's clipboard and the active window's form.
//
// The desk tells the page what each window's focus field has selected, after each input
// ("selection" on the event stream). A copy hands that text to the clipboard at once when the
// desk has answered every input the page sent the window; when input is still on its way, the
// copy waits for the answer and writes the text through the asynchronous clipboard. The desk
// is then told of the copy or the cut (a cut deletes the selection in the form). A paste goes
// to the form as one paste, not as typed keys, so that it is one step to undo and its line
// breaks stay line breaks in a memo.

const largestInputBody = 16 * 1024;  // the desk refuses a larger request
const longestSelectionWait = 2000;   // milliseconds

function selectionOf(view) {
  view.selection ??= { text: '', answered: 0, waiting: [] };
  return view.selection;
}

// The window whose form takes the clipboard: the active one, while its text sink or the
// window itself has the keys.
function clipboardView() {
  if (dialogIsOpen() || !activeView) return null;
  return activeView.element.contains(document.activeElement) ? activeView : null;
}

// Input sent to the window that the desk answers with its selection: all but pointer moves.
function noteInputSent(view, fields, sequence) {
  if (fields.type !== 'move') view.lastInput = sequence;
}

function showSelection(data) {
  const view = windows.get(data.window);
  if (!view) return;
  const selection = selectionOf(view);
  selection.text = data.text;
  if (data.page === pageName) selection.answered = data.input;
  const answered = selection.waiting.filter((waiter) => waiter.sequence <= selection.answered);
  selection.waiting = selection.waiting.filter((waiter) => waiter.sequence > selection.answered);
  for (const waiter of answered) waiter.resolve(data.text);
}

function selectionAnswering(view, sequence) {
  const selection = selectionOf(view);
  if (selection.answered >= sequence) return Promise.resolve(selection.text);
  return new Promise((resolve) => {
    selection.waiting.push({ sequence, resolve });
    setTimeout(() => resolve(null), longestSelectionWait);
  });
}

function copyOrCut(event, type) {
  const view = clipboardView();
  if (!view) return;
  event.preventDefault();
  const selection = selectionOf(view);
  if (selection.answered >= (view.lastInput ?? 0)) {
    if (!selection.text) return;
    event.clipboardData.setData('text/plain', selection.text);
    sendInput(view, { type }, event.timeStamp);
    return;
  }
  selectionAnswering(view, view.lastInput).then((text) => {
    if (!text) return;
    navigator.clipboard.writeText(text).then(() => sendInput(view, { type }, performance.now()),
      () => showNotice('clipboard', 'the browser did not let the desk write to the clipboard'));
  });
}

function paste(event) {
  const view = clipboardView();
  if (!view) return;
  event.preventDefault();
  const text = event.clipboardData.getData('text/plain');
  if (!text) return;
  const body = { window: view.handle, page: pageName, seq: 0, type: 'paste', text };
  if (new TextEncoder().encode(JSON.stringify(body)).length + 20 > largestInputBody) {
    showNotice('clipboard', 'the text is too long to paste into the desk');
    return;
  }
  clearNotice('clipboard');
  sendInput(view, { type: 'paste', text }, event.timeStamp);
}

function listenToClipboard() {
  // The page has no selection of its own: without this the browser leaves copy and cut off.
  for (const name of ['beforecopy', 'beforecut']) {
    document.addEventListener(name, (event) => { if (clipboardView()) event.preventDefault(); });
  }
  document.addEventListener('copy', (event) => copyOrCut(event, 'copy'));
  document.addEventListener('cut', (event) => copyOrCut(event, 'cut'));
  document.addEventListener('paste', paste);
}
