// The text an input method is composing, shown in the field at its cursor before it is
// committed: drawn underlined over the window's picture, the rest of the cursor's line moved on
// to make room for it, as a desktop field shows it. It lies on a canvas of its own over the
// window's, so the window's frames stay as the desk drew them: a commit brings the frame with
// the text, and a composition dropped (Esc in the input method) leaves the field as it was.

import { isConnected, send } from './connection.js';

// The desk says where the cursor stands while a composition lasts (the place costs it a
// layout of the text, which it spares every other frame).
function startComposition(view) {
  view.composition = { text: '' };
  if (isConnected()) send('/api/composing', { window: view.handle, composing: true });
}

function updateComposition(view, text) {
  if (!view.composition) startComposition(view);
  view.composition.text = text;
  drawComposition(view);
}

function endComposition(view) {
  if (view.composition && isConnected()) send('/api/composing', { window: view.handle, composing: false });
  view.composition = null;
  if (view.compositionCanvas) view.compositionCanvas.hidden = true;
}

// Where the focused field's cursor stands, as the desk describes it; null when none has.
function focusedCaret(view) {
  const mirror = view.mirror;
  if (!mirror || !mirror.focus) return null;
  const object = mirror.objects.find((candidate) => candidate.id === mirror.focus);
  return object && object.caret ? object.caret : null;
}

function compositionFont(caret) {
  const font = caret.font || {};
  return `${font.bold ? 'bold ' : ''}${font.pixels || 11}px "${font.family || 'sans-serif'}", sans-serif`;
}

// Draws the composed text at the cursor, over what the field shows from there to its right
// edge, which moves right by the text's width; drawn again after each frame of the window.
export function drawComposition(view) {
  const caret = focusedCaret(view);
  const composition = view.composition;
  if (!composition || !caret || composition.text === '') {
    if (view.compositionCanvas) view.compositionCanvas.hidden = true;
    return;
  }
  const overlay = compositionCanvasOf(view);
  const scale = view.canvas.width / view.width;
  const width = Math.max(1, Math.round(caret.right - caret.x));
  const height = Math.max(1, Math.round(caret.height));
  const left = Math.round(caret.x);
  const top = Math.round(caret.y);
  Object.assign(overlay.style, {
    left: `${view.canvas.offsetLeft + left}px`, top: `${view.canvas.offsetTop + top}px`, width: `${width}px`, height: `${height}px`,
  });
  overlay.width = width * scale;
  overlay.height = height * scale;
  overlay.hidden = false;
  const context = overlay.getContext('2d');
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.font = compositionFont(caret);
  const textWidth = Math.ceil(context.measureText(composition.text).width);
  // The field's ground, as its picture shows it at the right end of the cursor's line.
  const [red, green, blue] = view.context.getImageData((left + width - 1) * scale, top * scale, 1, 1).data;
  context.fillStyle = `rgb(${red}, ${green}, ${blue})`;
  context.fillRect(0, 0, width, height);
  context.drawImage(view.canvas, left * scale, top * scale, width * scale, height * scale, textWidth, 0, width, height);
  context.fillRect(0, 0, textWidth, height);
  const color = caret.color ?? 0;
  context.fillStyle = `#${color.toString(16).padStart(6, '0')}`;
  context.textBaseline = 'middle';
  context.fillText(composition.text, 0, height / 2);
  // Underlined, as a composition shows, and the cursor after it.
  context.fillRect(0, height - 2, textWidth, 1);
  context.fillRect(Math.min(textWidth, width - 1), 0, 1, height);
}

function compositionCanvasOf(view) {
  if (!view.compositionCanvas) {
    const overlay = document.createElement('canvas');
    overlay.className = 'composition';
    overlay.setAttribute('aria-hidden', 'true');
    view.canvas.after(overlay);
    view.compositionCanvas = overlay;
  }
  return view.compositionCanvas;
}

// Composition events of the window's text sink and of its accessible elements.
export function listenToComposition(view, target) {
  target.addEventListener('compositionstart', () => startComposition(view));
  target.addEventListener('compositionupdate', (event) => updateComposition(view, event.data || ''));
  target.addEventListener('compositionend', () => endComposition(view));
}
