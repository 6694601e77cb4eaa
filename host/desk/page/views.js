// The windows open on the page, by their handle, and which of them the person works in. The
// windows themselves are made, placed and activated by windows.js, the only writer here.

export const windows = new Map();  // window handle -> view, in the order the windows opened
export let activeView = null;      // the window the person works in; none while on the form list
export let lastActiveView = null;  // where the keys go back to from the form list

export function setActiveView(view) {
  activeView = view;
  if (view) lastActiveView = view;
}

export function forgetView(view) {
  windows.delete(view.handle);
  if (lastActiveView === view) lastActiveView = null;
}

export function openViewOf(title) {
  return [...windows.values()].find((view) => view.title === title);
}

export function viewOfElement(element) {
  const section = element instanceof Element ? element.closest('section.window') : null;
  return section ? windows.get(Number(section.dataset.window)) : undefined;
}

export function frontWindow() {
  let front = null;
  for (const view of windows.values()) {
    if (!front || Number(view.element.style.zIndex) > Number(front.element.style.zIndex)) front = view;
  }
  return front;
}
