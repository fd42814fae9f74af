// SDL, SDL_image, SDL_ttf and fontconfig opened on first use: the first call into a library
// reaches the real function with every argument intact, and a library reports loaded only once
// it is. (ctest runs each test in a process of its own, so "first" means first here.)
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/lazy_libraries.h"

namespace {

using engine::LazyLibrary;

TEST(LazyLibraries, TheFirstCallCarriesEveryArgumentThrough) {
  if (!engine::LibrariesLoadLazily()) GTEST_SKIP() << "this build links the libraries";
  if (engine::LazyLibraryLoaded(LazyLibrary::kSdl)) GTEST_SKIP() << "SDL was opened before";
  // Variadic, with integer and floating-point arguments (rax counts the vector registers).
  EXPECT_EQ(SDL_SetError("%s %d %ld %.2f %c %.1f", "six", 7, 8L, 1.25, 'x', -2.5), -1);
  EXPECT_TRUE(engine::LazyLibraryLoaded(LazyLibrary::kSdl));
  EXPECT_STREQ(SDL_GetError(), "six 7 8 1.25 x -2.5");
}

TEST(LazyLibraries, EachLibraryOpensOnceAndSaysSo) {
  if (!engine::LibrariesLoadLazily()) GTEST_SKIP() << "this build links the libraries";
  const LazyLibrary all[] = {LazyLibrary::kSdl, LazyLibrary::kSdlImage, LazyLibrary::kSdlTtf,
                             LazyLibrary::kFontconfig};
  for (LazyLibrary library : all) {
    std::string why = "untouched";
    EXPECT_TRUE(engine::LoadLazyLibrary(library, &why)) << engine::LazyLibraryFile(library);
    EXPECT_EQ(why, "untouched");
    EXPECT_TRUE(engine::LazyLibraryLoaded(library));
    EXPECT_TRUE(engine::LoadLazyLibrary(library));
  }
  // SDL_ttf brought SDL with it, and its functions work through the stubs.
  ASSERT_EQ(TTF_Init(), 0);
  const SDL_version* v = TTF_Linked_Version();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->major, 2);
  TTF_Quit();
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  ASSERT_NE(p, nullptr);
  FcPatternDestroy(p);
}

}  // namespace
