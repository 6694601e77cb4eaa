// The desk's page starts here: every open form as a window showing the host's frames, the
// status line, the information box and the list of forms to open. The page's script is the
// modules of this folder; this one, loaded by the page, imports the others, and only it does
// anything on its own.

import { showAccessible } from './accessible.js';
import { showSelection } from './answers.js';
import { listenToClipboard } from './clipboard.js';
import { send, connect } from './connection.js';
import { showDialog, listenToDialog } from './dialog.js';
import { showForms, listenToFormListKeys } from './form-list.js';
import { showFrame } from './frames.js';
import { showInspection, listenToInspectButton } from './inspector.js';
import { listenToFormKeys, listenToDeskKeys } from './keyboard.js';
import { showNotice } from './notices.js';
import { listenToPointer } from './pointer.js';
import { showRecording, listenToRecordButton } from './recording.js';
import { listenToWindowMenu } from './window-menu.js';
import { whenWindowMade, showWindows, showLayout, forgetLayoutHeard, retellDeskActive } from './windows.js';

const statusLine = document.getElementById('status');
let scale = 0;
let streamsOpened = 0;

function beep() {
  try {
    const sound = new AudioContext();
    const tone = sound.createOscillator();
    tone.frequency.value = 880;
    tone.connect(sound.destination);
    tone.start();
    tone.stop(sound.currentTime + 0.08);
    tone.onended = () => sound.close();
  } catch (failure) {
    // A page that may not play sound stays silent.
  }
}

// The scale of the frames follows the screen: sharp on a high-density display.
function followScreen() {
  const wanted = window.devicePixelRatio >= 1.5 ? 2 : 1;
  if (wanted !== scale) {
    scale = wanted;
    send('/api/scale', { scale });
  }
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', followScreen, { once: true });
}

// A desk reached again (restarted, or back from a pause) knows nothing of this page: it is
// told the scale and the active window again.
function deskReached() {
  if (++streamsOpened > 1) send('/api/scale', { scale });
  forgetLayoutHeard();
  retellDeskActive();
}

const streamEvents = {
  forms: (data) => showForms(data.forms),
  windows: (data, firstOfStream) => showWindows(data.windows, firstOfStream),
  frame: showFrame,
  selection: showSelection,
  status: (data) => { statusLine.textContent = data.text; },
  dialog: (data) => showDialog(data.dialog),
  notice: (data) => showNotice('desk', data.text),
  recording: (data) => showRecording(data.file),
  beep,
  access: showAccessible,
  layout: showLayout,
  inspect: showInspection,
};

// Each window takes the pointer, then the keys of its form (windows.js makes it).
whenWindowMade(listenToPointer);
whenWindowMade(listenToFormKeys);
listenToDeskKeys();
listenToFormListKeys();
listenToDialog();
listenToWindowMenu();
listenToRecordButton();
listenToInspectButton();
listenToClipboard();
followScreen();
connect(streamEvents, deskReached);
