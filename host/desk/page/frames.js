// The input the page sends to a window's form and the frames that come back: each input
// carries the page's name and a running number, and each frame names the input it answers,
// so the page knows how long a press took to show.

import { noteInputSent } from './answers.js';
import { isConnected, send, sendMove } from './connection.js';
import { holdsInputForCopy } from './copy-hold.js';
import { pageName } from './page-name.js';
import { windows } from './views.js';

let inputSequence = 0;
const pressesWaiting = [];  // presses sent and not yet answered by a frame
export const pressLatencies = [];
export const pressDeskShares = [];  // for each press answered: the desk's own share of its time

// Input goes only to a desk that is there: while it cannot be reached the windows show what
// they showed last, and what the person does is not sent into nothing.
export function sendInput(view, fields, eventTime) {
  if (!isConnected()) return;
  // A window already taken off the page (its form closed) still hears the pointer leave its
  // picture as the picture goes: that is no input for a form.
  if (windows.get(view.handle) !== view) return;
  if (holdsInputForCopy(view, fields, eventTime)) return;
  const sequence = ++inputSequence;
  if (fields.type === 'press') pressesWaiting.push({ sequence, time: eventTime });
  noteInputSent(view, fields, sequence);
  const body = Object.assign({ window: view.handle, page: pageName, seq: sequence }, fields);
  if (fields.type === 'move') sendMove(body);
  else send('/api/input', body);
}

// Frames of one window are drawn in the order they came: an update draws its patches over
// the frame it follows.
export function showFrame(frame) {
  const view = windows.get(frame.window);
  if (!view) return;
  view.drawing = view.drawing.then(() => drawFrame(view, frame)).catch(() => {});
}

async function drawFrame(view, frame) {
  if (windows.get(view.handle) !== view) return;
  // Patches of pixels go straight into the canvas; a PNG (a whole frame) is decoded first,
  // an image decoding a small PNG sooner than createImageBitmap hands one back.
  const pictures = await Promise.all(frame.patches.map(async (patch) => {
    if (patch.rgba !== undefined) return pixelsOf(patch);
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
    const picture = pictures[index];
    if (picture instanceof ImageData) view.context.putImageData(picture, patch.x, patch.y);
    else view.context.drawImage(picture, patch.x, patch.y);
    if (!frame.whole) view.patchesDrawn[patch.rgba !== undefined ? 'rgba' : 'png'] += 1;
  });
  view.frameShown = frame.frame;
  view.framesDrawn += 1;
  if (frame.page === pageName) noteAnswered(frame.input, frame.desk);
}

// A patch's red, green, blue and alpha bytes as the canvas takes them.
function pixelsOf(patch) {
  const text = atob(patch.rgba);
  const bytes = new Uint8ClampedArray(text.length);
  for (let index = 0; index < text.length; ++index) bytes[index] = text.charCodeAt(index);
  return new ImageData(bytes, patch.width, patch.height);
}

function noteAnswered(sequence, deskShare) {
  const now = performance.now();
  while (pressesWaiting.length > 0 && pressesWaiting[0].sequence <= sequence) {
    const press = pressesWaiting.shift();
    pressLatencies.push(now - press.time);
    // The desk's own share: from its receiving the press to the frame going out.
    if (press.sequence === sequence && deskShare !== undefined) pressDeskShares.push(deskShare);
  }
}
