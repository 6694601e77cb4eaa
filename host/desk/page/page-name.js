// The page's own name, sent with its input, so that it can tell the frames that answer it.

export const pageName = 'p' + Math.random().toString(36).slice(2, 12);
