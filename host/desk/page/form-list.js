// The list of the forms the desk offers. Choosing a form opens it, or brings its window into
// view and to the front when it is open. The list shows which forms are open and which one
// is active. Its buttons are one stop of the keyboard: the arrows, Home and End move along
// them, Tab past the last goes on to the window the person worked in last (or round to the
// first when no window is open), and Shift+Tab past the first up to the bar's record button,
// from which Tab comes back to the list.

import { dialogIsOpen } from './box-state.js';
import { send } from './connection.js';
import { recordButton } from './recording.js';
import { windows, activeView, lastActiveView, openViewOf, frontWindow } from './views.js';
import { followWindowsInFormList, setActive, showAndActivate } from './windows.js';

export const formList = document.getElementById('forms');
let lastListButton = null;  // where the keys come back to on the list

function listButtons() { return [...formList.querySelectorAll('button[data-form]')]; }

export function showForms(titles) {
  const hadFocus = formList.contains(document.activeElement);
  const focusedTitle = hadFocus ? document.activeElement.dataset.form : undefined;
  for (const button of listButtons()) button.remove();
  for (const title of titles) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = title;
    button.dataset.form = title;
    button.addEventListener('click', () => chooseForm(title));
    formList.append(button);
  }
  showOpenForms();
  // The page starts on the list; a list shown again keeps the focus where it was.
  if (hadFocus || document.activeElement === document.body || document.activeElement === null) {
    focusFormList(focusedTitle);
  }
}

// F6: from a window to the list, and from the list back to the window the keys came from
// (or the front one).
export function switchFormListAndWindow() {
  if (activeView) {
    focusFormList(activeView.title);
    return;
  }
  const back = lastActiveView ?? frontWindow();
  if (back) showAndActivate(back);
}

function chooseForm(title) {
  const open = openViewOf(title);
  if (open) showAndActivate(open);
  else send('/api/open', { form: title });
}

function showOpenForms() {
  for (const button of listButtons()) {
    const open = openViewOf(button.dataset.form);
    button.classList.toggle('open', open !== undefined);
    if (open) button.setAttribute('aria-description', 'open');
    else button.removeAttribute('aria-description');
    if (open && open === activeView) button.setAttribute('aria-current', 'true');
    else button.removeAttribute('aria-current');
  }
}

// To the form's button, or to the button last used.
export function focusFormList(title) {
  const buttons = listButtons();
  const button = buttons.find((candidate) => candidate.dataset.form === title) ??
    buttons.find((candidate) => candidate === lastListButton) ?? buttons[0];
  setActive(null);
  if (button && !dialogIsOpen()) button.focus();
}

export function listenToFormListKeys() {
  followWindowsInFormList({ windowsChanged: showOpenForms, noWindowLeft: focusFormList });
  formList.addEventListener('focusin', (event) => { lastListButton = event.target; });
  formList.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const buttons = listButtons();
    const here = buttons.indexOf(document.activeElement);
    if (here < 0) return;
    const target = listTargetOf(event, here, buttons.length);
    if (target === undefined) return;
    event.preventDefault();
    if (target === 'window') switchFormListAndWindow();
    else if (target === 'bar') recordButton.focus();
    else buttons[target].focus();
  });
}

// Where a key moves from the button at here: another button, the window, the bar, or nowhere.
function listTargetOf(event, here, count) {
  switch (event.key) {
    case 'ArrowDown': return (here + 1) % count;
    case 'ArrowUp': return (here - 1 + count) % count;
    case 'Home': return 0;
    case 'End': return count - 1;
    case 'Tab': {
      const next = here + (event.shiftKey ? -1 : 1);
      if (next >= 0 && next < count) return next;
      if (next < 0) return 'bar';
      return windows.size > 0 ? 'window' : 0;
    }
    default: return undefined;
  }
}
