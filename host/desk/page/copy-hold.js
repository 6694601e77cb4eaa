// The input held back while a copy waits for the desk to say what is selected (clipboard.js):
// sent after it, in order. Every input the page sends asks here first (frames.js).

let held = null;  // the input held, in order; null while no copy waits

export function isHoldingInput() { return held !== null; }

// True when the input is held back behind a copy that waits; sendInput sends it later.
export function holdsInputForCopy(view, fields, eventTime) {
  if (held === null) return false;
  held.push({ view, fields, eventTime });
  return true;
}

export function startHoldingInput() { held = []; }

// Ends the hold and gives what it held.
export function releaseHeldInput() {
  const released = held;
  held = null;
  return released;
}
