// The record button in the bar: the desk records what the person does as a script that
// `olva play` replays, into its data directory, and says here where while it records. The
// button keeps its name and says by aria-pressed whether it records; F9 does the same.
//
// A recording starts from forms just opened, so the desk closes the open forms and opens them
// again. The page then stays as the person had it: the window that was active is active again
// and the keys stay where they were (on the button when the keys pressed it, else in that window).

import { send } from './connection.js';
import { activeView, openViewOf, viewOfElement } from './views.js';
import { activate } from './windows.js';

export const recordButton = document.getElementById('record');
const recordingNote = document.getElementById('recording');
const recordTitles = {
  idle: 'Record the session as an olva play script (F9)',
  recording: 'Stop recording (F9)',
};
export let recordingFile = null;
let pageBeforeRecording = null;  // {focused, active} as the person asked for a recording

export function showRecording(file) {
  recordingFile = file;
  const recording = file !== null;
  recordButton.setAttribute('aria-pressed', String(recording));
  recordButton.title = recording ? recordTitles.recording : recordTitles.idle;
  document.body.classList.toggle('recording', recording);
  // The file's name says which recording it is; where it is, its title says.
  recordingNote.textContent = recording ? `Recording into ${file.split('/').pop()}` : '';
  recordingNote.title = recording ? file : '';
  // Also when the recording could not start: the forms have opened again all the same.
  if (pageBeforeRecording) restorePageBeforeRecording(pageBeforeRecording);
  pageBeforeRecording = null;
}

// The windows have opened again by the time the desk says that it records.
function restorePageBeforeRecording({ focused, active }) {
  const view = active === null ? undefined : openViewOf(active);
  if (view && view !== activeView) activate(view);
  if (focused.isConnected && focused !== document.body && viewOfElement(focused) === undefined) focused.focus();
  else if (view) activate(view);
}

export function switchRecording() {
  const record = recordingFile === null;
  if (record) pageBeforeRecording = { focused: document.activeElement ?? document.body, active: activeView ? activeView.title : null };
  send('/api/record', { record });
}

export function listenToRecordButton() {
  // A click leaves the keys where they were, as a desktop's toolbar does: the next key goes
  // to the form, not to the button, where Space would stop the recording again.
  recordButton.addEventListener('mousedown', (event) => event.preventDefault());
  recordButton.addEventListener('click', switchRecording);
}
