#include "engine/platform/lazy_libraries.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

#ifdef RECESS_LAZY_LIBRARIES
#include <dlfcn.h>

#include <atomic>
#endif

namespace engine {

namespace {

constexpr std::array<const char*, 4> kFiles = {"libSDL2-2.0.so.0", "libSDL2_image-2.0.so.0",
                                               "libSDL2_ttf-2.0.so.0", "libfontconfig.so.1"};

size_t Index(LazyLibrary library) {
  return static_cast<size_t>(library);
}

}  // namespace

const char* LazyLibraryFile(LazyLibrary library) {
  return kFiles[Index(library)];
}

}  // namespace engine

#ifndef RECESS_LAZY_LIBRARIES

namespace engine {

bool LibrariesLoadLazily() {
  return false;
}

bool LoadLazyLibrary(LazyLibrary, std::string*) {
  return true;
}

bool LazyLibraryLoaded(LazyLibrary) {
  return true;
}

}  // namespace engine

#else

// The functions of each library that the game calls. A call to one that is missing here does not
// link (nothing else defines it): add it to its library's list.
#define RECESS_SDL_FUNCTIONS(X)      \
  X(SDL_AudioStreamAvailable)        \
  X(SDL_AudioStreamFlush)            \
  X(SDL_AudioStreamGet)              \
  X(SDL_AudioStreamPut)              \
  X(SDL_ConvertSurfaceFormat)        \
  X(SDL_CreateRGBSurfaceWithFormat)  \
  X(SDL_CreateRenderer)              \
  X(SDL_CreateSoftwareRenderer)      \
  X(SDL_CreateTexture)               \
  X(SDL_CreateTextureFromSurface)    \
  X(SDL_CreateWindow)                \
  X(SDL_Delay)                       \
  X(SDL_DestroyRenderer)             \
  X(SDL_DestroyTexture)              \
  X(SDL_DestroyWindow)               \
  X(SDL_DisableScreenSaver)          \
  X(SDL_EnableScreenSaver)           \
  X(SDL_FillRect)                    \
  X(SDL_FlushEvents)                 \
  X(SDL_FreeAudioStream)             \
  X(SDL_FreeSurface)                 \
  X(SDL_FreeWAV)                     \
  X(SDL_GL_GetCurrentContext)        \
  X(SDL_GL_GetProcAddress)           \
  X(SDL_GL_MakeCurrent)              \
  X(SDL_GameControllerClose)         \
  X(SDL_GameControllerGetJoystick)   \
  X(SDL_GameControllerOpen)          \
  X(SDL_GetError)                    \
  X(SDL_GetPerformanceCounter)       \
  X(SDL_GetPerformanceFrequency)     \
  X(SDL_GetRGBA)                     \
  X(SDL_GetRendererInfo)             \
  X(SDL_GetRendererOutputSize)       \
  X(SDL_GetTicks)                    \
  X(SDL_GetWindowFlags)              \
  X(SDL_GetWindowSize)               \
  X(SDL_Init)                        \
  X(SDL_InitSubSystem)               \
  X(SDL_IntersectRect)               \
  X(SDL_JoystickAttachVirtualEx)     \
  X(SDL_JoystickDetachVirtual)       \
  X(SDL_JoystickGetDeviceInstanceID) \
  X(SDL_JoystickSetVirtualAxis)      \
  X(SDL_JoystickSetVirtualButton)    \
  X(SDL_LoadWAV_RW)                  \
  X(SDL_LockSurface)                 \
  X(SDL_NewAudioStream)              \
  X(SDL_NumJoysticks)                \
  X(SDL_PeepEvents)                  \
  X(SDL_PollEvent)                   \
  X(SDL_PumpEvents)                  \
  X(SDL_QueryTexture)                \
  X(SDL_Quit)                        \
  X(SDL_QuitSubSystem)               \
  X(SDL_RWFromConstMem)              \
  X(SDL_RWclose)                     \
  X(SDL_RenderClear)                 \
  X(SDL_RenderCopyExF)               \
  X(SDL_RenderFillRect)              \
  X(SDL_RenderFillRectF)             \
  X(SDL_RenderFlush)                 \
  X(SDL_RenderGeometry)              \
  X(SDL_RenderPresent)               \
  X(SDL_RenderReadPixels)            \
  X(SDL_RenderSetClipRect)           \
  X(SDL_SetError)                    \
  X(SDL_SetHint)                     \
  X(SDL_SetRenderDrawBlendMode)      \
  X(SDL_SetRenderDrawColor)          \
  X(SDL_SetTextureAlphaMod)          \
  X(SDL_SetTextureBlendMode)         \
  X(SDL_SetTextureColorMod)          \
  X(SDL_SetTextureScaleMode)         \
  X(SDL_SetWindowFullscreen)         \
  X(SDL_TLSCleanup)                  \
  X(SDL_UnionRect)                   \
  X(SDL_UnlockSurface)               \
  X(SDL_UpdateTexture)               \
  X(SDL_WaitEventTimeout)            \
  X(SDL_WasInit)                     \
  X(SDL_getenv)                      \
  X(SDL_memset)

