// The desk answers every input the page sends a window, but for pointer moves: once the form
// has taken it, the desk says what the window's focus field has selected ("selection" on the
// event stream, after the frames that the input changed). The page keeps, per window, the
// last input it sent and the last one answered, so that a copy takes the selection that
// follows the keys before it, and so that the page can tell when all it sent has been seen
// to (olvaDesk.idle).

import { dialogIsOpen } from './box-state.js';
import { pageName } from './page-name.js';
import { windows } from './views.js';

const longestAnswerWait = 2000;  // milliseconds a copy waits for the desk

export function answersOf(view) {
  view.answers ??= { sent: 0, answered: 0, drawn: 0, selection: '', waiting: [] };
  return view.answers;
}

export function noteInputSent(view, fields, sequence) {
  if (fields.type !== 'move') answersOf(view).sent = sequence;
}

export function showSelection(data) {
  const view = windows.get(data.window);
  if (!view) return;
  answersOf(view).selection = data.text;
  if (data.page === pageName) noteInputAnswered(view, data.input);
}

// The desk refused an input, or it never arrived: nothing will answer it.
export function inputGoesUnanswered(body) {
  const view = body.seq ? windows.get(body.window) : null;
  if (view && body.type !== 'move') noteInputAnswered(view, body.seq);
}

function noteInputAnswered(view, sequence) {
  const answers = answersOf(view);
  if (sequence <= answers.answered) return;
  answers.answered = sequence;
  const due = answers.waiting.filter((waiter) => waiter.sequence <= sequence);
  answers.waiting = answers.waiting.filter((waiter) => waiter.sequence > sequence);
  for (const waiter of due) waiter.resolve(answers.selection);
  view.drawing.then(() => { answers.drawn = Math.max(answers.drawn, sequence); });
}

export function hasAllAnswers(view) {
  const answers = answersOf(view);
  return answers.answered >= answers.sent;
}

// The selection once the desk has answered every input sent so far; null when no answer
// comes in time.
export function selectionAfterInputSent(view) {
  const answers = answersOf(view);
  if (hasAllAnswers(view)) return Promise.resolve(answers.selection);
  const sequence = answers.sent;
  return new Promise((resolve) => {
    answers.waiting.push({ sequence, resolve });
    setTimeout(() => resolve(null), longestAnswerWait);
  });
}

// Every input sent to an open window answered and its frames drawn. An information box holds
// the answer to the input that raised it until the box is answered.
export function everyInputSeenTo() {
  if (dialogIsOpen()) return true;
  for (const view of windows.values()) {
    const answers = answersOf(view);
    if (answers.drawn < answers.sent) return false;
  }
  return true;
}
