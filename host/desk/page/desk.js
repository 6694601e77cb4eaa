// The desk's page: every open form as a window showing the host's frames, the status line,
// the information box, and the list of forms to open. Pointer and keys go to the host in the
// order they happen, one request at a time; frames come back as server-sent events.
'use strict';

(() => {
  const token = new URLSearchParams(location.search).get('token') || '';
  // The page's own name, so that it can tell the frames that answer its input.
  const pageName = 'p' + Math.random().toString(36).slice(2, 12);

  // Keys the host takes besides single printable characters (KeyboardEvent.key values).
  const namedKeys = new Set([
    'Enter', 'Tab', ' ', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
    'Escape', 'F1', 'Backspace', 'Delete', 'Home', 'End',
  ]);
  const buttonNames = { 0: 'left', 2: 'right' };

  const desk = document.getElementById('desk');
  const formList = document.getElementById('forms');
  const statusLine = document.getElementById('status');
  const noticeLine = document.getElementById('notice');
  const connectionLine = document.getElementById('connection');
  const dialogLayer = document.getElementById('dialog-layer');
  const dialogTitle = document.getElementById('dialog-title');
  const dialogText = document.getElementById('dialog-text');
  const dialogOk = document.getElementById('dialog-ok');

  const windows = new Map();  // window handle -> view
  const placesLeft = new Map();  // title -> where its window was when it closed
  let cascade = 0;  // where the next window goes when the desk is full
  let topLayer = 1;
  let dialog = null;
  let scale = 0;

  // Input sent and not yet answered by a frame, for the time from a press to its frame.
  let inputSequence = 0;
  const pressesWaiting = [];
  const pressLatencies = [];

  // Requests leave one at a time, in order. Pointer moves go apart from them, at once, one at
  // a time and only the latest while one is on its way: a press never waits for a move. (The
  // desk drops a move that arrives after a later input; a press carries its own position.)
  const outbox = [];
  let sending = false;
  let moveOnItsWay = false;
  let nextMove = null;

  function send(path, body) {
    outbox.push({ path, body });
    if (!sending) pump();
  }

  async function post(path, body) {
    try {
      const response = await fetch(path, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Olva-Token': token },
        body: JSON.stringify(body),
      });
      if (!response.ok && response.status !== 400) showNotice(`the desk answered ${response.status}`);
    } catch (failure) {
      showNotice('the desk cannot be reached');
    }
  }

  async function pump() {
    sending = true;
    while (outbox.length > 0) {
      const request = outbox.shift();
      await post(request.path, request.body);
    }
    sending = false;
  }

  async function sendMove(body) {
    if (moveOnItsWay) {
      nextMove = body;
      return;
    }
    moveOnItsWay = true;
    await post('/api/input', body);
    moveOnItsWay = false;
    if (nextMove) {
      const latest = nextMove;
      nextMove = null;
      sendMove(latest);
    }
  }

  function sendInput(view, fields, eventTime) {
    const sequence = ++inputSequence;
    if (fields.type === 'press') pressesWaiting.push({ sequence, time: eventTime });
    const body = Object.assign({ window: view.handle, page: pageName, seq: sequence }, fields);
    if (fields.type === 'move') sendMove(body);
    else send('/api/input', body);
  }

  function showNotice(text) { noticeLine.textContent = text; }

  // Windows.

  function makeWindow(description) {
    const element = document.createElement('section');
    element.className = 'window';
    element.tabIndex = 0;
    element.dataset.title = description.title;
    element.dataset.window = String(description.window);
    element.setAttribute('aria-label', description.title);

    const titleBar = document.createElement('div');
    titleBar.className = 'title';
    const titleText = document.createElement('span');
    titleText.textContent = description.title;
    const closeButton = document.createElement('button');
    closeButton.type = 'button';
    closeButton.className = 'close';
    closeButton.title = 'Close';
    closeButton.textContent = '\u00d7';
    titleBar.append(titleText, closeButton);

    const canvas = document.createElement('canvas');
    canvas.width = description.width;
    canvas.height = description.height;
    canvas.style.width = `${description.width}px`;
    canvas.style.height = `${description.height}px`;
    element.append(titleBar, canvas);

    desk.append(element);
    // A form opened again (reopened by the desk when its files change) comes back where it was.
    const earlier = placesLeft.get(description.title);
    if (earlier) {
      element.style.left = earlier.left;
      element.style.top = earlier.top;
    } else {
      placeFree(element);
    }

    const view = {
      handle: description.window, title: description.title, element, canvas,
      context: canvas.getContext('2d'), width: description.width, height: description.height,
      frameShown: 0, drawing: Promise.resolve(),
    };
    closeButton.addEventListener('click', () => send('/api/close', { window: view.handle }));
    closeButton.addEventListener('pointerdown', (event) => event.stopPropagation());
    listenToPointer(view);
    listenToKeys(view);
    dragByTitle(view, titleBar);
    // A press on the picture raises the window itself, after sending the press.
    element.addEventListener('pointerdown', (event) => { if (event.target !== canvas) activate(view); }, true);
    activate(view);
    return view;
  }

  // Puts a new window at the first place of a grid where it covers no other window, or in a
  // cascade when the desk is full.
  function placeFree(element) {
    const step = 24;
    const width = element.offsetWidth;
    const height = element.offsetHeight;
    const others = [...windows.values()].map((view) => ({
      left: view.element.offsetLeft, top: view.element.offsetTop,
      right: view.element.offsetLeft + view.element.offsetWidth,
      bottom: view.element.offsetTop + view.element.offsetHeight,
    }));
    const overlaps = (left, top) => others.some((other) =>
      left < other.right && left + width > other.left && top < other.bottom && top + height > other.top);
    for (let top = 16; top + height <= Math.max(desk.clientHeight, height + 16); top += step) {
      for (let left = 16; left + width <= Math.max(desk.clientWidth, width + 16); left += step) {
        if (overlaps(left, top)) continue;
        element.style.left = `${left}px`;
        element.style.top = `${top}px`;
        return;
      }
    }
    const place = cascade++ % 8;
    element.style.left = `${16 + place * step}px`;
    element.style.top = `${16 + place * step}px`;
  }

  function activate(view) {
    const alreadyActive = view.element.classList.contains('active') && document.activeElement === view.element;
    if (alreadyActive) return;
    for (const other of windows.values()) other.element.classList.toggle('active', other === view);
    view.element.classList.add('active');
    view.element.style.zIndex = String(++topLayer);
    if (document.activeElement !== view.element) view.element.focus({ preventScroll: true });
  }

  function showWindows(descriptions) {
    const listed = new Set(descriptions.map((description) => description.window));
    for (const [handle, view] of windows) {
      if (listed.has(handle)) continue;
      placesLeft.set(view.title, { left: view.element.style.left, top: view.element.style.top });
      view.element.remove();
      windows.delete(handle);
    }
    for (const description of descriptions) {
      if (!windows.has(description.window)) windows.set(description.window, makeWindow(description));
    }
  }

  // Where the pointer is on the form, in the form's pixels at scale 1.
  function formPoint(view, event) {
    const box = view.canvas.getBoundingClientRect();
    return {
      x: (event.clientX - box.left) * (view.width / box.width),
      y: (event.clientY - box.top) * (view.height / box.height),
    };
  }

  function listenToPointer(view) {
    const canvas = view.canvas;
    canvas.addEventListener('pointerdown', (event) => {
      const button = buttonNames[event.button];
      if (!button || dialog) return;
      event.preventDefault();
      // The press leaves first; raising the window can wait for it.
      sendInput(view, Object.assign({ type: 'press', button, shift: event.shiftKey }, formPoint(view, event)),
                event.timeStamp);
      canvas.setPointerCapture(event.pointerId);
      activate(view);
    });
    canvas.addEventListener('pointerup', (event) => {
      const button = buttonNames[event.button];
      if (!button) return;
      sendInput(view, Object.assign({ type: 'release', button }, formPoint(view, event)), event.timeStamp);
    });
    canvas.addEventListener('pointermove', (event) => {
      sendInput(view, Object.assign({ type: 'move' }, formPoint(view, event)), event.timeStamp);
    });
    canvas.addEventListener('pointerleave', (event) => {
      if (event.buttons === 0) sendInput(view, { type: 'leave' }, event.timeStamp);
    });
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  function listenToKeys(view) {
    view.element.addEventListener('keydown', (event) => {
      if (dialog || event.ctrlKey || event.altKey || event.metaKey) return;
      const key = event.key;
      const printable = [...key].length === 1;
      if (!namedKeys.has(key) && !printable) return;
      event.preventDefault();
      sendInput(view, { type: 'key', key, shift: event.shiftKey }, event.timeStamp);
    });
  }

  function dragByTitle(view, titleBar) {
    titleBar.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;
      const startX = event.clientX - view.element.offsetLeft;
      const startY = event.clientY - view.element.offsetTop;
      titleBar.setPointerCapture(event.pointerId);
      const follow = (move) => {
        view.element.style.left = `${Math.max(0, move.clientX - startX)}px`;
        view.element.style.top = `${Math.max(0, move.clientY - startY)}px`;
      };
      const end = () => {
        titleBar.removeEventListener('pointermove', follow);
        titleBar.removeEventListener('pointerup', end);
      };
      titleBar.addEventListener('pointermove', follow);
      titleBar.addEventListener('pointerup', end);
    });
  }

  // Frames.

  // Frames of one window are drawn in the order they came: an update draws its patches over
  // the frame it follows.
  function showFrame(frame) {
    const view = windows.get(frame.window);
    if (!view) return;
    view.drawing = view.drawing.then(() => drawFrame(view, frame)).catch(() => {});
  }

  async function drawFrame(view, frame) {
    if (windows.get(view.handle) !== view) return;
    // An image decodes a small PNG sooner than createImageBitmap hands one back.
    const pictures = await Promise.all(frame.patches.map(async (patch) => {
      const image = new Image();
      image.src = `data:image/png;base64,${patch.png}`;
      await image.decode();
      return image;
    }));
    const canvas = view.canvas;
    if (frame.whole) {
      const picture = pictures[0];
      if (canvas.width !== picture.width || canvas.height !== picture.height) {
        canvas.width = picture.width;
        canvas.height = picture.height;
      }
      view.width = picture.width / frame.scale;
      view.height = picture.height / frame.scale;
      canvas.style.width = `${view.width}px`;
      canvas.style.height = `${view.height}px`;
    }
    frame.patches.forEach((patch, index) => {
      view.context.drawImage(pictures[index], patch.x, patch.y);
    });
    view.frameShown = frame.frame;
    if (frame.page === pageName) noteAnswered(frame.input);
  }

  function noteAnswered(sequence) {
    const now = performance.now();
    while (pressesWaiting.length > 0 && pressesWaiting[0].sequence <= sequence) {
      pressLatencies.push(now - pressesWaiting.shift().time);
    }
  }

  // The forms, the status line and the information box.

  function showForms(titles) {
    for (const button of formList.querySelectorAll('button')) button.remove();
    for (const title of titles) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = title;
      button.dataset.form = title;
      button.addEventListener('click', () => {
        const open = [...windows.values()].find((view) => view.title === title);
        if (open) activate(open);
        else send('/api/open', { form: title });
      });
      formList.append(button);
    }
  }

  function showDialog(shown) {
    dialog = shown;
    if (!shown) {
      dialogLayer.hidden = true;
      const active = [...windows.values()].find((view) => view.element.classList.contains('active'));
      if (active) active.element.focus({ preventScroll: true });
      return;
    }
    dialogTitle.textContent = shown.title;
    dialogText.textContent = shown.text;
    dialogLayer.hidden = false;
    dialogOk.focus();
  }

  function closeDialog() {
    if (!dialog) return;
    send('/api/dialog', { id: dialog.id });
  }

  dialogOk.addEventListener('click', closeDialog);
  dialogLayer.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' || event.key === 'Enter') {
      event.preventDefault();
      closeDialog();
    }
  });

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

  // The event stream.

  function connect() {
    const events = new EventSource(`/events?token=${encodeURIComponent(token)}`);
    const on = (name, handle) => events.addEventListener(name, (event) => handle(JSON.parse(event.data)));
    on('forms', (data) => showForms(data.forms));
    on('windows', (data) => showWindows(data.windows));
    on('frame', showFrame);
    on('status', (data) => { statusLine.textContent = data.text; });
    on('dialog', (data) => showDialog(data.dialog));
    on('notice', (data) => showNotice(data.text));
    on('beep', beep);
    events.addEventListener('open', () => { connectionLine.textContent = ''; });
    events.addEventListener('error', () => { connectionLine.textContent = 'reconnecting'; });
  }

  // What tests wait on: frame numbers, the status line, the information box, latencies.
  window.olvaDesk = {
    pageName,
    windows: () => [...windows.values()].map((view) => ({
      window: view.handle, title: view.title, frame: view.frameShown,
    })),
    frame: (title) => {
      const view = [...windows.values()].find((candidate) => candidate.title === title);
      return view ? view.frameShown : 0;
    },
    status: () => statusLine.textContent,
    dialog: () => (dialog ? { title: dialog.title, text: dialog.text } : null),
    notice: () => noticeLine.textContent,
    pressLatencies: () => pressLatencies.slice(),
    idle: () => outbox.length === 0 && !sending && !moveOnItsWay,
  };

  followScreen();
  connect();
})();
