// JavaScript pieces the page's SDL needs from emscripten's library (its audio and event code
// call them from EM_ASM blocks, which declare no dependencies of their own).
mergeInto(LibraryManager.library, {
  recess_page_library__deps: ["$autoResumeAudioContext", "$dynCall"],
  recess_page_library: function () {},
});
