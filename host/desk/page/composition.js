// The text an input method composes, passed on to the desk as it changes: the desk draws it in
// the field at the cursor, underlined, in the field's own font, the rest of the text moved on
// (and wrapped, in a memo), and draws the field as it was once the composition is dropped. The
// page draws none of it. The focused input element stands at the cursor's place the desk
// describes (accessible.js), where the browser opens the input method's candidate window.

import { isConnected, send } from './connection.js';

// The longest composition the desk takes, in characters.
const longestComposition = 1000;

// As typed text goes (text-input.js): line breaks and tabs as blanks, no other controls.
function composable(text) {
  return text.replace(/\r\n|[\r\n\t]/g, ' ').replace(/[\u0000-\u001f\u007f]/g, '');
}

// The composition and the input method's cursor in it (UTF-16 units), as the desk counts
// them: in characters.
function sendComposition(view, text, cursor) {
  const characters = [...composable(text)].slice(0, longestComposition);
  const before = Math.min([...composable(text.slice(0, cursor))].length, characters.length);
  const sent = { text: characters.join(''), cursor: before };
  const last = view.composition.sent;
  if (last && last.text === sent.text && last.cursor === sent.cursor) return;
  view.composition.sent = sent;
  if (isConnected()) send('/api/composing', { window: view.handle, text: sent.text, cursor: sent.cursor });
}

// A composition replaces the element's selection: it starts where the selection does.
function startComposition(view, target) {
  const start = Math.min(target.selectionStart ?? 0, target.selectionEnd ?? 0);
  view.composition = { start, text: '', sent: null };
}

// The text as it changes; it goes to the desk once the element holds it (the input event
// after), with the input method's cursor in it: sent before, with a cursor of its own making,
// it would scroll a field to a place the cursor then leaves.
function updateComposition(view, target, text) {
  if (!view.composition) startComposition(view, target);
  view.composition.text = text;
}

// The element holds the composition: its cursor is the input method's. An emptied composition
// shows nothing until the input method composes again.
function compositionChanged(view, target) {
  const composition = view.composition;
  if (!composition) return;
  if (composition.text === '') {
    withdrawComposition(view);
    return;
  }
  const end = target.selectionEnd ?? composition.start + composition.text.length;
  const cursor = Math.max(0, Math.min(composition.text.length, end - composition.start));
  sendComposition(view, composition.text, cursor);
}

function withdrawComposition(view) {
  if (view.composition.sent && isConnected()) send('/api/composing', { window: view.handle });
  view.composition.sent = null;
}

// Committed (the text arrives as typed text, sent before this) or dropped: the desk shows no
// composition any more.
function endComposition(view) {
  if (view.composition) withdrawComposition(view);
  view.composition = null;
}

// Composition events of the window's text sink and of its accessible elements.
export function listenToComposition(view, target) {
  target.addEventListener('compositionstart', (event) => startComposition(view, event.target));
  target.addEventListener('compositionupdate', (event) => updateComposition(view, event.target, event.data || ''));
  target.addEventListener('input', (event) => {
    if (event.isComposing || event.inputType === 'insertCompositionText') compositionChanged(view, event.target);
  });
  target.addEventListener('compositionend', () => endComposition(view));
}
