// Fontconfig, which Cairo asks for the fonts of texts, keeps its configuration and font
// caches for the life of the process and never frees them. LeakSanitizer, in the sanitizer
// builds, would report them at every exit of a program that drew a text; it asks the program
// for its suppressions through this hook.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
