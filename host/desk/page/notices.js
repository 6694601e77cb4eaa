// The page's own notices in the bar, one for each condition that raised it: the connection
// to the desk, a request the desk refused, the desk's own note. A notice goes when its
// condition ends; the bar shows those that hold, the most recent last.

export const noticeLine = document.getElementById('notice');
const noticesHeld = new Map();  // condition -> text

export function showNotice(condition, text) {
  noticesHeld.delete(condition);
  if (text) noticesHeld.set(condition, text);
  noticeLine.textContent = [...noticesHeld.values()].join(' \u00b7 ');
}

export function clearNotice(condition) {
  if (noticesHeld.has(condition)) showNotice(condition, '');
}
