// Leaks the leak checker should not report: process-wide caches of system libraries that are
// only freed by calls unsafe to make while other code may still use them. LeakSanitizer reads
// this at exit, so the game and the tests need no LSAN_OPTIONS to pass; other builds never call
// it.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
  // fontconfig's default-language set and its config cache, freed only by FcFini.
  return "leak:libfontconfig.so\n";
}
