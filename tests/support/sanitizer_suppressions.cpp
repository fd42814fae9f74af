// Leaks the leak checker should not report: process-wide caches of system libraries that are
// only freed by calls unsafe to make while other code may still use them. Read by LeakSanitizer
// at exit in sanitizer builds; unused otherwise.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  // fontconfig's default-language set, freed only by FcFini.
  return "leak:libfontconfig.so\n";
}
