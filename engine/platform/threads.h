// Whether this build may start threads, and who paces the frames. The page in a browser has none
// (threads there need cross-origin isolation, which a plain static host does not give): the engine
// and the local services then do on the main thread, in order, what they would hand to a thread.
#pragma once

namespace engine {

/// True on the desktop; false in the browser build (the build sets RECESS_BROWSER).
inline constexpr bool kThreadsAvailable = RECESS_BROWSER == 0;
/// True in the browser, whose animation frames pace the frame loop: the loop never sleeps there
/// (a sleep would only spin, holding the page).
inline constexpr bool kHostPacesFrames = RECESS_BROWSER != 0;

}  // namespace engine
