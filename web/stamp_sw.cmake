# Writes SITE/sw.js from SOURCE with @BUILD@ replaced by a hash of the files it caches.
set(hashes "")
foreach(f recess.js recess.wasm recess.data index.html shell.js shell.css manifest.webmanifest)
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 BUILD "${hashes}")
string(SUBSTRING "${BUILD}" 0 16 BUILD)
configure_file("${SOURCE}" "${SITE}/sw.js" @ONLY)