#define RECESS_SDL_IMAGE_FUNCTIONS(X) \
  X(IMG_Init)                         \
  X(IMG_Linked_Version)               \
  X(IMG_LoadSizedSVG_RW)              \
  X(IMG_LoadTyped_RW)                 \
  X(IMG_SavePNG)

#define RECESS_SDL_TTF_FUNCTIONS(X) \
  X(TTF_CloseFont)                  \
  X(TTF_FontHeight)                 \
  X(TTF_FontLineSkip)               \
  X(TTF_Init)                       \
  X(TTF_Linked_Version)             \
  X(TTF_OpenFontRW)                 \
  X(TTF_Quit)                       \
  X(TTF_RenderUTF8_Blended)         \
  X(TTF_SetFontOutline)             \
  X(TTF_SetFontStyle)               \
  X(TTF_SizeUTF8)

#define RECESS_FONTCONFIG_FUNCTIONS(X) \
  X(FcConfigSubstitute)                \
  X(FcDefaultSubstitute)               \
  X(FcFontMatch)                       \
  X(FcLangSetAdd)                      \
  X(FcLangSetCreate)                   \
  X(FcLangSetDestroy)                  \
  X(FcNameParse)                       \
  X(FcPatternAddInteger)               \
  X(FcPatternAddLangSet)               \
  X(FcPatternDestroy)                  \
  X(FcPatternGetInteger)               \
  X(FcPatternGetString)

#define RECESS_EVERY_FUNCTION(X) \
  RECESS_SDL_FUNCTIONS(X)        \
  RECESS_SDL_IMAGE_FUNCTIONS(X)  \
  RECESS_SDL_TTF_FUNCTIONS(X)    \
  RECESS_FONTCONFIG_FUNCTIONS(X)

