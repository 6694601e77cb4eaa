// Typing into a window's form. Each window holds a hidden text area, the sink, that has the
// keyboard focus while the window is active: the keys the form takes as keys (Enter, Tab,
// the arrows...) are sent from their key presses (keyboard.js), and every character comes
// from the browser's text input, however it was made: typed, composed by an input method,
// made with a dead key or dropped (a paste goes to the form whole: clipboard.js). Each reaches the form once: the sink is kept
// empty, so text the page has sent is never in it to be sent again.

import { listenToComposition } from './composition.js';
import { sendInput } from './frames.js';

// The desk reads request bodies up to 16 KiB: long text goes in parts.
const longestTextPart = 2000;

export function makeTextSink(title) {
  const sink = document.createElement('textarea');
  sink.className = 'sink';
  sink.tabIndex = -1;  // focused only while an input method composes (keyboard.js), never by Tab
  // Plumbing, not a field of the form: a screen reader has nothing to say of it.
  sink.setAttribute('aria-hidden', 'true');
  sink.setAttribute('autocomplete', 'off');
  sink.setAttribute('autocapitalize', 'off');
  sink.setAttribute('autocorrect', 'off');
  sink.spellcheck = false;
  return sink;
}

export function listenToTextInput(view) {
  const sink = view.sink;
  sink.addEventListener('beforeinput', (event) => takeInputText(view, event));
  sink.addEventListener('input', (event) => takeTextLeftInSink(view, event));
  sink.addEventListener('compositionend', (event) => takeComposedText(view, event));
  listenToComposition(view, sink);
}

// Text typed, pasted or dropped: sent, and kept out of the sink. A composition goes on in the
// sink, where the input method shows it, until it ends.
function takeInputText(view, event) {
  if (event.isComposing || event.inputType === 'insertCompositionText') return;
  event.preventDefault();
  typeIntoForm(view, textOfInput(event), event.timeStamp);
}

export function textOfInput(event) {
  if (event.data) return event.data;
  return event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
}

function takeComposedText(view, event) {
  view.sink.value = '';
  typeIntoForm(view, event.data || '', event.timeStamp);
}

// A browser that would not let the page keep text out of the sink leaves it there: it is
// sent from there, once.
function takeTextLeftInSink(view, event) {
  if (event.isComposing || view.sink.value === '') return;
  const text = view.sink.value;
  view.sink.value = '';
  typeIntoForm(view, text, event.timeStamp);
}

// Line breaks and tabs in dropped text become spaces: as keys they would move the focus on.
export function typeIntoForm(view, text, eventTime) {
  const characters = [...text.replace(/\r\n|[\r\n\t]/g, ' ').replace(/[\u0000-\u001f\u007f]/g, '')];
  for (let start = 0; start < characters.length; start += longestTextPart) {
    sendInput(view, { type: 'text', text: characters.slice(start, start + longestTextPart).join('') }, eventTime);
  }
}
