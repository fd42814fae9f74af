#include <box2d/box2d.h>

// Box2D reads the clock around every phase of every step, and in every time-of-impact query, for
// a profile that nothing in the game looks at: on a busy match that was half the physics time.
// These definitions stand in for the library's own (its calls go through the dynamic symbol
// table, and the executables export these names) and make that profiling free. Timings read
// through them are zero; nothing in Box2D's behaviour depends on them.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
  return 0.0f;
}
