// Links open in a new tab of the page's browser, detached from the game's page. Only links that
// passed Platform::OpenURL's allow-list get here.
#include <emscripten.h>

#include "engine/engine.h"
#include "engine/platform/file_io.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
  try {
    const w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser answers null even when the tab opened; a thrown error or a
    // blocked pop-up (some browsers throw) is the failure.
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

bool Platform::StartOpener(const std::string& url) {
  if (OpenInNewTab(url.c_str())) return true;
  engine_.ReportError("cannot open link " + PrintableText(url) + ": the browser refused a new tab");
  return false;
}

void Platform::ReapOpeners() {}

}  // namespace engine
