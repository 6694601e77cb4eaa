// Whether the desk's information box is open, which much of the page asks: while it is, the box
// has the keys and nothing else is sent. The box itself is dialog.js's; it alone says what is shown.

let dialogShown = null;  // {id, title, text, window} as the desk sent it

export function dialogIsOpen() { return dialogShown !== null; }

export function shownDialog() { return dialogShown; }

export function setShownDialog(shown) { dialogShown = shown; }
