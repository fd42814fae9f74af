// The device's side of the text table, kept apart so the table itself builds without the engine
// (the CSV fuzz target links only the reader and the table).
#include "engine/platform/platform.h"
#include "localisation/texts.h"

namespace Texts {

LanguageCode Texts::GetSystemLanguage(const engine::Platform& platform) {
  return GetSystemLanguage(platform.SystemLanguages());
}

}  // namespace Texts
