// A shared library that is no library module: it lacks the module entry.

extern "C" int olva_entryless_module_version() { return 1; }
