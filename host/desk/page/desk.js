// The desk's page starts here: every open form as a window showing the host's frames, the
// status line, the information box and the list of forms to open. The page's script is this
// file and the others of this folder, joined into one when the desk is built (CMakeLists.txt
// names them in order); they share one scope, and only this one does anything on its own.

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

// What tests wait on: frame numbers, the status line, the box, the focus, latencies.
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
  status: () => statusLine.textContent,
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

listenToDeskKeys();
listenToFormListKeys();
listenToDialog();
listenToWindowMenu();
listenToRecordButton();
listenToInspectButton();
listenToClipboard();
followScreen();
connect(streamEvents, deskReached);