// Per function: a slot holding where calls go, first the address of a stub that loads the
// library. Both the slot and the stubs are hidden: only the executable's own calls reach them,
// never a library's (SDL_ttf's calls into SDL bind to SDL itself).
extern "C" {
#define RECESS_DECLARE(name)                                        \
  __attribute__((visibility("hidden"))) void recess_first_##name(); \
  __attribute__((visibility("hidden"))) void* recess_slot_##name =  \
      reinterpret_cast<void*>(&recess_first_##name);
RECESS_EVERY_FUNCTION(RECESS_DECLARE)
#undef RECESS_DECLARE

// Called by the stubs' common path with the slot the call came through; returns the real
// function. Ends the process when its library cannot be opened.
__attribute__((visibility("hidden"))) void* recess_lazy_resolve(void** slot);
}

// `name` jumps through its slot. Its first stub passes the slot in r11 (a scratch register no
// call passes anything in) to the common path, which keeps every argument register (the
// integer ones, rax for variadic calls, xmm0-7) around the call to recess_lazy_resolve and then
// jumps to the real function as if it had been called directly.
#define RECESS_STUB(name)                  \
  asm(".text\n"                            \
      ".p2align 4\n"                       \
      ".globl " #name                      \
      "\n"                                 \
      ".hidden " #name                     \
      "\n"                                 \
      ".type " #name ", @function\n" #name \
      ":\n"                                \
      "  jmp *recess_slot_" #name          \
      "(%rip)\n"                           \
      ".size " #name ", .-" #name          \
      "\n"                                 \
      ".globl recess_first_" #name         \
      "\n"                                 \
      ".hidden recess_first_" #name        \
      "\n"                                 \
      ".type recess_first_" #name          \
      ", @function\n"                      \
      "recess_first_" #name                \
      ":\n"                                \
      "  lea recess_slot_" #name           \
      "(%rip), %r11\n"                     \
      "  jmp recess_lazy_first_call\n"     \
      ".size recess_first_" #name ", .-recess_first_" #name "\n");
RECESS_EVERY_FUNCTION(RECESS_STUB)
#undef RECESS_STUB

// On entry the stack is as the caller left it for `name` (8 mod 16 after the return address):
// rbp and eight registers keep it at 0 mod 16, 128 bytes hold xmm0-7.
asm(".text\n"
    ".p2align 4\n"
    ".type recess_lazy_first_call, @function\n"
    "recess_lazy_first_call:\n"
    "  push %rbp\n"
    "  mov %rsp, %rbp\n"
    "  push %rdi\n"
    "  push %rsi\n"
    "  push %rdx\n"
    "  push %rcx\n"
    "  push %r8\n"
    "  push %r9\n"
    "  push %rax\n"
    "  push %r10\n"
    "  sub $128, %rsp\n"
    "  movdqu %xmm0, 0(%rsp)\n"
    "  movdqu %xmm1, 16(%rsp)\n"
    "  movdqu %xmm2, 32(%rsp)\n"
    "  movdqu %xmm3, 48(%rsp)\n"
    "  movdqu %xmm4, 64(%rsp)\n"
    "  movdqu %xmm5, 80(%rsp)\n"
    "  movdqu %xmm6, 96(%rsp)\n"
    "  movdqu %xmm7, 112(%rsp)\n"
    "  mov %r11, %rdi\n"
    "  call recess_lazy_resolve\n"
    "  mov %rax, %r11\n"
    "  movdqu 0(%rsp), %xmm0\n"
    "  movdqu 16(%rsp), %xmm1\n"
    "  movdqu 32(%rsp), %xmm2\n"
    "  movdqu 48(%rsp), %xmm3\n"
    "  movdqu 64(%rsp), %xmm4\n"
    "  movdqu 80(%rsp), %xmm5\n"
    "  movdqu 96(%rsp), %xmm6\n"
    "  movdqu 112(%rsp), %xmm7\n"
    "  add $128, %rsp\n"
    "  pop %r10\n"
    "  pop %rax\n"
    "  pop %r9\n"
    "  pop %r8\n"
    "  pop %rcx\n"
    "  pop %rdx\n"
    "  pop %rsi\n"
    "  pop %rdi\n"
    "  pop %rbp\n"
    "  jmp *%r11\n"
    ".size recess_lazy_first_call, .-recess_lazy_first_call\n");

namespace engine {

namespace {

constexpr std::array<const char*, 4> kLabels = {"SDL 2", "SDL_image", "SDL_ttf", "fontconfig"};

struct Function {
  const char* name;
  void** slot;
};

#define RECESS_ENTRY(name) Function{#name, &recess_slot_##name},
constexpr Function kSdlFunctions[] = {RECESS_SDL_FUNCTIONS(RECESS_ENTRY)};
constexpr Function kSdlImageFunctions[] = {RECESS_SDL_IMAGE_FUNCTIONS(RECESS_ENTRY)};
constexpr Function kSdlTtfFunctions[] = {RECESS_SDL_TTF_FUNCTIONS(RECESS_ENTRY)};
constexpr Function kFontconfigFunctions[] = {RECESS_FONTCONFIG_FUNCTIONS(RECESS_ENTRY)};
#undef RECESS_ENTRY

struct Table {
  const Function* begin;
  const Function* end;
};

template <size_t N>
constexpr Table TableOf(const Function (&f)[N]) {
  return {f, f + N};
}

constexpr std::array<Table, 4> kTables = {TableOf(kSdlFunctions), TableOf(kSdlImageFunctions),
                                          TableOf(kSdlTtfFunctions), TableOf(kFontconfigFunctions)};

struct State {
  std::once_flag once;
  std::atomic<bool> ok{false};
  std::string why;
};

// Never destroyed: a first call may come from another static object's destructor at exit.
std::array<State, 4>& States() {
  static auto* states = new std::array<State, 4>;
  return *states;
}

void Open(size_t index) {
  State& state = States()[index];
  // Never closed: what the libraries hand out (surfaces, fonts, the window) may live as long.
  void* lib = dlopen(kFiles[index], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* err = dlerror();
    state.why = std::string(kLabels[index]) + " could not be loaded: " + (err ? err : "unknown");
    return;
  }
  const Table& table = kTables[index];
  std::vector<void*> found(static_cast<size_t>(table.end - table.begin));
  size_t n = 0;
  for (const Function* f = table.begin; f != table.end; ++f, ++n) {
    found[n] = dlsym(lib, f->name);
    if (!found[n]) {
      state.why = std::string(kLabels[index]) + " (" + kFiles[index] + ") has no " + f->name;
      return;
    }
  }
  if (index == Index(LazyLibrary::kSdl)) {
    // The game handles SIGINT and SIGTERM itself (engine/backend/app.cpp); SDL would otherwise
    // turn them into a quit event once a window opens. Set before any call can start SDL.
    using SetHint = int (*)(const char*, const char*);
    for (size_t i = 0; i < n; ++i) {
      if (std::string_view(table.begin[i].name) == "SDL_SetHint") {
        reinterpret_cast<SetHint>(found[i])("SDL_NO_SIGNAL_HANDLERS", "1");
      }
    }
  }
  n = 0;
  for (const Function* f = table.begin; f != table.end; ++f, ++n) {
    __atomic_store_n(f->slot, found[n], __ATOMIC_RELEASE);
  }
  state.ok.store(true, std::memory_order_release);
}

bool Load(size_t index, std::string* why) {
  State& state = States()[index];
  // SDL_image and SDL_ttf bring SDL with them; opening SDL first keeps its hint ahead of them.
  if (index == Index(LazyLibrary::kSdlImage) || index == Index(LazyLibrary::kSdlTtf)) {
    if (!Load(Index(LazyLibrary::kSdl), why)) return false;
  }
  std::call_once(state.once, [index] { Open(index); });
  bool ok = state.ok.load(std::memory_order_acquire);
  if (!ok && why) *why = state.why;
  return ok;
}

}  // namespace

bool LibrariesLoadLazily() {
  return true;
}

bool LoadLazyLibrary(LazyLibrary library, std::string* why) {
  return Load(Index(library), why);
}

bool LazyLibraryLoaded(LazyLibrary library) {
  return States()[Index(library)].ok.load(std::memory_order_acquire);
}

}  // namespace engine

extern "C" void* recess_lazy_resolve(void** slot) {
  using engine::kTables;
  for (size_t index = 0; index < kTables.size(); ++index) {
    for (const engine::Function* f = kTables[index].begin; f != kTables[index].end; ++f) {
      if (f->slot != slot) continue;
      std::string why;
      if (!engine::Load(index, &why)) {
        std::fprintf(stderr, "recess: %s (needed for %s)\n", why.c_str(), f->name);
        std::_Exit(1);
      }
      return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    }
  }
  std::fprintf(stderr, "recess: a library function was called through an unknown slot\n");
  std::abort();
}

#endif
