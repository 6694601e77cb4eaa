// Which keys pressed in a window are the form's: the named keys the host takes (the desk's own
// table, form-keys.js) and, with Ctrl, the keys that edit its texts; every other key stays the
// browser's or the desk's (keyboard.js).

import { namedKeys } from './form-keys.js';

// Keys the host takes besides characters (KeyboardEvent.key values), as the desk's table has them.
const formKeys = new Set(namedKeys);
const formControlKeys = new Set([
  'a', 'A', 'z', 'Z', 'y', 'Y', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown',
  'Home', 'End', 'Backspace', 'Delete',
]);

export function isFormKey(event) {
  if (event.altKey || event.metaKey) return false;
  return event.ctrlKey ? formControlKeys.has(event.key) : formKeys.has(event.key);
}
