// SDL opens an X input method when its video starts on X11, and Xlib's own method then reads
// the locale's whole compose table (6,000 lines: 6 ms on an idle core here, a quarter of SDL's
// video start while the window's other work competes). The table only ever composes text typed
// in, which the game never takes (keys arrive as key events either way).
#pragma once

#include <optional>
#include <string>

namespace engine {

/// While one lives, XCOMPOSEFILE names an empty table (/dev/null), unless the variable is set
/// already (the user's own, even empty); it is put back as it was when the object goes, so that no
/// program the game starts later (a browser for a link) inherits it. Make and destroy it only while
/// no other thread reads or writes the environment.
class EmptyComposeTable {
 public:
  EmptyComposeTable();
  ~EmptyComposeTable();
  EmptyComposeTable(const EmptyComposeTable&) = delete;
  EmptyComposeTable& operator=(const EmptyComposeTable&) = delete;

  /// True when this object set the variable (it was unset).
  bool active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace engine
