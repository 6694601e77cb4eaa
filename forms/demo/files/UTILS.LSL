Utilities library
